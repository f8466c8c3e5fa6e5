// The idiom table and the draw pool: every idiom comes exactly once per
// cycle of 102 draws, three draws a round, two cycles a game.
#pragma once

#include "game/state.h"
#include "media/platform.h"

namespace game {

inline constexpr int16_t kLastIdiom = kIdiomCount - 1;

void LoadIdioms(Game& g);

// Draws an idiom not yet drawn in this cycle from 0..n; ends the cycle after
// its last idiom.
int16_t DrawIdiom(Game& g, media::Platform& p, int16_t n);

// The round's three candidates, and in hint mode 1 the hint for the first.
void DrawCandidates(Game& g, media::Platform& p);

// Draws made so far in a game whose pool counters are these: 0..204.
inline int DrawsSoFar(int cycleCount, int drawCount) {
  if (cycleCount >= 2) return 2 * kIdiomCount;
  return cycleCount == 1 ? kIdiomCount + drawCount : drawCount;
}

// All 204 draws of the game have been made.
inline bool AllDrawsPlayed(const Game& g) { return g.CycleCount == 2 && g.DrawCount == 102; }

// The twelve characters of the round's three candidates, in draw order.
std::string CandidateLetters(const Game& g);

// Int(r * n): a uniform integer 0..n-1.
inline int RandomBelow(media::Platform& p, int n) { return static_cast<int>(p.Random() * n); }

}  // namespace game

// The words in play and the draw pool: every word of the pool comes exactly
// once per pass, three draws a round, two passes a game (one for the
// review). The built-in table
// of 102 idioms makes passes of 34 rounds; a pool that three does not divide
// ends each pass with a round filled up from words drawn before.
#pragma once

#include <string>
#include <vector>

#include "game/state.h"
#include "media/platform.h"

namespace game {

// A word the game can play: four characters, what they read, what they mean.
struct Word {
  std::string idiom;
  std::string reading;
  std::string meaning;
};

// The built-in table, all of it in the pool.
void LoadIdioms(Game& g);
// These words in play, a pass drawing those of `pool` (indices into
// `words`, at least three), with room for every answer row of a game, which
// makes `passes` passes (1 or 2).
void UseWords(Game& g, const std::vector<Word>& words, std::vector<int16_t> pool, int16_t passes = kGamePasses);

// The built-in table as words to play.
std::vector<Word> BuiltInWords();

// Draws in a pass: the pool rounded up to whole rounds.
inline int PassDraws(const Game& g) {
  const int pool = static_cast<int>(g.Pool.size());
  return kCandidateCount * ((pool + kCandidateCount - 1) / kCandidateCount);
}

// Draws a word of the pool not yet drawn in this pass; ends the pass after
// its last draw.
int16_t DrawIdiom(Game& g, media::Platform& p);

// The round's three candidates, and in hint mode 1 the hint for the first.
void DrawCandidates(Game& g, media::Platform& p);

// Draws made so far in a game whose pool counters are these, with passes of
// `passDraws` draws: 0..`passes` passes.
inline int DrawsSoFar(int cycleCount, int drawCount, int passDraws = kIdiomCount, int passes = kGamePasses) {
  if (cycleCount >= passes) return passes * passDraws;
  return cycleCount == 1 ? passDraws + drawCount : drawCount;
}
inline int DrawsSoFar(const Game& g) { return DrawsSoFar(g.CycleCount, g.DrawCount, PassDraws(g), g.Passes); }

// Every draw of the game has been made: every pass is over.
inline bool AllDrawsPlayed(const Game& g) { return g.CycleCount == g.Passes && g.DrawCount == PassDraws(g); }

// The draws the game will still make after the round in play.
inline int DrawsToCome(const Game& g) { return g.Passes * PassDraws(g) - DrawsSoFar(g); }

// The twelve characters of the round's three candidates, in draw order.
std::string CandidateLetters(const Game& g);

// Int(r * n): a uniform integer 0..n-1.
inline int RandomBelow(media::Platform& p, int n) { return static_cast<int>(p.Random() * n); }

}  // namespace game

#include "game/idioms.h"

#include "game/idiom_table.h"

namespace game {

void LoadIdioms(Game& g) {
  for (int i = 0; i < kIdiomCount; ++i) {
    g.Meaning[i] = kIdiomTable[i].meaning;
    g.Idiom[i] = kIdiomTable[i].idiom;
    g.Reading[i] = kIdiomTable[i].reading;
  }
}

int16_t DrawIdiom(Game& g, media::Platform& p, int16_t n) {
  int16_t r;
  do {
    r = static_cast<int16_t>(RandomBelow(p, n + 1));
  } while (g.Drawn[r] != kClear);
  g.Drawn[r] = kSet;
  ++g.DrawCount;
  if (g.DrawCount == n + 1) {
    for (int i = 0; i <= n; ++i) {
      g.Drawn[i] = kClear;
      g.Solved[i] = kClear;
    }
    // Only the first cycle's count starts again; 102 after the second cycle
    // marks the end of the game.
    if (g.CycleCount == 0) g.DrawCount = 0;
    ++g.CycleCount;
  }
  return r;
}

void DrawCandidates(Game& g, media::Platform& p) {
  for (int16_t& candidate : g.Candidates) candidate = DrawIdiom(g, p, kLastIdiom);
  if (g.HintMode == 1) {
    g.HintText = g.Meaning[g.Candidates[0]];
    g.HintIdiom = g.Candidates[0];
  }
}

std::string CandidateLetters(const Game& g) {
  return g.Idiom[g.Candidates[0]] + g.Idiom[g.Candidates[1]] + g.Idiom[g.Candidates[2]];
}

}  // namespace game

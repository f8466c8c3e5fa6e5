#include "game/idioms.h"

#include <algorithm>

#include "game/idiom_table.h"

namespace game {

namespace {

// A draw is counted; the last of a pass starts the next one afresh.
void CountDraw(Game& g) {
  ++g.DrawCount;
  if (g.DrawCount != PassDraws(g)) return;
  std::fill(g.Drawn.begin(), g.Drawn.end(), kClear);
  std::fill(g.Solved.begin(), g.Solved.end(), kClear);
  // Only a pass with another after it starts its count again; a full count
  // after the last marks the end of the game.
  if (g.CycleCount + 1 < g.Passes) g.DrawCount = 0;
  ++g.CycleCount;
}

// Fewer than three words were left in the pass: the round fills up with
// words drawn before, none twice in the round.
int16_t DrawFillUp(Game& g, media::Platform& p, int taken) {
  const auto inRound = [&](int16_t word) {
    return std::find(g.Candidates.begin(), g.Candidates.begin() + taken, word) != g.Candidates.begin() + taken;
  };
  int16_t word;
  do {
    word = g.Pool[RandomBelow(p, static_cast<int>(g.Pool.size()))];
  } while (inRound(word));
  CountDraw(g);
  return word;
}

}  // namespace

std::vector<Word> BuiltInWords() {
  std::vector<Word> words;
  for (const IdiomRow& row : kIdiomTable) words.push_back({row.idiom, row.reading, row.meaning});
  return words;
}

void LoadIdioms(Game& g) { UseWords(g, BuiltInWords(), EveryWord(kIdiomCount)); }

void UseWords(Game& g, const std::vector<Word>& words, std::vector<int16_t> pool, int16_t passes) {
  const size_t n = words.size();
  g.Idiom.resize(n);
  g.Reading.resize(n);
  g.Meaning.resize(n);
  for (size_t i = 0; i < n; ++i) {
    g.Idiom[i] = words[i].idiom;
    g.Reading[i] = words[i].reading;
    g.Meaning[i] = words[i].meaning;
  }
  g.Drawn.assign(n, kClear);
  g.Solved.assign(n, kClear);
  g.Pool = std::move(pool);
  g.Passes = passes;
  // Room for two passes' rows whatever the passes: one size for every game.
  const size_t rows = 2 * static_cast<size_t>(PassDraws(g));
  g.Answers.assign(rows, std::string());
  g.AnswerIdiom.assign(rows, 0);
  g.GoldPos.assign(rows, 0);
}

int16_t DrawIdiom(Game& g, media::Platform& p) {
  int16_t r;
  do {
    r = g.Pool[RandomBelow(p, static_cast<int>(g.Pool.size()))];
  } while (g.Drawn[r] != kClear);
  g.Drawn[r] = kSet;
  CountDraw(g);
  return r;
}

void DrawCandidates(Game& g, media::Platform& p) {
  for (int i = 0; i < kCandidateCount; ++i) {
    const bool fresh = g.DrawCount < static_cast<int>(g.Pool.size());
    g.Candidates[i] = fresh ? DrawIdiom(g, p) : DrawFillUp(g, p, i);
  }
  if (g.HintMode == 1) {
    g.HintText = g.Meaning[g.Candidates[0]];
    g.HintIdiom = g.Candidates[0];
  }
}

std::string CandidateLetters(const Game& g) {
  return g.Idiom[g.Candidates[0]] + g.Idiom[g.Candidates[1]] + g.Idiom[g.Candidates[2]];
}

}  // namespace game

#include "game/history.h"

#include <algorithm>

#include "game/idioms.h"
#include "game/state.h"

namespace game {

namespace {

bool Playing(const Game& g) { return g.History.state == HistoryState::Playing; }

}  // namespace

int16_t RoundNumber(const Game& g) {
  return static_cast<int16_t>(DrawsSoFar(g) / kCandidateCount);
}

void StartHistory(Game& g) {
  g.History.state = HistoryState::Playing;
  g.History.draws.clear();
  g.ReviewShown = kClear;
  g.ReviewScroll.first = 0;
  g.ReviewMissedOnly = kClear;
}

void ResumeHistory(Game& g) {
  StartHistory(g);
  // RoundWords of the solved rows, the newest, belong to the round in play.
  const int inPlayFrom = std::clamp(g.WordCount - g.RoundWords, 0, static_cast<int>(g.WordCount));
  for (int r = 0; r < inPlayFrom; ++r) g.History.draws.push_back({g.AnswerIdiom[r], kBeforeTheSave, true, {}});
  RecordRound(g);
  for (int r = inPlayFrom; r < g.WordCount; ++r) RecordAnswer(g, g.AnswerIdiom[r]);
}

void RecordRound(Game& g) {
  if (!Playing(g)) return;
  // Letters still flying when the cannon was lost can finish a round and
  // start another that nobody can play. The first round of a new game is
  // drawn while the last game's Dying flag is still up, and is played.
  const bool lateRound = g.Dying == kSet && !g.History.draws.empty();
  if (lateRound) return;
  const int16_t round = RoundNumber(g);
  for (int16_t idiom : g.Candidates) g.History.draws.push_back({idiom, round, false, {}});
}

void RecordAnswer(Game& g, int16_t idiom) {
  if (!Playing(g)) return;
  const int16_t round = RoundNumber(g);
  for (DrawnIdiom& draw : g.History.draws)
    if (draw.round == round && draw.idiom == idiom) draw.answered = true;
}

}  // namespace game

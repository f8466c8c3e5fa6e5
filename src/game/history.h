// The idioms drawn in the game being played, round by round, with whether
// each was answered: what the review on the end screens lists and what the
// study record counts. The rules only add to it and never read it, so the
// game plays the same with it or without it.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

struct Game;

// How often one idiom was drawn and answered, over all games.
struct Tally {
  uint32_t drawn = 0;
  uint32_t answered = 0;
};

// The round of the rows a resumed game had solved before it was saved: the
// saved file keeps their idioms but not their rounds or what was missed.
inline constexpr int16_t kBeforeTheSave = 0;

struct DrawnIdiom {
  int16_t idiom = 0;
  int16_t round = kBeforeTheSave;  // 1..68 in the order of the game
  bool answered = false;           // at least one correct row spelt it in its round
  Tally acrossGames;               // from the study record, once the game is in it
};

enum class HistoryState : uint8_t {
  None,      // no game yet
  Playing,   // rounds and answers are added
  Recorded,  // the game ended and is in the study record; nothing changes any more
};

struct DrawHistory {
  HistoryState state = HistoryState::None;
  std::vector<DrawnIdiom> draws;  // in the order drawn
};

// The round in play, counted from the draw pool: the draws made so far in
// this game over three. Resumed games count on from where they were saved.
int16_t RoundNumber(const Game& g);

// A new game; its first round follows.
void StartHistory(Game& g);
// A saved game has just come back: the rows solved before the save, then
// the round that was in play, with the answers it already had.
void ResumeHistory(Game& g);
// A round was set up: its three candidates. A round that starts after the
// cannon is lost can no longer be played and is left out.
void RecordRound(Game& g);
// A correct row spelt `idiom` in the round in play.
void RecordAnswer(Game& g, int16_t idiom);

}  // namespace game

// How a game ended, told to the layer that plays it (lists/play.h): the
// rules know nothing of which words are played, where their games are kept
// or what a practice may not keep, so they ask and tell through this.
#pragma once

#include <cstdint>
#include <functional>

#include "media/platform.h"

namespace game {

struct Game;

enum class Ending : uint8_t { GameOver, GameClear };

struct EndReport {
  Ending ending = Ending::GameOver;
  int32_t score = 0;
  bool newRecord = false;  // a game clear above the best score, which it now is
};

// What the layer above answers and hears; the game holds it by pointer
// (Game::Ends), the layer above owns it.
struct EndListener {
  // Whether the game in play may set a best score at all.
  std::function<bool()> keepsBestScore;
  // Called at the moment the game's end is kept on disk, in the middle of
  // the frame, so everything the game asks of the platform keeps its order.
  // The game's History holds its draws: the study record counts them and
  // gives each its figures for the review.
  std::function<void(Game& g, media::Platform& p, const EndReport& report)> ended;
};

}  // namespace game

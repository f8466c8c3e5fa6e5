// Long random play: the game driven by random input of every kind (moves,
// clicks of all buttons, every key held and let go, game pads plugged in and
// out with their buttons and stick, double clicks, pauses, slow frames),
// mixed with bursts of the built-in player to reach deep into a game and
// bursts of standing under the stones and bombs to lose it, over as many
// program runs as it takes. The invariants are checked after every frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct RandomPlayResult {
  long frames = 0;
  int runs = 0;  // program runs (a quit or a save ends one; the next starts)
  int gamesStarted = 0;
  int gamesOver = 0;
  int gamesCleared = 0;
  int gamesSaved = 0;  // runs that ended by saving the game on the way out
  std::vector<std::string> problems;  // the first broken invariants, with where
};

// Plays `frames` frames; the program folder `appDir` keeps the saved game
// and best score from one run to the next.
RandomPlayResult RandomPlay(uint64_t seed, long frames, const std::string& appDir);

}  // namespace sim

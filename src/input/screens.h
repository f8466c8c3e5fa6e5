// The screens as a player without a mouse tells them apart: each has its own
// meaning for a pad's buttons and its own keys on the web page's touch keys.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/play.h"

namespace input {

enum class Screen : uint8_t {
  Any,            // a meaning on every screen not named before it
  TitleQuestion,  // the saved game, or hints, asked on the title
  TitleReady,     // hints chosen: the title waits for the start
  Play,           // also paused and while the cannon is lost
  SaveQuestion,
  EndScreen,    // game over or game clear
  EndQuestion,  // the hint question after them
};

Screen ScreenOf(const lists::Play& play);

// The keys that do something on what is shown (a page over the screen has
// its own), in the order a row of touch keys shows them.
std::vector<int> ScreenKeys(const lists::Play& play);

}  // namespace input

// A text that tells which key to press, beside the same text naming the
// pad's buttons: the one that shows follows the device the player used last.
#pragma once

#include "game/state.h"

namespace game {

struct Prompt {
  const char* keys;
  const char* pad;
};

inline const char* Say(const Game& g, const Prompt& prompt) {
  return g.LastDevice == Device::Pad ? prompt.pad : prompt.keys;
}

}  // namespace game

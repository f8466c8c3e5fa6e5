// A text that tells which key to press, beside the same text for a keyboard
// player where it differs, and for a pad player, naming the buttons as
// printed on the pad in use: the one that shows follows the device the
// player used last.
#pragma once

#include <string>
#include <string_view>

#include "game/state.h"

namespace game {

// In `pad`, {A}, {B}, {X}, {Y}, {LB} and {RB} stand for the name printed on
// SDL's button of that name.
struct Prompt {
  const char* keys;
  const char* pad;
  const char* keyboard = nullptr;  // while the keyboard plays; none: `keys`
};

// The pad's text with the names printed on its buttons.
std::string PadText(std::string_view text, media::PadFaces faces);

// The prompt for the device the player used last.
std::string Say(const Game& g, const Prompt& prompt);

}  // namespace game

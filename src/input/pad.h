// Game pads: what each button means on each screen, pads plugged in and
// out, and the device the player used last, which decides whether the
// texts name keys or the pad's buttons.
#pragma once

#include "game/state.h"
#include "lists/play.h"
#include "media/platform.h"

namespace input {

void PadButtonDown(lists::Play& play, media::Platform& p, int button);
void PadButtonUp(game::Game& g, int button);
void PadAxis(game::Game& g, int axis, double value);
void PadAdded(game::Game& g);
// A pad unplugged during play pauses the game, as losing the focus does.
void PadRemoved(game::Game& g, media::Platform& p);

// Notes the device of the player's latest input; the platform hears when
// play turns to the pad or away from it.
void UseDevice(game::Game& g, media::Platform& p, game::Device device);

}  // namespace input

#pragma once

#include "game/state.h"
#include "media/platform.h"

namespace frame {

// One frame: composes the picture on the back buffer, advances the game by
// calling every update in its fixed order, flips, and dispatches the events
// that arrived meanwhile.
void DrawFrame(game::Game& g, media::Platform& p);

}  // namespace frame

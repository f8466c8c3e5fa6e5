#pragma once

#include "lists/play.h"
#include "media/platform.h"

namespace frame {

// One frame: composes the picture on the back buffer, advances the game by
// calling every update in its fixed order, flips, and dispatches the events
// that arrived meanwhile.
void DrawFrame(lists::Play& play, media::Platform& p);

}  // namespace frame

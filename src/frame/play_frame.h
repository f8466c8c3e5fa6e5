#pragma once

#include "lists/play.h"
#include "media/platform.h"

namespace frame {

// One frame of play: moves the cannon by what is held, advances the game by
// calling every update in its fixed order (each draws what it moved) onto
// the back buffer, flips, and dispatches the events that arrived meanwhile.
void PlayFrame(lists::Play& play, media::Platform& p);

}  // namespace frame

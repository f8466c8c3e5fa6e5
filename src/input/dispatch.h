#pragma once

#include <vector>

#include "lists/play.h"
#include "media/platform.h"

namespace input {

// Hands one window event to its handler.
void DispatchEvent(lists::Play& play, media::Platform& p, const media::InputEvent& event);

// Dispatches every pending event, stopping once a handler ended the program.
void DispatchPending(lists::Play& play, media::Platform& p);

// Dispatches the given events in order, stopping the same way.
void DispatchAll(lists::Play& play, media::Platform& p, const std::vector<media::InputEvent>& events);

}  // namespace input

#pragma once

#include <vector>

#include "game/state.h"
#include "media/platform.h"

namespace input {

// Hands one window event to its handler.
void DispatchEvent(game::Game& g, media::Platform& p, const media::InputEvent& event);

// Dispatches every pending event, stopping once a handler ended the program.
void DispatchPending(game::Game& g, media::Platform& p);

// Dispatches the given events in order, stopping the same way.
void DispatchAll(game::Game& g, media::Platform& p, const std::vector<media::InputEvent>& events);

}  // namespace input

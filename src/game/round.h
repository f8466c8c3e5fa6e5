#pragma once

#include "game/state.h"
#include "media/platform.h"

namespace game {

inline constexpr int16_t kCannonY = 369;
inline constexpr int16_t kFirstSlotX = 420;
inline constexpr int16_t kSlotStep = 50;

// Sets a round up: new candidates, their twelve letters shuffled over the
// blocks, which start beyond the edge they enter from; one round in ten is a
// bonus round.
void NewRound(Game& g, media::Platform& p);

}  // namespace game

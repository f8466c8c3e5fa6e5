#pragma once

#include "game/state.h"
#include "media/platform.h"

namespace game {

inline constexpr int16_t kLastSlotX = 570;
inline constexpr int16_t kTopRowY = 140;

// The per-frame step of the round's twelve blocks: scroll and wrap, carry
// caught blocks to the answer row, place and judge, draw, and start the next
// round (or clear the game) when no block is left.
void UpdateLetters(Game& g, media::Platform& p);

}  // namespace game

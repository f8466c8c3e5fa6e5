// BlitClipped as the game uses it: the clip results are part of the game's
// state (ClipRect, ClipX, ClipY), then the copy goes through BltFast.
#pragma once

#include "game/state.h"
#include "media/draw.h"

namespace game {

void BlitClipped(Game& g, media::Platform& p, media::Sprite sprite, media::Rect src, int16_t x, int16_t y,
                 int flags);

// The whole sprite at (x, y) through BltFast.
inline void BltSprite(media::Platform& p, int32_t x, int32_t y, media::Sprite sprite, int flags) {
  media::BltFast(p, x, y, sprite, media::WholeSprite(sprite), flags);
}

}  // namespace game

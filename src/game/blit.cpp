/*
 * Clips a sprite rectangle to the screen and keeps that clip in Game, where it stays readable
 * afterwards, then copies the sprite.
 */
#include "game/blit.h"

namespace game {

void BlitClipped(Game& g, media::Platform& p, media::Sprite sprite, media::Rect src, int16_t x, int16_t y,
                 int flags) {
  const media::ClipResult clip = media::ClipToScreen(src, x, y);
  g.ClipRect = clip.rect;
  g.ClipX = clip.x;
  g.ClipY = clip.y;
  media::BltFast(p, g.ClipX, g.ClipY, sprite, g.ClipRect, flags);
}

}  // namespace game

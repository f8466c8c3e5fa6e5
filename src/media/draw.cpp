/*
 * Implements the drawing contract over Platform: BltFast checks each copy and hands it on whole,
 * ClipToScreen trims a copy to fit the screen first, and the setters keep font, colour, pen and
 * fill in p.draw. DrawText and DrawBox read that state at the moment of the call.
 */
#include "media/draw.h"

namespace media {

int32_t BltFast(Platform& p, int32_t x, int32_t y, Sprite sprite, Rect src, int flags) {
  const SpriteInfo& info = Info(sprite);
  const bool inSprite = src.left >= 0 && src.top >= 0 && src.right <= info.width && src.bottom <= info.height;
  const bool nonEmpty = src.left < src.right && src.top < src.bottom;
  if (!inSprite || !nonEmpty) return kBltInvalid;
  // Summed in 64 bits so that an x near the int32 limit cannot wrap around and pass the check;
  // e.g. x=600 with a 50-wide source gives 650 > 640, refused.
  const int64_t right = int64_t{x} + (src.right - src.left);
  const int64_t bottom = int64_t{y} + (src.bottom - src.top);
  if (x < 0 || y < 0 || right > kScreenWidth || bottom > kScreenHeight) return kBltInvalid;
  p.Copy({sprite, src, x, y, (flags & 1) != 0});
  return kBltOk;
}

ClipResult ClipToScreen(Rect src, int16_t x, int16_t y) {
  // Widths are 16-bit, as the game's clipping always computed them.
  const int16_t w = static_cast<int16_t>(src.right - src.left);
  const int16_t h = static_cast<int16_t>(src.bottom - src.top);
  ClipResult out{src, x, y};
  // Example: x=-10 with w=50 gives x=0 and left+10; x=620 with w=50 cuts 30 from the right.
  if (x < 0) {
    out.x = 0;
    out.rect.left = src.left - x;
  } else if (x + w > kScreenWidth) {
    out.rect.right = src.right - (x + w - kScreenWidth);
  }
  // The bottom edge cuts already when the copy reaches 480 (a no-op there).
  if (y < 0) {
    out.y = 0;
    out.rect.top = src.top - y;
  } else if (y + h >= kScreenHeight) {
    out.rect.bottom = src.bottom - (y + h - kScreenHeight);
  }
  return out;
}

// Text uses p.draw.font, so changing windowFont takes effect only once it is copied here.
void SetFont(Platform& p) { p.draw.font = p.draw.windowFont; }

void SetFontSize(Platform& p, int16_t points) {
  p.draw.windowFont.points = points;
  SetFont(p);
}

void SetFontBold(Platform& p, bool bold) {
  p.draw.windowFont.bold = bold;
  SetFont(p);
}

void SetForeColor(Platform& p, Color c) { p.draw.foreColor = c; }

void SetFontTransparency(Platform& p, bool transparent) { p.draw.fontTransparent = transparent; }

void DrawText(Platform& p, int32_t x, int32_t y, std::string_view text) {
  p.Text({x, y, p.draw.font.points, p.draw.font.bold, p.draw.foreColor, text});
}

void SetDrawWidth(Platform& p, int16_t pixels) { p.draw.drawWidth = pixels; }
void SetFillColor(Platform& p, Color c) { p.draw.fillColor = c; }
void SetFillStyle(Platform& p, int16_t style) { p.draw.fillStyle = style; }

void DrawBox(Platform& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const DrawState& d = p.draw;
  // The box is filled only when the fill style is 0.
  p.Box({x1, y1, x2, y2, d.drawWidth, d.foreColor, d.fillStyle == 0, d.fillColor});
}

}  // namespace media

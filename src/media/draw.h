// The drawing contract that every part of the game draws through. The rules
// that decide whether a copy is made at all live here, above both back ends,
// so the real screen and the headless recorder see exactly the same frames.
#pragma once

#include <cstdint>
#include <string_view>

#include "media/platform.h"

namespace media {

// Result codes of BltFast.
inline constexpr int32_t kBltOk = 0;
inline constexpr int32_t kBltInvalid = -1;

// Copies `src` of `sprite` so its top-left lands on (x, y). All or nothing:
// the copy is made only when `src` is a non-empty rectangle inside the sprite
// and the destination lies wholly on the 640x480 screen.
int32_t BltFast(Platform& p, int32_t x, int32_t y, Sprite sprite, Rect src, int flags);

struct ClipResult {
  Rect rect;
  int16_t x = 0;
  int16_t y = 0;
};

// Cuts a copy that stands over the screen's left, right, top or bottom edge.
// A copy wholly off screen comes out empty or inverted, which BltFast refuses.
ClipResult ClipToScreen(Rect src, int16_t x, int16_t y);

void SetFont(Platform& p);  // hands the window's font to the back buffer
void SetFontSize(Platform& p, int16_t points);  // window font size, then SetFont
void SetFontBold(Platform& p, bool bold);       // window font weight, then SetFont
void SetForeColor(Platform& p, Color c);
void SetFontTransparency(Platform& p, bool transparent);
void DrawText(Platform& p, int32_t x, int32_t y, std::string_view text);

void SetDrawWidth(Platform& p, int16_t pixels);
void SetFillColor(Platform& p, Color c);
void SetFillStyle(Platform& p, int16_t style);
void DrawBox(Platform& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace media

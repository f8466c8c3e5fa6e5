// A page over the whole screen that lists items on a panel (page/layout.h):
// the review of a game, and the messages of a player's list. What both draw
// alike.
#pragma once

#include <cstdint>
#include <vector>

#include "media/draw.h"
#include "page/layout.h"

namespace frame {

// The window's font in `points` and `bold`, handed over, and the colour.
void TextStyle(media::Platform& p, int16_t points, bool bold, media::Color color);
// The panel, over the background.
void DrawPanel(media::Platform& p);
// ▲ and ▼ beside the list when it goes on above or below the items shown.
void DrawMoreMarks(media::Platform& p, const std::vector<page::Item>& items, page::Span shown,
                   int bottom = page::kListBottom);

}  // namespace frame

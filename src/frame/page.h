// A page over the whole screen that lists items on a panel and scrolls by
// whole items, so that nothing is ever drawn cut in half: the review of a
// game, and the messages of a player's list.
#pragma once

#include <cstdint>
#include <vector>

#include "media/draw.h"

namespace frame {

// The list stands on a panel between the page's header and its key line.
inline constexpr int kPanelLeft = 8, kPanelTop = 40, kPanelRight = 631, kPanelBottom = 447;
inline constexpr int kListTop = 46, kListBottom = 442;

// One item of a page. A heading is never left alone at the bottom of a
// screen: the items it heads begin the next one.
struct PageItem {
  int height = 0;
  bool heading = false;
};

// How many items from `first` on fit into the list.
int FitFrom(const std::vector<PageItem>& items, int first);
// The first item of the screen that ends with the item before `end`.
int FirstEndingAt(const std::vector<PageItem>& items, int end);
// The first item of the last screen.
int LastFirst(const std::vector<PageItem>& items);

// Where a page stands: `first`, its first item on the screen, and `origin`,
// the screen its pages count from, which any move but a page sets; so Page
// Down then Page Up comes back exactly where it started.
struct PagePlace {
  int16_t& first;
  int16_t& origin;
};
// Any move but a page, to the screen that begins with `first`.
void MoveTo(const std::vector<PageItem>& items, PagePlace place, int first);
// Moves `pages` screens down (up when negative).
void TurnPages(const std::vector<PageItem>& items, PagePlace place, int pages);

// The window's font in `points` and `bold`, handed over, and the colour.
void TextStyle(media::Platform& p, int16_t points, bool bold, media::Color color);
// The panel, over the background.
void DrawPanel(media::Platform& p);
// ▲ and ▼ beside the list when it goes on above or below the screen.
void DrawMoreMarks(media::Platform& p, bool above, bool below);

}  // namespace frame

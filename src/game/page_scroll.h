// Where a page over the whole screen stands in its list (page/layout.h moves
// it). The game holds the review's, the title's offer a list's messages'.
#pragma once

#include <cstdint>

namespace game {

// `first`, the first item on the screen, and `origin`, the screen its pages
// count from, which any move but a page sets; so Page Down then Page Up
// comes back exactly where it started.
struct PageScroll {
  int16_t first = 0;
  int16_t origin = 0;
};

}  // namespace game

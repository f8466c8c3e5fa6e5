// The list of a page over the whole screen, and how it scrolls by whole
// items, so that nothing is ever drawn cut in half.
#pragma once

#include <cstdint>
#include <vector>

namespace page {

// The list stands on a panel between the page's header and its key line.
inline constexpr int kPanelLeft = 8, kPanelTop = 40, kPanelRight = 631, kPanelBottom = 447;
inline constexpr int kListTop = 46, kListBottom = 442;

// Where a page stands in its list, in the two numbers its owner keeps (the
// game the review's, the title's offer a list's messages'): `first`, the
// first item on the screen, and `origin`, the screen its pages count from,
// which any move but a page sets; so Page Down then Page Up comes back
// exactly where it started.
struct Place {
  int16_t& first;
  int16_t& origin;
};

// One item of a list. A heading is never left alone at the bottom of a
// screen: the items it heads begin the next one.
struct Item {
  int height = 0;
  bool heading = false;
};

// Every function below takes the foot of the list, which a page may raise
// to keep room under it.

// The first item of the last screen.
int LastFirst(const std::vector<Item>& items, int bottom = kListBottom);

// The items on the screen: from `first`, `count` of them.
struct Span {
  int first = 0;
  int count = 0;
};
Span OnScreen(const std::vector<Item>& items, int first, int bottom = kListBottom);

// Any move but a page, to the screen that begins with `first`.
void MoveTo(const std::vector<Item>& items, const Place& place, int first, int bottom = kListBottom);
// Moves `pages` screens down (up when negative).
void TurnPages(const std::vector<Item>& items, const Place& place, int pages, int bottom = kListBottom);

}  // namespace page

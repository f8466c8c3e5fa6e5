#include "page/layout.h"

#include <algorithm>
#include <cstdint>

namespace page {

namespace {

// How many items from `first` on fit into the list.
int FitFrom(const std::vector<Item>& items, int first, int bottom) {
  const int size = static_cast<int>(items.size());
  int y = kListTop, n = 0;
  for (int i = first; i < size && y + items[i].height <= bottom; ++i, ++n) y += items[i].height;
  if (n > 1 && first + n < size && items[first + n - 1].heading) --n;
  return n;
}

// The first item of the screen that ends with the item before `end`.
int FirstEndingAt(const std::vector<Item>& items, int end, int bottom) {
  int first = end, height = 0;
  while (first > 0 && height + items[first - 1].height <= bottom - kListTop) height += items[--first].height;
  return first;
}

}  // namespace

int LastFirst(const std::vector<Item>& items, int bottom) {
  return FirstEndingAt(items, static_cast<int>(items.size()), bottom);
}

Span OnScreen(const std::vector<Item>& items, int first, int bottom) {
  first = std::clamp(first, 0, LastFirst(items, bottom));
  return {first, FitFrom(items, first, bottom)};
}

namespace {

int NextPage(const std::vector<Item>& items, int first, int bottom) {
  return std::min(first + std::max(1, FitFrom(items, first, bottom)), LastFirst(items, bottom));
}

// The screen before `first`: the one Page Down came from when it came from
// the origin; otherwise the screen that ends where `first` begins, which
// then becomes the origin.
int PreviousPage(const std::vector<Item>& items, int16_t& origin, int first, int bottom) {
  int page = std::clamp<int>(origin, 0, LastFirst(items, bottom));
  if (page < first) {
    for (int next = NextPage(items, page, bottom); next < first; next = NextPage(items, page, bottom)) page = next;
    if (NextPage(items, page, bottom) == first) return page;
  }
  const int previous = FirstEndingAt(items, first, bottom);
  origin = static_cast<int16_t>(previous);
  return previous;
}

}  // namespace

void MoveTo(const std::vector<Item>& items, const Place& place, int first, int bottom) {
  place.first = static_cast<int16_t>(std::clamp(first, 0, LastFirst(items, bottom)));
  place.origin = place.first;
}

void TurnPages(const std::vector<Item>& items, const Place& place, int pages, int bottom) {
  int first = std::clamp<int>(place.first, 0, LastFirst(items, bottom));
  for (; pages > 0; --pages) first = NextPage(items, first, bottom);
  for (; pages < 0 && first > 0; ++pages) first = PreviousPage(items, place.origin, first, bottom);
  place.first = static_cast<int16_t>(first);
}

}  // namespace page

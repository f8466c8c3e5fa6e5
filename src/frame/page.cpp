#include "frame/page.h"

#include <algorithm>


namespace frame {

namespace {

constexpr media::Color kPanelFill{255, 250, 235};
constexpr media::Color kPanelPen{128, 80, 32};

}  // namespace

int FitFrom(const std::vector<PageItem>& items, int first) {
  const int size = static_cast<int>(items.size());
  int y = kListTop, n = 0;
  for (int i = first; i < size && y + items[i].height <= kListBottom; ++i, ++n) y += items[i].height;
  if (n > 1 && first + n < size && items[first + n - 1].heading) --n;
  return n;
}

int FirstEndingAt(const std::vector<PageItem>& items, int end) {
  int first = end, height = 0;
  while (first > 0 && height + items[first - 1].height <= kListBottom - kListTop) height += items[--first].height;
  return first;
}

int LastFirst(const std::vector<PageItem>& items) { return FirstEndingAt(items, static_cast<int>(items.size())); }

int PageFrom(const std::vector<PageItem>& items, int first, int pages) {
  first = std::clamp(first, 0, LastFirst(items));
  for (; pages > 0; --pages) first += std::max(1, FitFrom(items, first));
  for (; pages < 0; ++pages) first = FirstEndingAt(items, first);
  return std::clamp(first, 0, LastFirst(items));
}

void TextStyle(media::Platform& p, int16_t points, bool bold, media::Color color) {
  p.draw.windowFont = {points, bold};
  media::SetFont(p);
  media::SetForeColor(p, color);
}

void DrawPanel(media::Platform& p) {
  media::SetDrawWidth(p, 2);
  media::SetForeColor(p, kPanelPen);
  media::SetFillColor(p, kPanelFill);
  media::SetFillStyle(p, 0);
  media::DrawBox(p, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
}

void DrawMoreMarks(media::Platform& p, bool above, bool below) {
  TextStyle(p, 13, false, kPanelPen);
  if (above) media::DrawText(p, 606, kListTop - 2, "▲");
  if (below) media::DrawText(p, 606, kListBottom - 16, "▼");
}

}  // namespace frame

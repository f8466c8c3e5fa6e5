/*
 * Drawing that the review page and the list-messages page share: setting a font and colour, the
 * panel with its fill and pen, and the marks showing that the list goes on past what is shown.
 */
#include "frame/page.h"

namespace frame {

namespace {

constexpr media::Color kPanelFill{255, 250, 235};
constexpr media::Color kPanelPen{128, 80, 32};

}  // namespace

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
  media::DrawBox(p, page::kPanelLeft, page::kPanelTop, page::kPanelRight, page::kPanelBottom);
}

// ▲ appears when items come before the first one shown, and ▼ when items remain after the last one
// shown. bottom lets the staged review, whose list ends higher up, put ▼ above its stage bar.
void DrawMoreMarks(media::Platform& p, const std::vector<page::Item>& items, page::Span shown, int bottom) {
  TextStyle(p, 13, false, kPanelPen);
  if (shown.first > 0) media::DrawText(p, 606, page::kListTop - 2, "▲");
  const bool below = shown.first + shown.count < static_cast<int>(items.size());
  if (below) media::DrawText(p, 606, bottom - 16, "▼");
}

}  // namespace frame

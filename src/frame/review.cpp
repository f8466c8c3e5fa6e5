#include "frame/review.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "frame/text_style.h"
#include "game/blit.h"
#include "game/text.h"
#include "media/draw.h"

namespace frame {

namespace {

using game::DrawnIdiom;
using game::kClear;
using game::kSet;
using media::Color;
using media::Sprite;

// The list stands on a panel between the header and the key line.
constexpr int kPanelLeft = 8, kPanelTop = 40, kPanelRight = 631, kPanelBottom = 447;
constexpr int kListTop = 46, kListBottom = 442;
constexpr int kHeadingHeight = 26;
constexpr int kIdiomHeight = 52;
constexpr int kIdiomX = 20;  // the first of the four blocks

constexpr Color kPanelFill{255, 250, 235};
constexpr Color kPanelPen{128, 80, 32};
constexpr Color kHeadingColor{160, 80, 0};
constexpr Color kRuleColor{210, 170, 120};
constexpr Color kReadingColor{96, 48, 0};
constexpr Color kFiguresColor{64, 64, 64};
constexpr Color kAnsweredColor{0, 128, 0};
constexpr Color kMissedColor{208, 0, 0};

// One line of the list: a heading that opens a round (or the rows solved
// before a resumed game was saved), or one drawn idiom.
struct Item {
  bool heading;
  int draw;  // index into the history; a heading's is its round's first
};

bool Shown(const game::Game& g, const DrawnIdiom& draw) { return g.ReviewMissedOnly != kSet || !draw.answered; }

std::vector<Item> Items(const game::Game& g) {
  std::vector<Item> items;
  const std::vector<DrawnIdiom>& draws = g.History.draws;
  int16_t round = -1;
  for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
    if (!Shown(g, draws[i])) continue;
    if (draws[i].round != round) items.push_back({true, i});
    round = draws[i].round;
    items.push_back({false, i});
  }
  return items;
}

int Height(const Item& item) { return item.heading ? kHeadingHeight : kIdiomHeight; }

// How many items from `first` on fit into the list. A heading is never left
// alone at the bottom: its round begins the next screen.
int FitFrom(const std::vector<Item>& items, int first) {
  const int size = static_cast<int>(items.size());
  int y = kListTop, n = 0;
  for (int i = first; i < size && y + Height(items[i]) <= kListBottom; ++i, ++n) y += Height(items[i]);
  if (n > 1 && first + n < size && items[first + n - 1].heading) --n;
  return n;
}

// The first item of the screen that ends with the item before `end`.
int FirstEndingAt(const std::vector<Item>& items, int end) {
  int first = end, height = 0;
  while (first > 0 && height + Height(items[first - 1]) <= kListBottom - kListTop) height += Height(items[--first]);
  return first;
}

int LastFirst(const std::vector<Item>& items) { return FirstEndingAt(items, static_cast<int>(items.size())); }

void ScrollTo(game::Game& g, const std::vector<Item>& items, int first) {
  g.ReviewScroll = static_cast<int16_t>(std::clamp(first, 0, LastFirst(items)));
}

// The window's font in `points` and `bold`, handed over, and the colour.
void TextStyle(media::Platform& p, int16_t points, bool bold, Color color) {
  p.draw.windowFont = {points, bold};
  media::SetFont(p);
  media::SetForeColor(p, color);
}

void DrawHeader(const game::Game& g, media::Platform& p) {
  int drawn = 0, answered = 0;
  for (const DrawnIdiom& draw : g.History.draws) {
    if (draw.round == game::kBeforeTheSave) continue;
    ++drawn;
    if (draw.answered) ++answered;
  }
  TextStyle(p, 20, true, kNavy);
  media::DrawText(p, 16, 6, "ふりかえり");
  char line[96];
  std::snprintf(line, sizeof line, "出題 %d語　正解 %d語　ミス %d語", drawn, answered, drawn - answered);
  TextStyle(p, 13, true, kBlack);
  media::DrawText(p, 170, 3, line);
  TextStyle(p, 12, false, kBlack);
  media::DrawText(p, 170, 22, "右の回数はこれまでの全ゲームの通算です");
  if (g.ReviewMissedOnly == kSet) {
    TextStyle(p, 13, true, kMissedColor);
    media::DrawText(p, 508, 12, "ミスだけ表示");
  }
}

void DrawPanel(media::Platform& p) {
  media::SetDrawWidth(p, 2);
  media::SetForeColor(p, kPanelPen);
  media::SetFillColor(p, kPanelFill);
  media::SetFillStyle(p, 0);
  media::DrawBox(p, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom);
}

void DrawHeading(const game::Game& g, media::Platform& p, const DrawnIdiom& first, int y) {
  char line[96];
  if (first.round == game::kBeforeTheSave) {
    int rows = 0;
    for (const DrawnIdiom& draw : g.History.draws)
      if (draw.round == game::kBeforeTheSave) ++rows;
    std::snprintf(line, sizeof line, "保存するまでに解いた熟語（%d語・ラウンドは記録なし）", rows);
  } else {
    std::snprintf(line, sizeof line, "第%dラウンド", first.round);
  }
  TextStyle(p, 13, true, kHeadingColor);
  media::DrawText(p, 16, y + 6, line);
  media::SetDrawWidth(p, 1);
  media::SetForeColor(p, kRuleColor);
  media::SetFillStyle(p, 1);
  media::DrawBox(p, 16, y + 24, kPanelRight - 8, y + 24);
}

// The idiom on four blocks, as the answer stack shows a solved row.
void DrawIdiomBlocks(const game::Game& g, media::Platform& p, int16_t idiom, int y) {
  for (int j = 0; j < 4; ++j) game::BltSprite(p, kIdiomX + 50 * j, y + 2, Sprite::Block, media::kWaitKeyed);
  TextStyle(p, 13, true, kWhite);
  for (int j = 0; j < 4; ++j) media::DrawText(p, kIdiomX + 15 + 50 * j, y + 7, game::CharAt(g.Idiom[idiom], j));
}

void DrawIdiomItem(const game::Game& g, media::Platform& p, const DrawnIdiom& draw, int y) {
  DrawIdiomBlocks(g, p, draw.idiom, y);
  TextStyle(p, 13, false, kReadingColor);
  media::DrawText(p, 232, y + 8, g.Reading[draw.idiom]);
  TextStyle(p, 13, true, draw.answered ? kAnsweredColor : kMissedColor);
  media::DrawText(p, 412, y + 8, draw.answered ? "○正解" : "×ミス");
  char figures[64];
  std::snprintf(figures, sizeof figures, "出題%u回・正解%u回", draw.acrossGames.drawn, draw.acrossGames.answered);
  TextStyle(p, 12, false, kFiguresColor);
  media::DrawText(p, 478, y + 9, figures);
  media::SetForeColor(p, kBlack);
  media::DrawText(p, kIdiomX, y + 34, g.Meaning[draw.idiom]);
}

void DrawList(const game::Game& g, media::Platform& p, const std::vector<Item>& items) {
  if (items.empty()) {
    TextStyle(p, 13, true, kBlack);
    media::DrawText(p, 20, kListTop + 8,
                    g.ReviewMissedOnly == kSet ? "ミスした熟語はありません。" : "出題された熟語はありません。");
    return;
  }
  const int first = std::clamp<int>(g.ReviewScroll, 0, LastFirst(items));
  const int count = FitFrom(items, first);
  int y = kListTop;
  for (int i = first; i < first + count; ++i) {
    const DrawnIdiom& draw = g.History.draws[items[i].draw];
    if (items[i].heading)
      DrawHeading(g, p, draw, y);
    else
      DrawIdiomItem(g, p, draw, y);
    y += Height(items[i]);
  }
  TextStyle(p, 13, false, kPanelPen);
  if (first > 0) media::DrawText(p, 606, kListTop - 2, "▲");
  if (first + count < static_cast<int>(items.size())) media::DrawText(p, 606, kListBottom - 16, "▼");
}

void DrawKeyLine(media::Platform& p) {
  TextStyle(p, 12, true, kNavy);
  media::DrawText(p, 12, 455, "↑↓・PageUp/Down・ホイール：移動　Tab：ミスだけ／すべて　R・Esc：戻る");
}

}  // namespace

void OpenReview(game::Game& g) {
  const bool onEndScreen = g.GameOverShown == kSet || g.ClearShown == kSet;
  if (onEndScreen && g.SavePrompt == kClear) g.ReviewShown = kSet;
}

void CloseReview(game::Game& g) { g.ReviewShown = kClear; }

void ScrollReview(game::Game& g, int items) {
  const std::vector<Item> list = Items(g);
  ScrollTo(g, list, g.ReviewScroll + items);
}

void PageReview(game::Game& g, int pages) {
  const std::vector<Item> list = Items(g);
  int first = std::clamp<int>(g.ReviewScroll, 0, LastFirst(list));
  for (; pages > 0; --pages) first += std::max(1, FitFrom(list, first));
  for (; pages < 0; ++pages) first = FirstEndingAt(list, first);
  ScrollTo(g, list, first);
}

void ReviewToTop(game::Game& g) { g.ReviewScroll = 0; }

void ReviewToBottom(game::Game& g) { g.ReviewScroll = static_cast<int16_t>(LastFirst(Items(g))); }

void SwitchReviewFilter(game::Game& g) {
  g.ReviewMissedOnly = g.ReviewMissedOnly == kSet ? kClear : kSet;
  g.ReviewScroll = 0;
}

void DrawReview(const game::Game& g, media::Platform& p) {
  const media::DrawState endScreenStyle = p.draw;
  game::BltSprite(p, 0, 0, Sprite::Haikei, media::kWait);
  DrawHeader(g, p);
  DrawPanel(p);
  DrawList(g, p, Items(g));
  DrawKeyLine(p);
  p.draw = endScreenStyle;
}

}  // namespace frame

#include "frame/review.h"

#include <cstdio>
#include <vector>

#include "frame/page.h"
#include "frame/prompts.h"
#include "frame/text_style.h"
#include "game/blit.h"
#include "media/utf8.h"
#include "media/draw.h"
#include "page/review_list.h"

namespace frame {

namespace {

using game::DrawnIdiom;
using game::kSet;
using media::Color;
using media::Sprite;

constexpr int kIdiomX = 20;  // the first of the four blocks

constexpr Color kHeadingColor{160, 80, 0};
constexpr Color kRuleColor{210, 170, 120};
constexpr Color kReadingColor{96, 48, 0};
constexpr Color kFiguresColor{64, 64, 64};
constexpr Color kAnsweredColor{0, 128, 0};
constexpr Color kMissedColor{208, 0, 0};

// The counts of everything the list shows, the rows solved before a
// resumed game was saved among them.
void DrawHeader(const game::Game& g, media::Platform& p) {
  int drawn = 0, answered = 0;
  for (const DrawnIdiom& draw : g.History.draws) {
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
  media::DrawBox(p, 16, y + 24, page::kPanelRight - 8, y + 24);
}

// The idiom on four blocks, as the answer stack shows a solved row.
void DrawIdiomBlocks(const game::Game& g, media::Platform& p, int16_t idiom, int y) {
  for (int j = 0; j < 4; ++j) game::BltSprite(p, kIdiomX + 50 * j, y + 2, Sprite::Block, media::kWaitKeyed);
  TextStyle(p, 13, true, kWhite);
  for (int j = 0; j < 4; ++j) media::DrawText(p, kIdiomX + 15 + 50 * j, y + 7, media::CodePointAt(g.Idiom[idiom], j));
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

void DrawList(const game::Game& g, media::Platform& p) {
  const std::vector<page::ReviewEntry> entries = page::ReviewEntries(g);
  if (entries.empty()) {
    TextStyle(p, 13, true, kBlack);
    media::DrawText(p, 20, page::kListTop + 8,
                    g.ReviewMissedOnly == kSet ? "ミスした熟語はありません。" : "出題された熟語はありません。");
    return;
  }
  const std::vector<page::Item> items = page::ReviewItems(entries);
  const page::Span shown = page::OnScreen(items, g.ReviewScroll);
  int y = page::kListTop;
  for (int i = shown.first; i < shown.first + shown.count; ++i) {
    const DrawnIdiom& draw = g.History.draws[entries[i].draw];
    if (entries[i].heading)
      DrawHeading(g, p, draw, y);
    else
      DrawIdiomItem(g, p, draw, y);
    y += items[i].height;
  }
  DrawMoreMarks(p, items, shown);
}

void DrawKeyLine(const game::Game& g, media::Platform& p) {
  TextStyle(p, 12, true, kNavy);
  media::DrawText(p, 12, 455, Say(g, kReviewKeys));
}

}  // namespace

void DrawReview(const game::Game& g, media::Platform& p) {
  const media::DrawState endScreenStyle = p.draw;
  game::BltSprite(p, 0, 0, Sprite::Haikei, media::kWait);
  DrawHeader(g, p);
  DrawPanel(p);
  DrawList(g, p);
  DrawKeyLine(g, p);
  p.draw = endScreenStyle;
}

}  // namespace frame

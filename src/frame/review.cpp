#include "frame/review.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/page.h"
#include "frame/prompts.h"
#include "frame/text_style.h"
#include "game/blit.h"
#include "media/utf8.h"
#include "media/draw.h"
#include "page/review_list.h"
#include "page/text_fit.h"
#include "schedule/schedule.h"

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

// A thin line (or a frame, when the corners are apart) in the rules' colour.
void DrawRule(media::Platform& p, int x1, int y1, int x2, int y2) {
  media::SetDrawWidth(p, 1);
  media::SetForeColor(p, kRuleColor);
  media::SetFillStyle(p, 1);
  media::DrawBox(p, x1, y1, x2, y2);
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
  DrawRule(p, 16, y + 24, page::kPanelRight - 8, y + 24);
}

// The idiom on four blocks, as the answer stack shows a solved row.
void DrawIdiomBlocks(const game::Game& g, media::Platform& p, int16_t idiom, int y) {
  for (int j = 0; j < 4; ++j) game::BltSprite(p, kIdiomX + 50 * j, y + 2, Sprite::Block, media::kWaitKeyed);
  TextStyle(p, 13, true, kWhite);
  for (int j = 0; j < 4; ++j) media::DrawText(p, kIdiomX + 15 + 50 * j, y + 7, media::CodePointAt(g.Idiom[idiom], j));
}

// Where an item's texts stand below its top: as the review always drew
// them, or staged, with a line for the stage between the blocks' first line
// and the meaning.
struct ItemRows {
  int reading, verdict, figures, stage, meaning;
};
constexpr ItemRows kPlainRows{8, 8, 9, 0, 34};
constexpr ItemRows kStagedRows{1, 1, 2, 20, 38};

constexpr int kStageX = 232;  // under the reading
constexpr int kStagePoints = 12;
constexpr int kStarWidth = 16;  // a full-width letter at 12 points
constexpr Color kStarColor{232, 152, 0};
constexpr Color kHollowStarColor{176, 156, 124};

// The stages of the spaced review in the order the foot's bar shows them,
// from words never drawn to learnt ones, each with its colour.
enum StageBand { kNeverDrawn, kStage0, kLearnt = kStage0 + schedule::kLastStage + 1, kBandCount };
constexpr std::array<Color, kBandCount> kBandColors{{
    {200, 196, 188},  // never drawn
    {216, 72, 56},    // stage 0: missed, due at once
    {236, 140, 40},
    {222, 188, 30},
    {150, 196, 60},
    {60, 160, 90},
    {40, 140, 170},  // stage 5
    {64, 80, 200},   // learnt
}};

std::string BandLabel(int band) {
  if (band == kNeverDrawn) return "未出題";
  if (band == kLearnt) return "覚えた";
  return "★" + std::to_string(band - kStage0);
}

// "次は今日", "次は明日", "次は3日後": when the word is due again. The
// longest wait is 30 days; only an edited schedule waits past 99, which
// would not fit left of the verdict.
std::string NextDueText(schedule::Day due, schedule::Day today) {
  const int days = due - today;
  if (days <= 0) return "次は今日";
  if (days == 1) return "次は明日";
  if (days > 99) return "次は99日超";
  return "次は" + std::to_string(days) + "日後";
}

std::string Repeated(const char* mark, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += mark;
  return out;
}

// ★ for each stage reached and ☆ for the rest, and when the word comes
// again; 覚えた once learnt.
void DrawStage(media::Platform& p, const schedule::Schedule& schedule, const std::string& word, int y) {
  const auto found = schedule.words.find(word);
  if (found == schedule.words.end()) return;  // not counted by the record: no stage to tell
  const schedule::WordDue& due = found->second;
  if (due.learnt) {
    TextStyle(p, kStagePoints, true, kBandColors[kLearnt]);
    media::DrawText(p, kStageX, y, "覚えた");
    return;
  }
  const int stage = std::clamp(due.stage, 0, schedule::kLastStage);
  TextStyle(p, kStagePoints, false, kStarColor);
  if (stage > 0) media::DrawText(p, kStageX, y, Repeated("★", stage));
  media::SetForeColor(p, kHollowStarColor);
  if (stage < schedule::kLastStage)
    media::DrawText(p, kStageX + kStarWidth * stage, y, Repeated("☆", schedule::kLastStage - stage));
  media::SetForeColor(p, kFiguresColor);
  media::DrawText(p, kStageX + kStarWidth * schedule::kLastStage + 8, y, NextDueText(due.due, schedule.lastDay));
}

void DrawIdiomItem(const game::Game& g, const schedule::Schedule* schedule, media::Platform& p, const DrawnIdiom& draw,
                   int y) {
  const ItemRows& rows = schedule ? kStagedRows : kPlainRows;
  DrawIdiomBlocks(g, p, draw.idiom, y);
  TextStyle(p, 13, false, kReadingColor);
  media::DrawText(p, 232, y + rows.reading, g.Reading[draw.idiom]);
  TextStyle(p, 13, true, draw.answered ? kAnsweredColor : kMissedColor);
  media::DrawText(p, 412, y + rows.verdict, draw.answered ? "○正解" : "×ミス");
  char figures[64];
  std::snprintf(figures, sizeof figures, "出題%u回・正解%u回", draw.acrossGames.drawn, draw.acrossGames.answered);
  TextStyle(p, 12, false, kFiguresColor);
  media::DrawText(p, 478, y + rows.figures, figures);
  if (schedule) DrawStage(p, *schedule, g.Idiom[draw.idiom], y + rows.stage);
  TextStyle(p, 12, false, kBlack);
  media::DrawText(p, kIdiomX, y + rows.meaning, g.Meaning[draw.idiom]);
}

void DrawList(const game::Game& g, const schedule::Schedule* schedule, media::Platform& p) {
  const std::vector<page::ReviewEntry> entries = page::ReviewEntries(g);
  if (entries.empty()) {
    TextStyle(p, 13, true, kBlack);
    media::DrawText(p, 20, page::kListTop + 8,
                    g.ReviewMissedOnly == kSet ? "ミスした熟語はありません。" : "出題された熟語はありません。");
    return;
  }
  const bool staged = schedule != nullptr;
  const int bottom = page::ReviewListBottom(staged);
  const std::vector<page::Item> items = page::ReviewItems(entries, staged);
  const page::Span shown = page::OnScreen(items, g.ReviewScroll, bottom);
  int y = page::kListTop;
  for (int i = shown.first; i < shown.first + shown.count; ++i) {
    const DrawnIdiom& draw = g.History.draws[entries[i].draw];
    if (entries[i].heading)
      DrawHeading(g, p, draw, y);
    else
      DrawIdiomItem(g, schedule, p, draw, y);
    y += items[i].height;
  }
  DrawMoreMarks(p, items, shown, bottom);
}

// The foot of the panel, under the list: all the words in play by stage,
// as one bar split by stage and a legend with the counts.
constexpr int kStagesTop = page::kStagedListBottom;
constexpr int kBarLeft = 140, kBarRight = page::kPanelRight - 9;
constexpr int kLegendPoints = 12, kSmallLegendPoints = 10;

std::array<int, kBandCount> BandCounts(const schedule::StageCounts& counts) {
  std::array<int, kBandCount> bands{};
  bands[kNeverDrawn] = counts.neverDrawn;
  for (int stage = 0; stage <= schedule::kLastStage; ++stage) bands[kStage0 + stage] = counts.atStage[stage];
  bands[kLearnt] = counts.learnt;
  return bands;
}

void FillBox(media::Platform& p, Color color, int x1, int y1, int x2, int y2) {
  media::SetDrawWidth(p, 1);
  media::SetForeColor(p, color);
  media::SetFillColor(p, color);
  media::SetFillStyle(p, 0);
  media::DrawBox(p, x1, y1, x2, y2);
}

// Each band as wide as its share of the words; the edges are rounded from
// the running total, so the bands fill the bar exactly.
void DrawStageBar(media::Platform& p, const std::array<int, kBandCount>& bands, int total, int top, int bottom) {
  const int width = kBarRight - kBarLeft + 1;
  int before = 0;
  for (int band = 0; band < kBandCount; ++band) {
    const int left = kBarLeft + width * before / total;
    before += bands[band];
    const int right = kBarLeft + width * before / total - 1;
    if (right >= left) FillBox(p, kBandColors[band], left, top, right, bottom);
  }
  DrawRule(p, kBarLeft - 1, top - 1, kBarRight + 1, bottom + 1);
}

// A chip of the band's colour, its name and its count, the count in bold.
struct LegendEntry {
  std::string label, count;
};
constexpr int kChipWidth = 10, kAfterChip = 3;

int LegendWidth(const std::vector<LegendEntry>& entries, int points) {
  int width = 0;
  for (const LegendEntry& e : entries)
    width += kChipWidth + kAfterChip + page::TextWidth(e.label, points) + page::TextWidth(e.count, points);
  return width;
}

// On one line across the panel: the gaps share the room that is left, and
// a list so long that hundreds of its words stand at every stage gets a
// smaller face.
void DrawLegend(media::Platform& p, const std::array<int, kBandCount>& bands, int y) {
  std::vector<LegendEntry> entries;
  for (int band = 0; band < kBandCount; ++band) entries.push_back({BandLabel(band) + ":", std::to_string(bands[band])});
  constexpr int kLeft = 16, kRoom = kBarRight - kLeft + 1, kFewestGap = 4, kMostGap = 16;
  const int gaps = kBandCount - 1;
  const int points =
      LegendWidth(entries, kLegendPoints) + gaps * kFewestGap <= kRoom ? kLegendPoints : kSmallLegendPoints;
  const int gap = std::clamp((kRoom - LegendWidth(entries, points)) / gaps, kFewestGap, kMostGap);
  const int chipTop = y + (points * 4 / 3 - kChipWidth) / 2;
  int x = kLeft;
  for (int band = 0; band < kBandCount; ++band) {
    const LegendEntry& e = entries[band];
    FillBox(p, kBandColors[band], x, chipTop, x + kChipWidth - 1, chipTop + kChipWidth - 1);
    x += kChipWidth + kAfterChip;
    TextStyle(p, points, false, kFiguresColor);
    media::DrawText(p, x, y, e.label);
    x += page::TextWidth(e.label, points);
    TextStyle(p, points, true, kBlack);
    media::DrawText(p, x, y, e.count);
    x += page::TextWidth(e.count, points) + gap;
  }
}

void DrawStages(const game::Game& g, const schedule::Schedule& schedule, media::Platform& p) {
  const std::array<int, kBandCount> bands = BandCounts(schedule::CountStages(schedule, g.Idiom));
  int total = 0;
  for (int count : bands) total += count;
  DrawRule(p, 16, kStagesTop + 3, page::kPanelRight - 8, kStagesTop + 3);
  char label[64];
  std::snprintf(label, sizeof label, "全%d語の段階", total);
  TextStyle(p, 12, true, kNavy);
  media::DrawText(p, 16, kStagesTop + 7, label);
  if (total > 0) DrawStageBar(p, bands, total, kStagesTop + 10, kStagesTop + 19);
  DrawLegend(p, bands, kStagesTop + 23);
}

void DrawKeyLine(const game::Game& g, media::Platform& p) {
  TextStyle(p, 12, true, kNavy);
  media::DrawText(p, 12, 455, Say(g, kReviewKeys));
}

}  // namespace

void DrawReview(const lists::Play& play, media::Platform& p) {
  const game::Game& g = play.game;
  const schedule::Schedule* schedule = play.scheduleAfterGame ? &*play.scheduleAfterGame : nullptr;
  const media::DrawState endScreenStyle = p.draw;
  game::BltSprite(p, 0, 0, Sprite::Haikei, media::kWait);
  DrawHeader(g, p);
  DrawPanel(p);
  DrawList(g, schedule, p);
  if (schedule) DrawStages(g, *schedule, p);
  DrawKeyLine(g, p);
  p.draw = endScreenStyle;
}

}  // namespace frame

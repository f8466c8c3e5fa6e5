/*
 * Draws what the player reads during play from the game's state: the stack of solved idioms on the
 * right, the counts, the score and high score, hints, the cannon with its energy gauge, and the
 * pause and save prompts. Rows of the stack are 30 pixels apart and rise from y 440. Each row is
 * four 50-pixel blocks from x 420, with its letters over them. A row's gold block is drawn over
 * its plain block after the background under that slot is put back.
 */
#include "frame/hud.h"

#include <cstdio>

#include "game/blit.h"
#include "frame/prompts.h"
#include "frame/text_style.h"
#include "game/idioms.h"
#include "game/text.h"
#include "media/utf8.h"
#include "media/draw.h"

namespace frame {

namespace {

using game::kSet;
using media::Sprite;

constexpr int kStackRows = 10;
constexpr int kSlotCount = 4;

// j from 0 to 3 gives 420, 470, 520 and 570.
int SlotX(int j) { return 420 + 50 * j; }
// goldPos 1 lands on the first slot at 420 and goldPos 4 on the last at 570. A value of 0 means
// the row has no gold block, and callers check for this with > 0.
int GoldSlotX(int16_t goldPos) { return 370 + 50 * goldPos; }

// The gold block replaces the plain block: the background under the slot is
// restored first so nothing of the plain block shows through.
void DrawGoldSlot(game::Game& g, media::Platform& p, int16_t goldPos, int y, bool clipped) {
  const int gx = GoldSlotX(goldPos);
  const media::Rect piece{gx, y, gx + 50, y + 30};
  // The peeking row sits at y 470, so its 30-pixel blocks run past the 480-pixel-high picture; it
  // goes through game::BlitClipped instead of plain blits.
  if (clipped) {
    game::BlitClipped(g, p, Sprite::Haikei, piece, static_cast<int16_t>(gx), static_cast<int16_t>(y), media::kWait);
    game::BlitClipped(g, p, Sprite::GoldBlock, media::WholeSprite(Sprite::GoldBlock), static_cast<int16_t>(gx),
                      static_cast<int16_t>(y), media::kWaitKeyed);
  } else {
    media::BltFast(p, gx, y, Sprite::Haikei, piece, media::kWait);
    game::BltSprite(p, gx, y, Sprite::GoldBlock, media::kWaitKeyed);
  }
}

void DrawRowBlocks(media::Platform& p, int y) {
  for (int j = 0; j < kSlotCount; ++j) game::BltSprite(p, SlotX(j), y, Sprite::Block, media::kWaitKeyed);
}

void DrawRowLetters(media::Platform& p, const std::string& answer, int y) {
  // Letter j of the answer, taken as one code point, stands 15 pixels into its block and 5 pixels
  // below the block's top.
  for (int j = 0; j < kSlotCount; ++j) media::DrawText(p, 435 + 50 * j, y + 5, media::CodePointAt(answer, j));
}

void DrawShortStack(game::Game& g, media::Platform& p) {
  // Row i counts up from the bottom: row 0 is at y 440 and row 9 at y 170.
  for (int i = 0; i < g.WordCount; ++i) {
    const int y = 440 - 30 * i;
    DrawRowBlocks(p, y);
    if (g.GoldPos[i] > 0) DrawGoldSlot(g, p, g.GoldPos[i], y, false);
    DrawRowLetters(p, g.Answers[i], y);
  }
}

// Only the newest ten rows in full; the eleventh peeks in at the bottom.
void DrawTallStack(game::Game& g, media::Platform& p) {
  // With WordCount 12, first is 2. Answers[2] lies at y 440, Answers[11] at y 170, and Answers[1]
  // peeks in at y 470 with blocks and gold only, no letters.
  const int first = g.WordCount - kStackRows;
  for (int k = 0; k < kStackRows; ++k) DrawRowBlocks(p, 440 - 30 * k);
  for (int i = first; i < g.WordCount; ++i)
    if (g.GoldPos[i] > 0) DrawGoldSlot(g, p, g.GoldPos[i], 140 + 30 * (g.WordCount - i), false);
  for (int k = 0; k < kStackRows; ++k) DrawRowLetters(p, g.Answers[first + k], 440 - 30 * k);
  for (int j = 0; j < kSlotCount; ++j)
    game::BlitClipped(g, p, Sprite::Block, media::WholeSprite(Sprite::Block), static_cast<int16_t>(SlotX(j)), 470,
                      media::kWaitKeyed);
  // first - 1 is at least 0 here, because this path runs only when WordCount is above 10.
  if (g.GoldPos[first - 1] > 0) DrawGoldSlot(g, p, g.GoldPos[first - 1], 470, true);
}

}  // namespace

void DrawAnswerStack(game::Game& g, media::Platform& p) {
  Style(p, 13, kWhite);
  if (g.WordCount <= kStackRows)
    DrawShortStack(g, p);
  else
    DrawTallStack(g, p);
  // In hint mode 2 the reading is drawn in black and the hint in white. Mode 1 is drawn by
  // DrawHud, in yellow, in the same place.
  if (g.HintMode == 2) {
    media::SetForeColor(p, kBlack);
    media::DrawText(p, 5, 70, g.LastReading);
    Style(p, 12, kWhite);
    media::DrawText(p, 5, 90, g.HintText);
  }
}

void DrawHud(const game::Game& g, media::Platform& p) {
  if (g.HintMode == 1) {
    Style(p, 12, kYellow);
    media::DrawText(p, 5, 90, g.HintText);
  }
  const int remaining = game::DrawsToCome(g);
  Style(p, 13, kBlue);
  char line[64];  // the frame's texts are built without allocating
  std::snprintf(line, sizeof line, "残り%s語", game::Str(remaining).c_str());
  media::DrawText(p, 150, 130, line);
  if (g.GoldBonus == kSet) {
    Style(p, 28, kYellow);
    media::DrawText(p, 260, 130, "特別加算");
  }
  // Each active bomb draws the label again at the same spot, so several active bombs look the same
  // as one.
  for (const game::Actor& bomb : g.Bombs) {
    if (bomb.Active != kSet) continue;
    Style(p, 28, kRed);
    media::DrawText(p, 260, 170, "特殊爆弾");
  }
  Style(p, 20, kDarkRed);
  media::DrawText(p, 0, 130, PadNumber(g.Score));
  media::SetForeColor(p, kYellow);
  media::DrawText(p, 0, 160, PadNumber(g.HighScore));
  media::SetFontSize(p, 13);
  media::DrawText(p, 5, 190, "（最高得点）");
  media::SetForeColor(p, kDarkGreen);
  std::snprintf(line, sizeof line, "正解熟語：%s", game::Str(g.WordCount).c_str());
  media::DrawText(p, 440, 110, line);
}

void DrawCannon(const game::Game& g, media::Platform& p) {
  const int x = g.Cannon.X, y = g.Cannon.Y;
  game::BltSprite(p, x, y, Sprite::Hodai, media::kWaitKeyed);
  media::SetDrawWidth(p, 2);
  media::SetForeColor(p, kGreen);
  media::SetFillColor(p, kGreen);
  media::SetFillStyle(p, 0);
  // The bar rises from y + 90 by Lives × 4.5 pixels, cut to an int: 20 lives fill all 90 pixels,
  // and 3 lives give 13. It is drawn filled first; the 15×90 outline is then drawn unfilled over
  // it.
  media::DrawBox(p, x + 2, y + 90 - static_cast<int>(g.Lives * 4.5), x + 13, y + 88);
  media::SetForeColor(p, kBlack);
  media::SetFillStyle(p, 1);
  media::DrawBox(p, x, y, x + 15, y + 90);
  Style(p, 12, kGreen);
  media::DrawText(p, x - 5, y - 15, game::Str(g.Lives));
}

void DrawPauseLabel(media::Platform& p) {
  Style(p, 23, kYellow);
  media::DrawText(p, 200, 200, "一時停止");
}

void DrawSavePrompt(const game::Game& g, media::Platform& p) {
  Style(p, 20, kNavy);
  media::DrawText(p, 140, 250, "ゲームを保存しますか？");
  media::DrawText(p, 140, 280, "（以前のデータに上書きされます。）");
  // The keys line uses a 16-point bold face set straight on the draw state rather than through
  // Style.
  p.draw.windowFont = {16, true};
  media::SetFont(p);
  media::SetForeColor(p, kBlack);
  media::DrawText(p, 30, 320, Say(g, kSaveAnswers));
  if (!g.SaveFailed) return;
  // Under the keys, so that nobody answers N believing the game was saved.
  Style(p, 20, kNavy);
  media::DrawText(p, 140, 355, "保存できませんでした。");
}

// Spaces are added so that numbers of one to six digits end in the same column: 42 gets four
// spaces and 123456 gets none. A negative number gets five spaces, like a single digit.
std::string PadNumber(int32_t n) {
  int spaces;
  if (n <= 9)
    spaces = 5;
  else if (n <= 99)
    spaces = 4;
  else if (n <= 999)
    spaces = 3;
  else if (n <= 9999)
    spaces = 2;
  else if (n <= 99999)
    spaces = 1;
  else if (n <= 999999)
    spaces = 0;
  else
    return "";
  return std::string(spaces, ' ') + game::Str(n);
}

}  // namespace frame

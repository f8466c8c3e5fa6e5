#include "frame/screens.h"

#include "frame/list_title.h"
#include "frame/prompts.h"
#include "frame/text_style.h"
#include "game/blit.h"
#include "game/flow.h"
#include "game/text.h"
#include "lists/choices.h"
#include "media/draw.h"
#include "save/grid_columns.h"

namespace frame {

namespace {

using game::kClear;
using game::kSet;
using media::Sprite;

constexpr const char* kHintQuestion = "ヒントを表示しますか？";
// The review's key on the end screens, at the left under their texts: the
// game over's Shift line and hint question end at y 337, the game clear's
// Shift line at 407 and its hint answers at 437.
constexpr int16_t kReviewLinePoints = 16;
constexpr int kGameOverReviewY = 360;
constexpr int kGameClearReviewY = 412;
constexpr int kGameClearAskedReviewY = 442;

// Each picture is drawn where it stood, then moved; it stops at y 100.
void MoveTitleLetters(game::Game& g, media::Platform& p) {
  for (int i = 0; i < game::kTitleCount; ++i) {
    game::Actor& letter = g.TitleLetters[i];
    const Sprite sprite = media::TitleSprite(i);
    game::BlitClipped(g, p, sprite, media::WholeSprite(sprite), letter.X, letter.Y, media::kWaitKeyed);
    letter.Y = static_cast<int16_t>(letter.Y + letter.DY);
    if (letter.Y == kTitleRestY) letter.DY = 0;
  }
}

void DrawTitleQuestion(const lists::Play& play, media::Platform& p) {
  const game::Game& g = play.game;
  media::SetFontSize(p, 20);
  if (lists::SavedGameMark(play) != 0) {
    media::SetForeColor(p, kNavy);
    if (g.AskHint == kClear) {
      media::DrawText(p, 140, 310, "前回の続きからゲームを始めますか？");
      media::SetFontSize(p, 18);
      media::DrawText(p, 160, 340, Say(g, kResumeAnswers));
    } else {
      media::DrawText(p, 50, 310, kHintQuestion);
      media::DrawText(p, 60, 340, Say(g, kHintAnswers));
    }
  } else {
    media::SetForeColor(p, kDarkGreen);
    if (g.ModeChosen == kSet) {
      media::DrawText(p, 50, 310, Say(g, kStartLine));
    } else {
      media::DrawText(p, 50, 310, kHintQuestion);
      media::DrawText(p, 60, 340, Say(g, kHintAnswers));
    }
  }
}

// Beside the game's own texts, smaller and below them: the key of the
// review. The text style is put back as the end screen left it, for the
// texts that take it as it stands.
void DrawReviewLine(const game::Game& g, media::Platform& p, int y) {
  const media::DrawState endScreenStyle = p.draw;
  Style(p, kReviewLinePoints, kBlue);
  media::DrawText(p, 50, y, Say(g, kReviewLine));
  p.draw = endScreenStyle;
}

void DrawGameOver(const game::Game& g, media::Platform& p) {
  if (g.AskHint != kClear) {
    Style(p, 20, kBlue);
    media::DrawText(p, 50, 280, kHintQuestion);
    media::DrawText(p, 70, 310, Say(g, kHintAnswers));
  } else {
    game::BltSprite(p, 200, 180, Sprite::GameOver, media::kWaitKeyed);
    Style(p, 20, kBlue);
    media::DrawText(p, 50, 280, Say(g, kShiftLine));
  }
  DrawReviewLine(g, p, kGameOverReviewY);
}

void DrawNewRecord(game::Game& g, media::Platform& p) {
  const uint32_t now = p.Now();
  if (game::Elapsed(now, g.BlinkTick) > kBlinkPhase) {
    g.BlinkTick = game::AsTick(now);
    g.BlinkOn = g.BlinkOn == kClear ? kSet : kClear;
  }
  if (g.BlinkOn == kSet) game::BltSprite(p, 100, 5, Sprite::NewRecord, media::kWaitKeyed);
  Style(p, 28, kRed);
  media::DrawText(p, 320, 30, game::Str(g.Score));
}

void DrawGameClear(game::Game& g, media::Platform& p) {
  if (g.AskHint != kClear) {
    Style(p, 20, kBlue);
    media::DrawText(p, 50, 380, kHintQuestion);
    media::DrawText(p, 70, 410, Say(g, kHintAnswers));
    DrawReviewLine(g, p, kGameClearAskedReviewY);
    return;
  }
  if (g.ClearY < kClearRestY) g.ClearY = static_cast<int16_t>(g.ClearY + g.ClearStep);
  game::BlitClipped(g, p, Sprite::GameClear, media::WholeSprite(Sprite::GameClear), 150, g.ClearY,
                    media::kWaitKeyed);
  if (g.ClearY < kClearRestY) return;
  Style(p, 20, kBlue);
  media::DrawText(p, 50, 380, Say(g, kShiftLine));
  // HighScore keeps the old best until the next game starts.
  if (game::NewRecord(g)) DrawNewRecord(g, p);
  DrawReviewLine(g, p, kGameClearReviewY);
}

}  // namespace

void DrawTitle(lists::Play& play, media::Platform& p) {
  game::Game& g = play.game;
  MoveTitleLetters(g, p);
  if (g.TitleLetters[0].Y != kTitleRestY) return;
  DrawTitleQuestion(play, p);
  DrawListChoice(play, p);
  Style(p, 18, kCaptionBrown);
  media::DrawText(p, 140, 70, "四字熟語クイズ風シューティングゲーム");
  game::BltSprite(p, 400, 400, Sprite::Rogo, media::kWait);
}

void DrawEndOverlays(game::Game& g, media::Platform& p) {
  if (g.GameOverShown == kSet) DrawGameOver(g, p);
  if (g.ClearShown == kSet) DrawGameClear(g, p);
}

}  // namespace frame

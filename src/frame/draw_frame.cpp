#include "frame/draw_frame.h"

#include "frame/hud.h"
#include "frame/list_title.h"
#include "frame/review.h"
#include "frame/screens.h"
#include "game/blit.h"
#include "game/bullets.h"
#include "game/hazards.h"
#include "game/letters.h"
#include "input/dispatch.h"

namespace frame {

namespace {

using game::kClear;
using game::kSet;

// Slots a to k, in this order; later slots draw over earlier ones.
void GameBranch(game::Game& g, media::Platform& p) {
  DrawHud(g, p);
  game::UpdateBullets(g, p);
  if (g.Dying == kClear && g.ClearShown == kClear) {
    game::SpawnHazard(g, p);
    game::UpdateHazards(g, p);
  }
  if (g.ClearShown == kClear) game::UpdateLetters(g, p);
  if (g.Cannon.Active == kSet) DrawCannon(g, p);
  game::UpdateFragments(g, p);
  game::DrawBlasts(g, p);
  if (g.SavePrompt == kClear && g.Paused == kSet) DrawPauseLabel(p);
  DrawEndOverlays(g, p);
  if (g.SavePrompt == kSet) DrawSavePrompt(p, g.SaveFailed);
}

}  // namespace

void DrawFrame(game::Game& g, media::Platform& p) {
  // The review takes the whole frame; the end screen under it stands still.
  if (g.ReviewShown == kSet) {
    DrawReview(g, p);
  } else if (g.Offer.messagesShown) {
    DrawListMessages(g, p);
  } else {
    game::BltSprite(p, 0, 0, media::Sprite::Haikei, media::kWait);
    if (g.WordCount >= 1) DrawAnswerStack(g, p);
    if (g.TitleShown != kClear)
      DrawTitle(g, p);
    else
      GameBranch(g, p);
  }
  p.Flip();
  input::DispatchPending(g, p);
}

}  // namespace frame

#include "frame/play_frame.h"

#include "frame/hud.h"
#include "frame/list_title.h"
#include "frame/review.h"
#include "frame/screens.h"
#include "game/blit.h"
#include "game/bullets.h"
#include "game/hazards.h"
#include "game/letters.h"
#include "input/dispatch.h"
#include "input/held.h"

namespace frame {

namespace {

using game::kClear;
using game::kSet;

// Play, paused, dying and the end screens, in this order; later steps draw
// over earlier ones: the HUD lies under the moving things, and the pause
// label, the end overlays and the save question lie over everything.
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
  if (g.SavePrompt == kSet) DrawSavePrompt(g, p);
}

}  // namespace

void PlayFrame(lists::Play& play, media::Platform& p) {
  game::Game& g = play.game;
  input::DriveCannon(g);
  // The review takes the whole frame; the end screen under it stands still.
  if (g.ReviewShown == kSet) {
    DrawReview(play, p);
  } else if (play.offer.messagesShown) {
    DrawListMessages(play, p);
  } else {
    game::BltSprite(p, 0, 0, media::Sprite::Haikei, media::kWait);
    if (g.WordCount >= 1) DrawAnswerStack(g, p);
    if (g.TitleShown != kClear)
      DrawTitle(play, p);
    else
      GameBranch(g, p);
  }
  p.Flip();
  input::DispatchPending(play, p);
}

}  // namespace frame

/*
 * Mouse input drives play: the pointer's x places the cannon, the left button puts the first free
 * bullet in flight, the right button skips the round when the answer row is empty or throws its
 * caught letters away otherwise, and the middle button toggles pause. Clicks for play are gated by
 * Playing, the pause by MayPause, and an open review blocks both.
 */
#include "input/mouse.h"

#include <cmath>

#include "game/flow.h"
#include "game/idioms.h"
#include "game/round.h"

namespace input {

namespace {

using game::kClear;
using game::kSet;

bool Playing(const game::Game& g) {
  return g.Dying == 0 && g.ClearShown == 0 && g.TitleShown == 0 && g.Paused == 0;
}

bool MayPause(const game::Game& g) {
  return g.Dying == 0 && g.ClearShown == 0 && g.TitleShown == 0 && g.SavePrompt == 0;
}

}  // namespace

void MouseMove(game::Game& g, double pointerX) {
  // The end screen under the review stands still, its cannon too.
  if (g.Cannon.Active != kSet || g.ReviewShown == kSet) return;
  // A pointer at 600.4 floors to 600 and puts the cannon at 589; one at -0.2 floors to -1 and
  // gives 1.
  const double x = std::floor(pointerX);
  // Keep the cannon on screen; 0 and 590 themselves stay as they are.
  if (x < 0)
    g.Cannon.X = 1;
  else if (x > 590)
    g.Cannon.X = 589;
  else
    g.Cannon.X = static_cast<int16_t>(x);
}

void MouseDown(game::Game& g, media::Platform& p, int button) {
  if (g.ReviewShown == kSet) return;
  if (Playing(g)) {
    if (button == media::kButtonLeft) FireBullet(g);
    if (button == media::kButtonRight) {
      // SlotX still at the first slot means no letter has been caught into the row.
      if (g.SlotX == game::kFirstSlotX) {
        if (SkipRound(g, p)) return;
      } else {
        CancelRow(g);
      }
    }
  }
  if (MayPause(g) && button == media::kButtonMiddle) TogglePause(g);
}

void FireBullet(game::Game& g) {
  // Only the first idle bullet fires; with all 50 in flight the shot is lost.
  for (game::Actor& bullet : g.Bullets) {
    if (bullet.Active != 0) continue;
    bullet.Active = kSet;
    bullet.X = static_cast<int16_t>(g.Cannon.X + 20);
    bullet.Y = g.Cannon.Y;
    return;
  }
}

bool SkipRound(game::Game& g, media::Platform& p) {
  int active = 0;
  for (const game::Actor& letter : g.Letters)
    if (letter.Active == kSet) ++active;
  // A round can be skipped once at least three of its letters are used up.
  if (active > 9) return false;
  g.GoldBonus = kClear;
  // Skipping the last draw ends the game instead of dealing another round.
  if (game::AllDrawsPlayed(g)) {
    game::ClearGame(g, p);
    return true;
  }
  game::NewRound(g, p);
  return false;
}

void CancelRow(game::Game& g) {
  for (game::Actor& letter : g.Letters)
    if (letter.Caught == kSet) letter.Active = kClear;
  // A gold bonus goes with the row when letter 6 was among the caught ones.
  if (g.GoldBonus == kSet && g.Letters[6].Caught == kSet) g.GoldBonus = kClear;
  g.SlotX = game::kFirstSlotX;
  // The row's text for this word is emptied, so catching starts again at the first slot.
  g.Answers[g.WordCount].clear();
}

void TogglePause(game::Game& g) { g.Paused = g.Paused == kClear ? kSet : kClear; }

}  // namespace input

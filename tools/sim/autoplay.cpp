#include "autoplay.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "game/idioms.h"
#include "game/letters.h"
#include "game/round.h"
#include "media/utf8.h"
#include "input/held.h"
#include "save/grid_columns.h"
#include "lists/choices.h"

namespace sim {

namespace {

using game::Actor;
using game::Game;
using game::kSet;
using media::InputEvent;
using media::InputKind;

constexpr int kBulletStartY = game::kCannonY;  // a bullet leaves from the cannon
constexpr int kBulletStep = 20;

InputEvent Key(int code) { return {InputKind::KeyDown, code, 0.0}; }
InputEvent Click(int button) { return {InputKind::MouseDown, button, 0.0}; }
InputEvent Move(int x) { return {InputKind::MouseMove, 0, static_cast<double>(x)}; }
std::vector<InputEvent> Fire(int cx) { return {Move(cx), Click(media::kButtonLeft)}; }

bool Scrolling(const Actor& letter) { return letter.Active == kSet && letter.Caught == 0; }
bool Flying(const Actor& letter) { return letter.Active == kSet && letter.Caught == kSet && (letter.DX || letter.DY); }

bool AnyBulletInFlight(const Game& g) {
  for (const Actor& bullet : g.Bullets)
    if (bullet.Active == kSet) return true;
  return false;
}

// Would a hazard hit the cannon standing at `cx` in this frame? Stones and
// bombs move before they are tested, and a margin keeps clear of them.
bool SafeAt(const Game& g, int cx) {
  constexpr int kMargin = 6;
  const int yc = game::kCannonY;
  auto threatens = [&](const Actor& hazard, int height) {
    if (hazard.Active != kSet) return false;
    const int step = g.Paused ? 0 : hazard.DY;
    for (int y : {hazard.Y + step, hazard.Y + 2 * step}) {
      const bool inBand = y >= yc - (height - 5) && y <= yc + 105;
      if (inBand && hazard.X >= cx - 45 - kMargin && hazard.X <= cx + 45 + kMargin) return true;
    }
    return false;
  };
  for (int i = 0; i < game::kHazardCount; ++i)
    if (threatens(g.Stones[i], 30) || threatens(g.Bombs[i], 50)) return false;
  return true;
}

// The nearest cannon x from `from` where nothing will hit it.
std::optional<int> NearestSafe(const Game& g, int from) {
  for (int d = 0; d <= 600; d += 3)
    for (int cx : {from - d, from + d})
      if (cx >= 1 && cx <= 589 && SafeAt(g, cx)) return cx;
  return std::nullopt;
}

// A bullet already climbing under this hazard will meet it.
bool AlreadyTargeted(const Game& g, const Actor& hazard) {
  for (const Actor& bullet : g.Bullets)
    if (bullet.Active == kSet && bullet.X >= hazard.X - 10 && bullet.X <= hazard.X + 50 && bullet.Y > hazard.Y)
      return true;
  return false;
}

// Shoots a stone or bomb that is still high enough to be met safely: the
// bullet rises 20 a frame and the hazard falls at most 13, so it cannot
// slip past a bullet in its column.
std::vector<InputEvent> ShootHazard(const Game& g) {
  for (int i = 0; i < game::kHazardCount; ++i) {
    for (const Actor* hazard : {&g.Bombs[i], &g.Stones[i]}) {
      if (hazard->Active != kSet || hazard->Y > 220 || AlreadyTargeted(g, *hazard)) continue;
      const int cx = hazard->X;
      if (cx >= 1 && cx <= 589 && SafeAt(g, cx)) return Fire(cx);
    }
  }
  return {};
}

// Where a scrolling letter stands after `moves` moves, unless it wraps.
std::optional<int> XAfter(const Actor& letter, int moves) {
  const int x = letter.X + letter.DX * moves;
  for (int m = 1; m <= moves; ++m) {
    const int step = letter.X + letter.DX * m;
    if ((letter.DX > 0 && step > 640) || (letter.DX <= 0 && step < -50)) return std::nullopt;
  }
  return x;
}

// A bullet fired now is tested for the k-th time at y 369 - 20k, against
// letters that have moved k - 1 times.
bool BulletTouches(int xb, int k, const Actor& letter) {
  const auto x = XAfter(letter, k - 1);
  const int yb = kBulletStartY - kBulletStep * k;
  return x && xb >= *x - 10 && xb <= *x + 50 && yb >= letter.Y - 10 && yb <= letter.Y + 30;
}

// The first scrolling letter a bullet from cannon x `cx` fired now would hit.
int FirstLetterHit(const Game& g, int cx) {
  const int xb = cx + 20;
  for (int k = 1; kBulletStartY - kBulletStep * (k - 1) >= 0; ++k)
    for (int i = 0; i < game::kLetterCount; ++i)
      if (Scrolling(g.Letters[i]) && BulletTouches(xb, k, g.Letters[i])) return i;
  return -1;
}

// A cannon x that makes the bullet hit letter `target` and nothing before it.
std::optional<int> AimAt(const Game& g, int target) {
  const Actor& letter = g.Letters[target];
  const int firstK = letter.Y <= 5 ? 17 : 15;  // the bullet reaches the row
  for (int k = firstK; k <= firstK + 1; ++k) {
    const auto x = XAfter(letter, k - 1);
    if (!x) continue;
    for (int offset : {0, -10, 10, -20, 20}) {
      const int cx = *x + offset;
      if (cx < 1 || cx > 589 || !SafeAt(g, cx)) continue;
      if (FirstLetterHit(g, cx) == target) return cx;
    }
  }
  return std::nullopt;
}

// The letters already in the row or on their way to it.
std::string RowSoFar(const Game& g) {
  std::string row(game::RowBeingAssembled(g));
  for (int i = 0; i < game::kLetterCount; ++i)
    if (Flying(g.Letters[i])) row += g.LetterText[i];
  return row;
}

std::vector<InputEvent> OnTitle(const lists::Play& play) {
  const Game& g = play.game;
  if (lists::SavedGameMark(play) > 0) return {Key(g.AskHint ? media::kKeyY : media::kKeyN)};
  if (g.ModeChosen == 0) return {Key(media::kKeyY)};
  return {{InputKind::DblClick, 0, 0.0}};
}

bool ScrollingWith(const Game& g, std::string_view text) {
  for (int i = 0; i < game::kLetterCount; ++i)
    if (Scrolling(g.Letters[i]) && g.LetterText[i] == text) return true;
  return false;
}

// Every letter the idiom still needs after `placed` is scrolling somewhere.
bool CanFinish(const Game& g, const std::string& idiom, int placed) {
  for (int k = placed; k < 4; ++k)
    if (!ScrollingWith(g, media::CodePointAt(idiom, k))) return false;
  return true;
}

std::vector<InputEvent> PlayRound(const Game& g, const LetPass& letPass) {
  if (AnyBulletInFlight(g)) return {};  // one letter at a time keeps the row in order
  for (const Actor& letter : g.Letters)
    if (Flying(letter)) return {};
  const std::string row = RowSoFar(g);
  const int placed = static_cast<int>(media::CodePointCount(row));
  bool anyMatch = false, finishable = false;
  for (int16_t candidate : g.Candidates) {
    const std::string& idiom = g.Idiom[candidate];
    if (letPass.contains(idiom) || !idiom.starts_with(row)) continue;
    anyMatch = true;
    finishable = finishable || CanFinish(g, idiom, placed);
    const std::string_view next = media::CodePointAt(idiom, placed);
    for (int i = 0; i < game::kLetterCount; ++i) {
      if (!Scrolling(g.Letters[i]) || g.LetterText[i] != next) continue;
      if (const auto cx = AimAt(g, i)) return Fire(*cx);
    }
  }
  // The row went wrong, or spells only words let pass: throw it away.
  if (placed > 0 && !anyMatch) return {Click(media::kButtonRight)};
  if (finishable) return {};  // wait until a needed letter can be hit
  int scrolling = 0;
  for (const Actor& letter : g.Letters)
    if (Scrolling(letter)) ++scrolling;
  // No candidate can be finished: skip the round. That needs at most nine
  // letters left, so first use one up, then throw it away.
  if (placed == 0 && scrolling > 9) {
    for (int i = 0; i < game::kLetterCount; ++i)
      if (Scrolling(g.Letters[i]))
        if (const auto cx = AimAt(g, i)) return Fire(*cx);
    return {};
  }
  return {Click(media::kButtonRight)};
}

}  // namespace

std::vector<InputEvent> AutoplayStep(const lists::Play& play, const LetPass& letPass) {
  const Game& g = play.game;
  if (g.TitleShown == kSet) return OnTitle(play);
  if (g.Dying || g.ClearShown || g.GameOverShown || g.SavePrompt || g.Paused) return {};
  if (g.Cannon.Active != kSet) return {};
  std::vector<InputEvent> events = PlayRound(g, letPass);
  if (events.empty()) events = ShootHazard(g);
  // Wherever the cannon ends up this frame, nothing may fall on it.
  int cx = g.Cannon.X;
  for (const InputEvent& e : events)
    if (e.kind == InputKind::MouseMove) cx = static_cast<int>(e.x);
  if (!SafeAt(g, cx)) {
    const auto safe = NearestSafe(g, cx);
    events.clear();
    if (safe) events.push_back(Move(*safe));
  }
  return events;
}

namespace {

// What the keys or the pad's buttons stand in for.
struct Buttons {
  InputKind down, up;
  int left, right, fire, drop, yes, no, start;
  bool game::HeldControls::*heldLeft;
  bool game::HeldControls::*heldRight;
};

constexpr Buttons kKeys{InputKind::KeyDown,
                        InputKind::KeyUp,
                        media::kKeyLeft,
                        media::kKeyRight,
                        media::kKeyUp,
                        media::kKeyDown,
                        media::kKeyY,
                        media::kKeyN,
                        media::kKeyEnter,
                        &game::HeldControls::keyLeft,
                        &game::HeldControls::keyRight};
constexpr Buttons kPadButtons{InputKind::PadDown,
                              InputKind::PadUp,
                              media::kPadLeft,
                              media::kPadRight,
                              media::kPadA,
                              media::kPadB,
                              media::kPadA,
                              media::kPadB,
                              media::kPadA,
                              &game::HeldControls::padLeft,
                              &game::HeldControls::padRight};

// What the mouse player asks for in this frame.
struct Wish {
  std::optional<int> moveTo;
  bool fire = false, drop = false;
  std::vector<int> keys;
  bool doubleClick = false;
};

Wish WishOf(const std::vector<InputEvent>& events) {
  Wish wish;
  for (const InputEvent& e : events) {
    if (e.kind == InputKind::MouseMove) wish.moveTo = static_cast<int>(e.x);
    if (e.kind == InputKind::MouseDown) (e.code == media::kButtonLeft ? wish.fire : wish.drop) = true;
    if (e.kind == InputKind::KeyDown) wish.keys.push_back(e.code);
    if (e.kind == InputKind::DblClick) wish.doubleClick = true;
  }
  return wish;
}

class Presser {
 public:
  Presser(const Game& g, const Buttons& b) : held_(g.Held), b_(b) {}

  void Press(int code) {
    Down(code);
    Up(code);
  }
  void Down(int code) {
    events.push_back({b_.down, code, 0.0});
    Hold(code, true);
  }
  void Up(int code) {
    events.push_back({b_.up, code, 0.0});
    Hold(code, false);
  }
  bool Holding(int code) const { return held_.*(code == b_.left ? b_.heldLeft : b_.heldRight); }
  void Release() {
    for (int code : {b_.left, b_.right})
      if (Holding(code)) Up(code);
  }
  // Towards `x` without passing it: a step longer than the way left starts
  // the slow steps again.
  void DriveTo(int from, int x) {
    const int way = x - from;
    if (std::abs(way) <= 1) return Release();
    const int toward = way > 0 ? b_.right : b_.left, away = way > 0 ? b_.left : b_.right;
    if (Holding(away)) Up(away);
    if (!Holding(toward)) Down(toward);
    if (std::abs(input::HeldStep(held_)) <= std::abs(way)) return;
    Up(toward);
    if (std::abs(way) >= 2) Down(toward);
  }

  std::vector<InputEvent> events;

 private:
  void Hold(int code, bool down) {
    if (b_.down == InputKind::KeyDown)
      input::HoldKey(held_, code, down);
    else
      input::HoldPadButton(held_, code, down);
  }

  game::HeldControls held_;  // as the events so far leave it
  const Buttons& b_;
};

// Fires from where the cannon stands once that shot meets what the mouse's
// shot from `aim` would meet: the same letter, or a hazard near enough.
bool ShotFromHereWillDo(const Game& g, int aim) {
  const int target = FirstLetterHit(g, aim);
  if (target >= 0) return FirstLetterHit(g, g.Cannon.X) == target;
  return std::abs(g.Cannon.X - aim) <= 8;
}

std::vector<InputEvent> WithButtons(const lists::Play& play, const Buttons& b, const LetPass& letPass) {
  const Game& g = play.game;
  const Wish wish = WishOf(AutoplayStep(play, letPass));
  Presser presser(g, b);
  for (int key : wish.keys) presser.Press(key == media::kKeyY ? b.yes : key == media::kKeyN ? b.no : key);
  if (wish.doubleClick) presser.Press(b.start);
  if (wish.drop) presser.Press(b.drop);
  if (wish.fire && wish.moveTo && ShotFromHereWillDo(g, *wish.moveTo)) {
    presser.Release();
    presser.Press(b.fire);
  } else if (wish.moveTo) {
    presser.DriveTo(g.Cannon.X, *wish.moveTo);
  } else {
    presser.Release();
  }
  return presser.events;
}

}  // namespace

std::vector<InputEvent> AutoplayStep(const lists::Play& play, Controls controls, const LetPass& letPass) {
  switch (controls) {
    case Controls::Keyboard: return WithButtons(play, kKeys, letPass);
    case Controls::Pad: return WithButtons(play, kPadButtons, letPass);
    default: return AutoplayStep(play, letPass);
  }
}

}  // namespace sim

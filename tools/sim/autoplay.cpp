#include "autoplay.h"

#include <optional>
#include <string>

#include "game/idioms.h"
#include "game/round.h"
#include "game/text.h"

namespace sim {

namespace {

using game::Actor;
using game::Game;
using game::kSet;
using media::InputEvent;
using media::InputKind;

constexpr int kBulletStartY = 369;
constexpr int kBulletStep = 20;

InputEvent Key(int code) { return {InputKind::KeyDown, code, 0.0}; }
InputEvent Click(int button) { return {InputKind::MouseDown, button, 0.0}; }
InputEvent Move(int x) { return {InputKind::MouseMove, 0, static_cast<double>(x)}; }

bool Scrolling(const Actor& letter) { return letter.Active == kSet && letter.Caught == 0; }
bool Flying(const Actor& letter) { return letter.Active == kSet && letter.Caught == kSet && (letter.DX || letter.DY); }

bool AnyBulletInFlight(const Game& g) {
  for (const Actor& bullet : g.Bullets)
    if (bullet.Active == kSet) return true;
  return false;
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
      if (cx < 1 || cx > 589) continue;
      if (FirstLetterHit(g, cx) == target) return cx;
    }
  }
  return std::nullopt;
}

// The letters already in the row or on their way to it.
std::string RowSoFar(const Game& g) {
  std::string row = g.Answers[g.WordCount];
  for (int i = 0; i < game::kLetterCount; ++i)
    if (Flying(g.Letters[i])) row += g.LetterText[i];
  return row;
}

std::vector<InputEvent> OnTitle(const Game& g) {
  if (g.SaveGrid[0][0] > 0) return {Key(g.AskHint ? media::kKeyY : media::kKeyN)};
  if (g.ModeChosen == 0) return {Key(media::kKeyY)};
  return {{InputKind::DblClick, 0, 0.0}};
}

std::vector<InputEvent> PlayRound(const Game& g) {
  if (AnyBulletInFlight(g)) return {};
  for (const Actor& letter : g.Letters)
    if (Flying(letter)) return {};
  const std::string row = RowSoFar(g);
  const int placed = game::CharCount(row);
  bool anyMatch = false;
  for (int16_t candidate : g.Candidates) {
    const std::string& idiom = g.Idiom[candidate];
    if (!idiom.starts_with(row)) continue;
    anyMatch = true;
    const std::string_view next = game::CharAt(idiom, placed);
    for (int i = 0; i < game::kLetterCount; ++i) {
      if (!Scrolling(g.Letters[i]) || g.LetterText[i] != next) continue;
      if (const auto cx = AimAt(g, i)) return {Move(*cx), Click(media::kButtonLeft)};
    }
  }
  if (!anyMatch) return {Click(media::kButtonRight)};  // the row went wrong: throw it away
  int scrolling = 0;
  for (const Actor& letter : g.Letters)
    if (Scrolling(letter)) ++scrolling;
  // Nothing to aim at now; when no candidate can be finished, skip the round.
  bool finishable = false;
  for (int16_t candidate : g.Candidates) {
    const std::string& idiom = g.Idiom[candidate];
    if (!idiom.starts_with(row)) continue;
    bool all = true;
    for (int k = placed; k < 4 && all; ++k) {
      bool found = false;
      for (int i = 0; i < game::kLetterCount; ++i)
        if (Scrolling(g.Letters[i]) && g.LetterText[i] == game::CharAt(idiom, k)) found = true;
      all = found;
    }
    finishable = finishable || all;
  }
  if (finishable) return {};
  // A round can be skipped only when at most nine letters are left: use one
  // up first, then throw it away.
  if (placed == 0 && scrolling > 9) {
    for (int i = 0; i < game::kLetterCount; ++i)
      if (Scrolling(g.Letters[i]))
        if (const auto cx = AimAt(g, i)) return {Move(*cx), Click(media::kButtonLeft)};
    return {};
  }
  return {Click(media::kButtonRight)};
}

}  // namespace

std::vector<InputEvent> AutoplayStep(const Game& g) {
  if (g.TitleShown == kSet) return OnTitle(g);
  if (g.Dying || g.ClearShown || g.GameOverShown || g.SavePrompt || g.Paused) return {};
  if (g.Cannon.Active != kSet) return {};
  return PlayRound(g);
}

}  // namespace sim

#include "input/held.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/platform.h"

namespace input {

namespace {

using game::HeldControls;

// A held key or D-pad starts at 2 pixels a frame, fine enough to aim at one
// 50-pixel block, and gains a pixel every other frame up to 12 (a third of
// a second at 16 ms a frame): the 590 pixels are crossed in about a second.
constexpr int kSlowest = 2, kFastest = 12;
constexpr int kFramesToFullSpeed = 2 * (kFastest - kSlowest);
constexpr int kStickFullOut = 32767;
// The cannon's left edge stays on screen.
constexpr int kLeftmost = 0, kRightmost = 590;

int Direction(const HeldControls& held) {
  return int(held.keyRight || held.padRight) - int(held.keyLeft || held.padLeft);
}

// A turn or a stop starts the slow steps again.
template <typename Change>
void ChangeDirection(HeldControls& held, Change change) {
  const int before = Direction(held);
  change();
  if (Direction(held) != before) held.frames = 0;
}

// The stick's deflection beyond the dead zone sets the speed, 1 to 12.
int StickStep(int value) {
  const int out = std::min(std::abs(value), kStickFullOut);
  if (out <= kStickDeadZone) return 0;
  const int speed = 1 + (out - kStickDeadZone) * (kFastest - 1) / (kStickFullOut - kStickDeadZone);
  return value < 0 ? -speed : speed;
}

}  // namespace

int HeldStep(const HeldControls& held) {
  const int direction = Direction(held);
  if (direction == 0) return StickStep(held.stickX);
  return direction * std::min(kFastest, kSlowest + held.frames / 2);
}

void HoldKey(HeldControls& held, int keyCode, bool down) {
  if (keyCode == media::kKeyLeft) ChangeDirection(held, [&] { held.keyLeft = down; });
  if (keyCode == media::kKeyRight) ChangeDirection(held, [&] { held.keyRight = down; });
}

void HoldPadButton(HeldControls& held, int button, bool down) {
  if (button == media::kPadLeft) ChangeDirection(held, [&] { held.padLeft = down; });
  if (button == media::kPadRight) ChangeDirection(held, [&] { held.padRight = down; });
}

void HoldPadAxis(HeldControls& held, int axis, double value) {
  if (axis != media::kPadLeftX) return;
  if (std::isnan(value)) value = 0.0;
  held.stickX = static_cast<int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
}

void ReleasePad(HeldControls& held) {
  ChangeDirection(held, [&] { held.padLeft = held.padRight = false; });
  held.stickX = 0;
}

void ReleaseAll(HeldControls& held) { held = {}; }

bool StickDeflected(double value) { return std::abs(value) > kStickDeadZone; }

void DriveCannon(game::Game& g) {
  const int step = HeldStep(g.Held);
  if (step == 0) return;
  // The end screen under the review stands still, its cannon too.
  if (g.Cannon.Active != game::kSet || g.ReviewShown == game::kSet) return;
  if (Direction(g.Held) != 0 && g.Held.frames < kFramesToFullSpeed) ++g.Held.frames;
  g.Cannon.X = static_cast<int16_t>(std::clamp(g.Cannon.X + step, kLeftmost, kRightmost));
}

}  // namespace input

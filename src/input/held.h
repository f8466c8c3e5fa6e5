// The cannon driven by what the arrow keys, the D-pad and the left stick
// hold: their events note what is held, and once a frame the cannon moves
// by it. Nothing held, nothing moves, so the mouse alone plays as before.
#pragma once

#include "game/state.h"

namespace input {

// A stick nearer its middle than this counts as let go.
inline constexpr int kStickDeadZone = 8000;

// Left and Right as they go down and up; other keys are not held here.
void HoldKey(game::HeldControls& held, int keyCode, bool down);
// The D-pad's left and right; other buttons are not held here.
void HoldPadButton(game::HeldControls& held, int button, bool down);
// The left stick's x; other axes are not held here.
void HoldPadAxis(game::HeldControls& held, int axis, double value);
void ReleasePad(game::HeldControls& held);
void ReleaseAll(game::HeldControls& held);

// Whether a stick at `value` is out of its dead zone.
bool StickDeflected(double value);

// The step in pixels, signed, that what is held gives the cannon this frame.
int HeldStep(const game::HeldControls& held);

// Once a frame: moves the cannon while a direction is held and the cannon
// can be moved, as the mouse could move it.
void DriveCannon(game::Game& g);

}  // namespace input

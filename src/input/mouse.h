// The mouse: the pointer moves the cannon, the left button fires, the right
// button throws the row away or skips the round, the middle button pauses.
// The wheel scrolls a page (page/page.h).
#pragma once

#include "game/state.h"
#include "lists/play.h"
#include "media/platform.h"

namespace input {

void MouseMove(game::Game& g, double pointerX);
void MouseDown(game::Game& g, media::Platform& p, int button);

void FireBullet(game::Game& g);
// Returns true when the skip ended the game (the last round was skipped).
bool SkipRound(game::Game& g, media::Platform& p);
void CancelRow(game::Game& g);
void TogglePause(game::Game& g);

}  // namespace input

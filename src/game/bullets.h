#pragma once

#include "game/state.h"
#include "media/platform.h"

namespace game {

// Draws, moves and hit-tests every bullet: a bullet catches every scrolling
// letter and destroys every stone and bomb it touches in this frame.
void UpdateBullets(Game& g, media::Platform& p);

// Every 1000 points from the last mark restore one point of energy.
void EnergyRule(Game& g);

}  // namespace game

// Stones and bombs dropped by the letters, the cannon's destruction and its
// debris, and the blast marks where hazards were shot.
#pragma once

#include "game/state.h"
#include "media/platform.h"

namespace game {

// Milliseconds between spawn attempts at this score; 0: no hazards yet.
uint32_t HazardInterval(int32_t score);

void SpawnHazard(Game& g, media::Platform& p);
void UpdateHazards(Game& g, media::Platform& p);
void SpawnDebris(Game& g);
void DestroyCannon(Game& g, media::Platform& p);
void UpdateFragments(Game& g, media::Platform& p);
void DrawBlasts(Game& g, media::Platform& p);

}  // namespace game

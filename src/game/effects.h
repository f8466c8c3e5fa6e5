// The ten sound effects by index, and the pan of an effect caused by an
// object at x: its distance from the middle of the screen.
#pragma once

#include <array>
#include <cstdint>

#include "media/data_files.h"

namespace game {

enum Effect : int {
  kExplosion = 0,    // a stone or bomb shot, a stone hits the cannon
  kChime = 1,        // a correct answer row
  kBuzzer = 2,       // a wrong answer row
  kBonusSound = 3,   // a bonus round begins
  kGameOverTune = 4, // the cannon's debris left the screen
  kFanfare = 5,      // game clear with a new record
  kBombWhine = 6,    // a bomb falls
  kClearTune = 7,    // game clear without a record
  kCannonBlast = 8,  // the cannon is destroyed
  kLaser = 9,        // a bullet catches a letter
};
inline constexpr int kEffectCount = 10;
static_assert(media::kEffectFiles.size() == kEffectCount);

inline constexpr int32_t kCentre = 0;
inline constexpr int32_t PanAt(int32_t x) { return (x - 320) * 10; }

}  // namespace game

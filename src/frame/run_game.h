// Start-up and the paced main loop; they end through media/program_end.h.
#pragma once

#include <cstdint>
#include <string>

#include "lists/play.h"
#include "media/platform.h"

namespace frame {

inline constexpr uint32_t kFramePace = 16;          // ms from one frame's start to the next
inline constexpr uint32_t kMusicCheckInterval = 1000;  // ms between music status checks

// What the main loop keeps between its passes.
struct Loop {
  uint32_t FrameStart = 0;
};

// Runs the start-up steps in the game's order; throws media::PlatformError.
void StartUp(lists::Play& play, media::Platform& p, Loop& loop);

// One pass of the main loop: wait for the frame's time while dispatching
// events, the music check, then one frame. Stops early once the program ended.
void LoopPass(lists::Play& play, media::Platform& p, Loop& loop);

// The whole program: start-up, the loop until the program ends, the error
// paths. Returns the exit status.
int RunGame(lists::Play& play, media::Platform& p);

}  // namespace frame

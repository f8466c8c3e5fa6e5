// The title screen and the game-over and game-clear overlays.
#pragma once

#include "game/state.h"
#include "lists/play.h"
#include "media/platform.h"

namespace frame {

inline constexpr int16_t kTitleRestY = 100;
inline constexpr int16_t kClearRestY = 200;
inline constexpr uint32_t kBlinkPhase = 300;

void DrawTitle(lists::Play& play, media::Platform& p);
void DrawEndOverlays(game::Game& g, media::Platform& p);

}  // namespace frame

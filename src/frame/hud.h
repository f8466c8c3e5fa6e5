// What the player reads during a game: the answer stack, the heads-up
// display, the cannon with its energy gauge, the pause label and the save
// question. These only draw; none changes the game.
#pragma once

#include <string>

#include "game/state.h"
#include "media/platform.h"

namespace frame {

void DrawAnswerStack(game::Game& g, media::Platform& p);
void DrawHud(const game::Game& g, media::Platform& p);
void DrawCannon(const game::Game& g, media::Platform& p);
void DrawPauseLabel(media::Platform& p);
// After a save that failed, one more line says that the game was not saved.
void DrawSavePrompt(const game::Game& g, media::Platform& p);

// Str(n) right-aligned in 7 characters for 0..999999; empty from 1000000.
std::string PadNumber(int32_t n);

}  // namespace frame

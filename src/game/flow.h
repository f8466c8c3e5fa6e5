// Starting a game and clearing it.
#pragma once

#include "game/ending.h"
#include "game/state.h"
#include "media/platform.h"

namespace game {

// A new game; the caller has set HintMode and cleared AskHint.
void StartGame(Game& g, media::Platform& p);

// All 204 draws are played: the game-clear screen, the record check, and
// the saved game discarded in the file.
void ClearGame(Game& g, media::Platform& p);

// The score beats the best score, and the game in play may keep one.
bool NewRecord(const Game& g);

// Tells the layer above, if any, that the game ended; it keeps the end on disk.
void ReportEnd(Game& g, media::Platform& p, const EndReport& report);

}  // namespace game

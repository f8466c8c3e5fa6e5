// Where a game of a list or a practice parts from the built-in game: the
// files it keeps (a list's own, never record2.dat, kiroku.txt or
// study.txt of the built-in game), and a practice's score, which never
// enters a best score. With the built-in game in play each of these does
// exactly what the built-in game always did.
#pragma once

#include "game/state.h"
#include "media/platform.h"
#include "save/save_grid.h"
#include "save/study.h"

namespace lists {

// The game-clear's score beats the best score, and may: not in a practice.
bool NewRecord(const game::Game& g);

// A game clear: the built-in grid with its saved game cancelled and its
// record; a list's best score with its saved game cancelled; a practice's
// saved game cancelled.
void KeepClearedGame(game::Game& g, media::Platform& p, bool record);

// The game's draws into the study record of the words in play: the
// built-in study.txt (also for its practice), or the list's.
void RecordStudy(game::Game& g, media::Platform& p, save::GameEnd end);

// Y on the save question: the game of the choice in play saved, or why not.
save::SaveOutcome SaveGame(game::Game& g, media::Platform& p);

// Y on the title: the saved game of the chosen comes back.
void ResumeGame(game::Game& g, media::Platform& p);

}  // namespace lists

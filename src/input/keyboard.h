// The keys and the double click: the title questions, starting a game,
// pause, the save question, quitting, restarting and the music switch; and
// on the end screens the review of the game and its own keys.
#pragma once

#include "game/state.h"
#include "lists/play.h"
#include "media/platform.h"

namespace input {

void KeyDown(lists::Play& play, media::Platform& p, int keyCode);
// The system repeats a held key: as KeyDown, but a shot or a throw comes
// once a press.
void KeyRepeat(lists::Play& play, media::Platform& p, int keyCode);
void DblClick(lists::Play& play, media::Platform& p);

// Whether Esc now asks the save question: a game with solved words is
// under way, and leaving it without an answer would lose them.
bool AsksToSave(const game::Game& g);

// Closes the song, restores the desktop and ends the program at once,
// writing no file.
void QuitWithoutSaving(media::Platform& p);

// The window is being closed: what Esc does on the screen shown, so that
// during play a solved word brings the save question rather than the end.
void CloseWindow(lists::Play& play, media::Platform& p);

// The window lost the keyboard: play pauses where Space would pause it, and
// stays paused until the player resumes.
void PauseWhileAway(game::Game& g);

}  // namespace input

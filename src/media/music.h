// The music operations, each a fixed sequence of text commands to the one
// song open under the alias "song". Failed commands are ignored: a missing
// tune leaves the game running without music.
#pragma once

#include <string>

#include "media/platform.h"

namespace media {

// Closes the open song, opens `path` and plays it. The callers play only
// while the music is on.
void PlayMusic(Platform& p, const std::string& path);
// Restarts the song from its start if it has ended.
void KeepMusicLooping(Platform& p);
void StopMusic(Platform& p);
void ReplayMusic(Platform& p);
void CloseMusic(Platform& p);

}  // namespace media

/*
 * Runs each music operation as fixed text commands to the alias "song" through
 * Platform::SendMusic, ignoring every result except the status query's.
 */
#include "media/music.h"

namespace media {

// Stopping and closing first frees the alias "song" for the file opened next.
void PlayMusic(Platform& p, const std::string& path) {
  p.SendMusic("stop song", nullptr);
  p.SendMusic("close song", nullptr);
  p.SendMusic("open \"" + path + "\" alias song", nullptr);
  p.SendMusic("play song", nullptr);
}

void KeepMusicLooping(Platform& p) {
  std::string answer;
  // A failed query leaves the song alone; any reply not starting with "playing", such as
  // "stopped", seeks back to 0 and plays again.
  if (p.SendMusic("status song mode", &answer) != 0) return;
  if (answer.compare(0, 7, "playing") != 0) ReplayMusic(p);
}

void StopMusic(Platform& p) { p.SendMusic("stop song", nullptr); }

void ReplayMusic(Platform& p) {
  p.SendMusic("seek song to 0", nullptr);
  p.SendMusic("play song", nullptr);
}

void CloseMusic(Platform& p) {
  p.SendMusic("stop song", nullptr);
  p.SendMusic("close song", nullptr);
}

}  // namespace media

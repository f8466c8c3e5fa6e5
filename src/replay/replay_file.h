// Replaying a recording file from start to end: opening it, refusing what
// this game cannot replay, running the game on it and saying how it went.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "lists/play.h"
#include "media/platform.h"
#include "replay/format.h"
#include "replay/replaying_platform.h"

namespace replay {

// What this copy of the game is, against which a recording is checked.
struct ThisGame {
  std::string version;
  Material material;
  bool anyVersion = false;  // replay a recording of another version all the same
};

struct Recording {
  explicit Recording(const std::string& path) : file(path, std::ios::binary), reader(file) {}
  std::ifstream file;
  Reader reader;
  Header header;
};

// Exit statuses of a replay.
inline constexpr int kReplayIdentical = 0;
inline constexpr int kReplayDiffers = 1;  // or damaged
inline constexpr int kReplayRefused = 2;  // or a command line that cannot be used

struct Opened {
  std::unique_ptr<Recording> recording;  // empty: `message` says why, `status` is the exit status
  std::string message;                   // with a recording: a note worth showing (another version)
  int status = kReplayIdentical;
};

// Opens `path` and reads its header: a recording of another format, game
// version or idiom material is refused, a damaged header reported.
Opened OpenRecording(const std::string& path, const ThisGame& self);

// Plays the recording's game on `under` to its end, the damage or the first
// difference. The game's own failures take its error path, as they did when
// it was recorded.
Verdict Replay(Reader& reader, const Header& header, lists::Play& play, media::Platform& under, Pace pace);

// The lines to show: "identical: N frames, score S", or where it went wrong
// with the recorded and the replayed state in words.
std::string Report(const Verdict& verdict);
int ExitStatus(const Verdict& verdict);

// All of the above for a program's --replay: refusals and notes go to `err`
// after "PROGRAM: ", the report to `out`. `makeUnder` makes the platform to
// play on once the recording is found usable; it returns nothing when it
// cannot (and has said why). Returns the exit status.
int ReplayFile(const std::string& path, const ThisGame& self, Pace pace,
               const std::function<std::unique_ptr<media::Platform>()>& makeUnder, std::ostream& out, std::ostream& err,
               const std::string& program);

}  // namespace replay

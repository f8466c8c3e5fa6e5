// For measuring the real game from outside without changing it: when the
// environment names a file in YOJISHOT_TIMING_LOG, the SDL back end writes a
// line there for every frame it shows and every music command it carries
// out, each stamped with the wall clock (nanoseconds since 1970, comparable
// with `date +%s%N`):
//   frame NS MIXED                 MIXED: sample frames the sound device had
//                                  taken by then (its position in the output)
//   music NS MICROS MIXED COMMAND  NS: when the command was given; MICROS:
//                                  how long it took
//   step NAME NS MICROS CPU        a start-up step of the back end (display,
//                                  sound, sprites, fonts, effects) ended at
//                                  NS after MICROS, of which the main thread
//                                  ran CPU microseconds
// scripts/measure-smoothness reads it. Unset, nothing is written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "media/sdl_music.h"

namespace media {

class TimingLog {
 public:
  // Opens the file the environment names, if any; the sound device's
  // position comes from `music`.
  explicit TimingLog(const SdlMusic& music);
  ~TimingLog();
  TimingLog(const TimingLog&) = delete;
  TimingLog& operator=(const TimingLog&) = delete;

  bool On() const { return file_ != nullptr; }
  static int64_t WallNs();
  static int64_t ThreadCpuNs();
  void Frame();
  void Music(int64_t startNs, std::string_view command);
  void Step(const char* name, int64_t startNs, int64_t startCpuNs);

  // Stamps a frame when it goes out of scope: the first line of a flip,
  // whichever way the flip returns.
  struct FrameStamp {
    TimingLog& log;
    ~FrameStamp() { log.Frame(); }
  };
  // Times a start-up step from its first line to its end.
  struct StepStamp {
    TimingLog& log;
    const char* name;
    int64_t startNs = WallNs();
    int64_t startCpuNs = ThreadCpuNs();
    ~StepStamp() { log.Step(name, startNs, startCpuNs); }
  };

 private:
  const SdlMusic& music_;
  std::FILE* file_ = nullptr;
};

}  // namespace media

/*
 * Writes the timing lines to the file named by YOJISHOT_TIMING_LOG, opened once at construction;
 * with no file, each method returns without writing. Frame and Music add the sound device's mixed
 * frame count from the SdlMusic given at construction, which must outlive the log.
 */
#include "media/timing_log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "media/warn.h"

namespace media {

TimingLog::TimingLog(const SdlMusic& music) : music_(music) {
  const char* path = std::getenv("YOJISHOT_TIMING_LOG");
  if (!path || !*path) return;
  file_ = std::fopen(path, "w");
  // A file that cannot be opened only warns, and the game runs on without a log.
  if (!file_) {
    Warn(std::string("no timing log: cannot write ") + path + ": " + std::strerror(errno));
    return;
  }
  // A line at a time, so a game that is killed leaves a whole log.
  std::setvbuf(file_, nullptr, _IOLBF, 1 << 12);
}

TimingLog::~TimingLog() {
  if (file_) std::fclose(file_);
}

int64_t TimingLog::WallNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // tv_sec is widened first so the multiplication cannot overflow where time_t or long is 32 bits.
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

int64_t TimingLog::ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

void TimingLog::Frame() {
  if (file_) std::fprintf(file_, "frame %lld %llu\n", static_cast<long long>(WallNs()),
                          static_cast<unsigned long long>(music_.MixedFrames()));
}

void TimingLog::Music(int64_t startNs, std::string_view command) {
  if (!file_) return;
  // Nanoseconds become whole microseconds, truncated: 2,345,678 ns gives 2345.
  const long long micros = (WallNs() - startNs) / 1000;
  // %.*s takes the size, since a string_view need not end in a null.
  std::fprintf(file_, "music %lld %lld %llu %.*s\n", static_cast<long long>(startNs), micros,
               static_cast<unsigned long long>(music_.MixedFrames()), static_cast<int>(command.size()), command.data());
}

}  // namespace media

namespace media {

void TimingLog::Step(const char* name, int64_t startNs, int64_t startCpuNs) {
  if (!file_) return;
  const int64_t now = WallNs();
  std::fprintf(file_, "step %s %lld %lld %lld\n", name, static_cast<long long>(now),
               static_cast<long long>((now - startNs) / 1000),
               static_cast<long long>((ThreadCpuNs() - startCpuNs) / 1000));
}

}  // namespace media

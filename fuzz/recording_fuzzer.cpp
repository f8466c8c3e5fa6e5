// libFuzzer target: arbitrary bytes as a recorded game, replayed as far as
// they go; a crash, a replay without a verdict or one that writes a file is
// a finding. Built and run by scripts/fuzz, with the kept recordings of
// tests/fixtures/recordings/ as its first inputs.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "recording_harness.h"

namespace {

std::string AppDir() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "yojishot-fuzz-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern + "/";
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = sim::ExerciseRecording(data, size, AppDir());
  if (problem.empty()) return 0;
  std::fprintf(stderr, "yojishot fuzz: %s\n", problem.c_str());
  std::abort();
}

// libFuzzer target: arbitrary bytes as the saved game and its letters file;
// a crash, or a saved game the game wrote and then refuses, is a finding.
// Built and run by scripts/fuzz.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "save_files_harness.h"

namespace {

// In memory where the system has a folder for it: every input saves the
// game, and syncing a real disk each time would slow the fuzzer tenfold.
std::string AppDir() {
  static const std::string dir = [] {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "yojishot-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern + "/";
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = sim::ExerciseSaveFiles(data, size, AppDir());
  if (problem.empty()) return 0;
  std::fprintf(stderr, "yojishot fuzz: %s\n", problem.c_str());
  std::abort();
}

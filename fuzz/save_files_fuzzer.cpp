// libFuzzer target: arbitrary bytes as the saved game and its letters file.
// Built and run by scripts/fuzz.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "save_files_harness.h"

namespace {

std::string AppDir() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "yojishot-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern + "/";
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sim::ExerciseSaveFiles(data, size, AppDir());
  return 0;
}

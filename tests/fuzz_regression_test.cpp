// Replays every input kept from fuzzing the save files (tests/fixtures/fuzz):
// each once crashed the game or is a seed worth keeping; none may now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "save_files_harness.h"
#include "test_support.h"

namespace {

TEST(SaveFilesFuzzRegression, EveryKeptInputRunsCleanly) {
  const std::filesystem::path dir = std::string(YOJISHOT_SOURCE_DIR) + "/tests/fixtures/fuzz";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    testing_support::TempDir app;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(sim::ExerciseSaveFiles(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), app.path), "");
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace

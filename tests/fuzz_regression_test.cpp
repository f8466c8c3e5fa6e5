// Replays every input kept from fuzzing (tests/fixtures/fuzz for the save
// files, tests/fixtures/fuzz-recordings for recorded games, whose kept games
// in tests/fixtures/recordings serve too): each once crashed the game or is
// a seed worth keeping; none may now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "recording_harness.h"
#include "save_files_harness.h"
#include "test_support.h"

namespace {

using Harness = std::string (*)(const uint8_t*, size_t, const std::string&);

// Every file of the fixture folder through the harness, each in a fresh folder.
int RunEveryInput(const std::string& folder, Harness harness) {
  const std::filesystem::path dir = testing_support::FixtureDir() + folder;
  int ran = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    testing_support::TempDir app;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(harness(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), app.path), "");
    ++ran;
  }
  return ran;
}

TEST(SaveFilesFuzzRegression, EveryKeptInputRunsCleanly) {
  EXPECT_GT(RunEveryInput("fuzz", sim::ExerciseSaveFiles), 0);
}

TEST(RecordingFuzzRegression, EveryKeptInputRunsCleanly) {
  EXPECT_GT(RunEveryInput("fuzz-recordings", sim::ExerciseRecording), 0);
  EXPECT_GT(RunEveryInput("recordings", sim::ExerciseRecording), 0);
}

}  // namespace

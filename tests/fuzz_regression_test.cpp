// Replays every input kept from fuzzing (tests/fixtures/fuzz for the save
// files, tests/fixtures/fuzz-recordings for recorded games, whose kept games
// in tests/fixtures/recordings serve too, tests/fixtures/fuzz_word_list for
// word lists): each once crashed the game or broke a promise, or is a seed
// worth keeping; none may now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "recording_harness.h"
#include "save_files_harness.h"
#include "test_support.h"
#include "word_list_harness.h"

// Fontconfig keeps two blocks of its own for good once it has found the
// game's face (FcFini would free them); the leak check of the sanitized
// build leaves them out and still reports the game's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Every file of the fixture folder through `exercise`; how many there were.
int RunEveryInput(const std::string& folder, const std::function<std::string(const uint8_t*, size_t)>& exercise) {
  const std::filesystem::path dir = testing_support::FixtureDir() + folder;
  int ran = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(exercise(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "");
    ++ran;
  }
  return ran;
}

// The same through a harness that plays the game, each input in a fresh folder.
int RunEveryInputInAFreshFolder(const std::string& folder,
                                std::string (*harness)(const uint8_t*, size_t, const std::string&)) {
  return RunEveryInput(folder, [harness](const uint8_t* data, size_t size) {
    testing_support::TempDir app;
    return harness(data, size, app.path);
  });
}

TEST(SaveFilesFuzzRegression, EveryKeptInputRunsCleanly) {
  EXPECT_GT(RunEveryInputInAFreshFolder("fuzz", sim::ExerciseSaveFiles), 0);
}

TEST(RecordingFuzzRegression, EveryKeptInputRunsCleanly) {
  EXPECT_GT(RunEveryInputInAFreshFolder("fuzz-recordings", sim::ExerciseRecording), 0);
  EXPECT_GT(RunEveryInputInAFreshFolder("recordings", sim::ExerciseRecording), 0);
}

TEST(WordListFuzzRegression, EveryKeptInputKeepsTheReadersPromises) {
  const lists::TextMetrics face = sim::FaceForExercise();
  EXPECT_GT(RunEveryInput("fuzz_word_list",
                          [&face](const uint8_t* data, size_t size) { return sim::ExerciseWordList(data, size, face); }),
            0);
}

}  // namespace

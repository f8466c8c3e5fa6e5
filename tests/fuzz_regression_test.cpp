// Replays every input kept from fuzzing (tests/fixtures/fuzz for the save
// files, tests/fixtures/fuzz_word_list for word lists): each once crashed
// the game or broke a promise, or is a seed worth keeping; none may now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "save_files_harness.h"
#include "test_support.h"
#include "word_list_harness.h"

// Fontconfig keeps two blocks of its own for good once it has found the
// game's face (FcFini would free them); the leak check of the sanitized
// build leaves them out and still reports the game's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Every file of a fixture folder: its name and its bytes.
std::vector<std::pair<std::string, std::string>> KeptInputs(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(YOJISHOT_SOURCE_DIR) + "/tests/fixtures/" + folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back(entry.path().filename().string(), std::string{std::istreambuf_iterator<char>(in), {}});
  }
  return inputs;
}

const uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

TEST(SaveFilesFuzzRegression, EveryKeptInputRunsCleanly) {
  const auto inputs = KeptInputs("fuzz");
  EXPECT_FALSE(inputs.empty());
  for (const auto& [name, bytes] : inputs) {
    testing_support::TempDir app;
    SCOPED_TRACE(name);
    EXPECT_EQ(sim::ExerciseSaveFiles(Data(bytes), bytes.size(), app.path), "");
  }
}

TEST(WordListFuzzRegression, EveryKeptInputKeepsTheReadersPromises) {
  const auto inputs = KeptInputs("fuzz_word_list");
  EXPECT_FALSE(inputs.empty());
  const lists::TextMetrics face = sim::FaceForExercise();
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(sim::ExerciseWordList(Data(bytes), bytes.size(), face), "");
  }
}

}  // namespace

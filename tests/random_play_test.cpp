// Long random play with the invariants checked after every frame. The size
// fits the test run; YOJISHOT_RANDOM_FRAMES asks for more (scripts/random-play
// runs it under AddressSanitizer and UBSan).
#include <gtest/gtest.h>

#include <cstdlib>

#include "random_play.h"
#include "test_support.h"

namespace {

long FramesPerSeed() {
  const char* env = std::getenv("YOJISHOT_RANDOM_FRAMES");
  return env ? std::atol(env) : 100000;
}

class RandomPlay : public testing::TestWithParam<uint64_t> {};

TEST_P(RandomPlay, KeepsEveryInvariant) {
  testing_support::TempDir app;
  const sim::RandomPlayResult result = sim::RandomPlay(GetParam(), FramesPerSeed(), app.path);
  ASSERT_TRUE(result.problems.empty()) << result.problems.front();
  EXPECT_EQ(result.frames, FramesPerSeed());
  RecordProperty("runs", result.runs);
  RecordProperty("games", result.gamesStarted);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, testing::Range<uint64_t>(1, 11));

// Over the seeds together the random player reaches every screen it should.
TEST(RandomPlayCoverage, ReachesPlayGameOverAndSaving) {
  testing_support::TempDir app;
  int started = 0, over = 0, saved = 0, runs = 0;
  for (uint64_t seed = 100; seed < 104; ++seed) {
    const sim::RandomPlayResult result = sim::RandomPlay(seed, 30000, app.path);
    ASSERT_TRUE(result.problems.empty()) << result.problems.front();
    started += result.gamesStarted;
    over += result.gamesOver;
    saved += result.gamesSaved;
    runs += result.runs;
  }
  EXPECT_GT(started, 0) << "no game was played";
  EXPECT_GT(over, 0) << "no game reached its game over";
  EXPECT_GT(saved, 0) << "no game was saved on the way out";
  EXPECT_GT(runs, 1) << "random keys should end and restart the program";
}

}  // namespace

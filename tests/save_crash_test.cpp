// Crash safety of the saved files. The sim, in a process of its own, saves a
// game over an older saved game (and clears a game over it) and is stopped
// dead: after every single step it takes on the disk, in turn (`writes
// crash-after N`), also during the next start's recovery, and by real kills
// (SIGKILL, TerminateProcess) at random instants of a save slowed down on
// purpose. Each time the
// next start must find the old pair or the new pair whole, never a mixture,
// and offer a saved game that resumes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "child_process.h"
#include "input/keyboard.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::ReadBytes;
using testing_support::SavedCell;
using testing_support::TempDir;

constexpr int kStoppedDead = 137;  // the sim's status after `writes crash-after`, and a kill's

// The sim started on a script in a folder of its own.
class SimProcess : public testing_support::ChildProcess {
 public:
  SimProcess(const std::string& script, const std::string& appDir)
      : ChildProcess("yojishot-sim", {"--app-dir", appDir}, script) {}
};

int RunSim(const std::string& script, const std::string& appDir) {
  SimProcess sim(script, appDir);
  while (!sim.ReadLine().empty()) {
  }
  return sim.Wait();
}

struct Pair {
  std::string record, letters;
  bool operator==(const Pair&) const = default;
};

Pair PairIn(const std::string& appDir) {
  return {ReadBytes(appDir + "data/record2.dat"), ReadBytes(appDir + "data/kiroku.txt")};
}

bool TempsIn(const std::string& appDir) {
  return fs::exists(appDir + "data/record2.dat.new") || fs::exists(appDir + "data/kiroku.txt.new");
}

const std::string kOldGame = "seed 3\nstart\nkey Y\ndblclick\nautoplay 1000\nkey Esc\nkey Y\n";
// Resumes the old game and plays on, so that both files change.
const std::string kPlayOn = "seed 4\nstart\nkey Y\nautoplay 700\n";
const std::string kSave = "key Esc\nkey Y\n";
std::string ClearTheGame() {
  std::string script = "set CycleCount 2\nset DrawCount 102\n";
  for (int i = 0; i < 12; ++i) script += "set Letters(" + std::to_string(i) + ").Active 0\n";
  return script;
}
const std::string kClear = "frame 1\n";

// What the next start finds, checked in this process: no temporary file,
// and either pair whole.
struct NextStart {
  Pair found;
  bool offered = false;
  bool resumed = false;
  bool tempsLeft = false;
};

NextStart StartAgain(const std::string& appDir) {
  HeadlessGame h;
  fs::copy(appDir + "data", h.dir.path + "data");
  testing::internal::CaptureStderr();
  h.Start();
  testing::internal::GetCapturedStderr();
  NextStart next{PairIn(h.dir.path), h.g.SaveGrid[save::kScoreRow][save::kScoresColumn] > 0, false, TempsIn(h.dir.path)};
  if (next.offered) {
    input::KeyDown(h.play, h.p, media::kKeyY);
    next.resumed = h.g.TitleShown == 0;
  }
  return next;
}

class SaveCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunSim(kOldGame, old_.path), 0);
    oldPair_ = PairIn(old_.path);
    ASSERT_GT(SavedCell(oldPair_.record, save::kScoreRow, save::kScoresColumn), 0) << "the first run saved a game";
  }
  // A fresh copy of the folder with the old saved game.
  void CopyOld(const TempDir& to) { fs::copy(old_.path + "data", to.path + "data"); }
  // In a fresh copy of the old saved game: `before`, then `after` with the
  // sim stopped dead after `steps` steps on the disk. False when it was not
  // stopped, as `after` took fewer steps.
  bool StoppedAfter(int steps, const std::string& before, const std::string& after, const TempDir& dir) {
    CopyOld(dir);
    const int status = RunSim(before + "writes crash-after " + std::to_string(steps) + "\n" + after, dir.path);
    EXPECT_TRUE(status == 0 || status == kStoppedDead) << "status " << status;
    EXPECT_LT(steps, 100) << "a save takes a few steps";
    return status == kStoppedDead && steps < 100;
  }
  // The pair that `script` writes when nothing stops it.
  Pair Written(const std::string& script) {
    TempDir dir;
    CopyOld(dir);
    EXPECT_EQ(RunSim(script, dir.path), 0);
    return PairIn(dir.path);
  }

  TempDir old_;
  Pair oldPair_;
};

TEST_F(SaveCrash, StoppedAfterAnyStepOfASaveTheNextStartFindsOnePairWhole) {
  const Pair newPair = Written(kPlayOn + kSave);
  ASSERT_NE(newPair.record, oldPair_.record);
  ASSERT_NE(newPair.letters, oldPair_.letters);
  int steps = 0, keptOld = 0, tookNew = 0, recoveryCrashes = 0;
  for (;; ++steps) {
    TempDir dir;
    if (!StoppedAfter(steps, kPlayOn, kSave, dir)) break;
    SCOPED_TRACE("stopped after step " + std::to_string(steps));
    const NextStart next = StartAgain(dir.path);
    EXPECT_TRUE(next.found == oldPair_ || next.found == newPair) << "a mixture of two saves";
    EXPECT_FALSE(next.tempsLeft);
    EXPECT_TRUE(next.offered);
    EXPECT_TRUE(next.resumed);
    (next.found == newPair ? tookNew : keptOld) += 1;

    // The next start is stopped too, after each step of its recovery.
    if (!TempsIn(dir.path)) continue;
    for (int again = 0;; ++again) {
      TempDir copy;
      fs::copy(dir.path + "data", copy.path + "data");
      const int restart = RunSim("writes crash-after " + std::to_string(again) + "\nstart\n", copy.path);
      if (restart == 0) break;
      ASSERT_EQ(restart, kStoppedDead);
      ++recoveryCrashes;
      const NextStart third = StartAgain(copy.path);
      EXPECT_TRUE(third.found == next.found) << "the recovery, stopped after step " << again << ", decides alike";
      EXPECT_TRUE(third.resumed);
    }
  }
  EXPECT_GT(steps, 10);
  EXPECT_GT(keptOld, 0);
  EXPECT_GT(tookNew, 0);
  std::printf("save stopped after each of its %d steps: old pair %d, new pair %d; recoveries stopped: %d\n", steps,
              keptOld, tookNew, recoveryCrashes);
}

TEST_F(SaveCrash, StoppedAfterAnyStepOfAGameClearTheRecordIsOldOrNew) {
  const std::string script = "seed 4\nstart\nkey Y\n" + ClearTheGame();
  const Pair cleared = Written(script + kClear);
  ASSERT_EQ(SavedCell(cleared.record, save::kScoreRow, save::kScoresColumn), 0) << "the clear cancels the saved game";
  ASSERT_EQ(cleared.letters, oldPair_.letters);
  int steps = 0, keptOld = 0, tookNew = 0;
  for (;; ++steps) {
    TempDir dir;
    if (!StoppedAfter(steps, script, kClear, dir)) break;
    SCOPED_TRACE("stopped after step " + std::to_string(steps));
    const NextStart next = StartAgain(dir.path);
    EXPECT_FALSE(next.tempsLeft);
    if (next.found == oldPair_) {
      ++keptOld;
      EXPECT_TRUE(next.resumed) << "the saved game is still whole";
    } else {
      ++tookNew;
      EXPECT_TRUE(next.found == cleared);
      EXPECT_FALSE(next.offered);
    }
  }
  EXPECT_GT(keptOld, 0);
  EXPECT_GT(tookNew, 0);
  std::printf("game clear stopped after each of its %d steps: old record %d, new record %d\n", steps, keptOld,
              tookNew);
}

// Real kills: each step on the disk waits 2 ms, and the sim is killed at a
// random instant between the moment it starts saving and a while after the
// time a whole save takes.
TEST_F(SaveCrash, KilledAtRandomInstantsOfASaveTheNextStartFindsOnePairWhole) {
  const std::string script = kPlayOn + "writes slow 2\ndump WordCount\n" + kSave;
  const Pair newPair = Written(script);
  using Clock = std::chrono::steady_clock;
  Clock::duration saving{};
  {
    TempDir dir;
    CopyOld(dir);
    SimProcess sim(script, dir.path);
    ASSERT_NE(sim.ReadLine(), "");
    const auto start = Clock::now();
    ASSERT_EQ(sim.Wait(), 0);
    saving = Clock::now() - start;
  }
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(saving * 5 / 4).count();
  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> instantUs(0, longest);
  constexpr int kKills = 40;
  int midSave = 0, before = 0, after = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    TempDir dir;
    CopyOld(dir);
    SimProcess sim(script, dir.path);
    ASSERT_NE(sim.ReadLine(), "") << "the sim reached the save";
    std::this_thread::sleep_for(std::chrono::microseconds(instantUs(random)));
    sim.Kill();
    SCOPED_TRACE("kill " + std::to_string(kill));
    if (TempsIn(dir.path))
      ++midSave;
    else
      (PairIn(dir.path) == oldPair_ ? before : after) += 1;
    const NextStart next = StartAgain(dir.path);
    EXPECT_TRUE(next.found == oldPair_ || next.found == newPair) << "a mixture of two saves";
    EXPECT_FALSE(next.tempsLeft);
    EXPECT_TRUE(next.resumed);
  }
  EXPECT_GT(midSave, 0) << "some kills landed inside the save";
  std::printf("%d kills within %ld ms of the save's start: %d in the middle of the save, %d before it changed "
              "anything, %d after it\n",
              kKills, static_cast<long>(longest / 1000), midSave, before, after);
}

}  // namespace

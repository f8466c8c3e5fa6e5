// A whole game, headless: the built-in player goes from the title through all
// 68 rounds to the game-clear screen with a new record, and the next start of
// the program sees that record and no saved game.
#include <gtest/gtest.h>

#include "autoplay.h"
#include "input/dispatch.h"
#include "invariants.h"
#include "sim.h"
#include "test_support.h"

namespace {

using testing_support::ReadBytes;
using testing_support::RunSim;
using testing_support::SavedCell;
using testing_support::TempDir;

TEST(WholeGame, AutoplayClearsAllRoundsWithANewRecordThatTheNextStartShows) {
  TempDir app;
  // The script runs a seeded game and dumps the named variables once autoplay ends, then prints
  // the events; each step yields one output line, which is why exactly two are checked.
  const auto game = RunSim(
      "seed 1\nstart\nautoplay 60000\n"
      "dump ClearShown CycleCount DrawCount WordCount Score HighScore Lives Dying\nevents\n",
      app.path);
  ASSERT_EQ(game.status, 0) << game.errors;
  ASSERT_EQ(game.lines.size(), 2u);
  const auto& end = game.lines[0];
  EXPECT_EQ(end["ClearShown"], -1);
  EXPECT_EQ(end["Dying"], 0);
  EXPECT_EQ(end["CycleCount"], 2);
  EXPECT_EQ(end["DrawCount"], 102);
  EXPECT_GE(end["WordCount"].get<int>(), 150) << "the player should solve most rows";
  const int score = end["Score"];
  ASSERT_GT(score, 10000) << "the test needs a new record";
  // The record is kept in the saved file, and HighScore reads it only at the next start, so the
  // game that set the record still shows the old 10000.
  EXPECT_EQ(end["HighScore"], 10000) << "the best score rises only when the next game starts";

  const std::string file = ReadBytes(app.path + "data/record2.dat");
  // The saved file must have its full size before cells are read from fixed offsets.
  ASSERT_EQ(file.size(), 7752u);
  EXPECT_EQ(SavedCell(file, save::kScoreRow, save::kScoresColumn), 0) << "a cleared game leaves no saved game";
  EXPECT_EQ(SavedCell(file, save::kHighScoreRow, save::kScoresColumn), score);
  const auto& events = game.lines[1];
  bool fanfare = false;
  // The check looks for a play effect with index 5 anywhere in the events of the run.
  for (const auto& e : events["effects"]) fanfare = fanfare || (e["op"] == "play" && e["index"] == 5);
  EXPECT_TRUE(fanfare) << "a new record plays the fanfare";

  // The second run uses the same program folder, so it starts from the files the first run wrote.
  const auto next = RunSim("start\nframe 95\ndump HighScore SaveGrid\ndraws\n", app.path);
  ASSERT_EQ(next.status, 0) << next.errors;
  EXPECT_EQ(next.lines[0]["HighScore"], score);
  EXPECT_EQ(next.lines[0]["SaveGrid"][0][0], 0);
  bool hintQuestion = false, resumeQuestion = false;
  for (const auto& t : next.lines[1]["texts"]) {
    // The title asks about hints, and it asks to resume only when a saved game is present.
    hintQuestion = hintQuestion || t["text"] == "ヒントを表示しますか？";
    resumeQuestion = resumeQuestion || t["text"] == "前回の続きからゲームを始めますか？";
  }
  EXPECT_TRUE(hintQuestion);
  EXPECT_FALSE(resumeQuestion);
}

TEST(WholeGame, InvariantsHoldInEveryFrameOfAnAutoplayedGame) {
  testing_support::HeadlessGame run(7);
  run.Start();
  // Hint mode 2 answers N, so this game is played without hints.
  run.StartPlaying(2);
  for (int frame = 0; frame < 60000 && !run.g.ClearShown && !run.g.GameOverShown; ++frame) {
    input::DispatchAll(run.play, run.p, sim::AutoplayStep(run.play));
    run.Frames(1);
    const auto problems = sim::CheckInvariants(run.play);
    // The message is built only on failure, so front() is never called on an empty list.
    ASSERT_TRUE(problems.empty()) << "frame " << frame << ": " << problems.front();
  }
  // The loop can also end on game over or the frame limit; only a cleared game passes here.
  EXPECT_EQ(run.g.ClearShown, -1);
}

}  // namespace

// Saved files that are damaged, hostile or left half written: each start
// tells the user one line on standard error and starts as without a saved
// game, and nothing the player had is written over. Root runs the tests in
// CI, so a file "unreadable by its permissions" is a read error injected by
// the headless back end (failReads) or a folder where the file should be.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "game/flow.h"
#include "input/keyboard.h"
#include "save/save_grid.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using game::kClear;
using game::kSet;
using testing_support::FixtureDir;
using testing_support::HeadlessGame;
using testing_support::PutSavedGame;
using testing_support::ReadBytes;
using testing_support::SavedCell;

constexpr const char* kSaveFailedLine = "保存できませんでした。";

std::string Data(const HeadlessGame& h) { return h.dir.path + "data/"; }

void Put(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The saved files, as the next start finds them.
void CopyData(const HeadlessGame& from, const HeadlessGame& to) { fs::copy(from.dir.path + "data", to.dir.path + "data"); }

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::string FixtureGrid() { return ReadBytes(FixtureDir() + "save_record2.dat"); }
std::string FixtureLetters() { return ReadBytes(FixtureDir() + "save_kiroku.txt"); }

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Starts the game with stderr captured.
std::string StartCapturing(HeadlessGame& h) {
  testing::internal::CaptureStderr();
  h.Start();
  return testing::internal::GetCapturedStderr();
}

struct HostileCase {
  const char* name;
  std::function<void(HeadlessGame&)> make;  // the fixture pair is already in place
  const char* told;                         // part of the one line on standard error
  int32_t bestScore;
  bool offered;
  bool recordWritable;  // whether a game clear in this run writes record2.dat
};

void Replace(const std::string& path, const std::function<void(const std::string&)>& make) {
  fs::remove(path);
  make(path);
}

const HostileCase kHostile[] = {
    {"record2.dat is a folder",
     [](HeadlessGame& h) { Replace(Data(h) + "record2.dat", [](auto& p) { fs::create_directory(p); }); },
     "is a folder", 10000, false, false},
// Linux only: pipes (node's mkfifo makes a plain file), devices and
// symbolic links. The C library's own words for a read that fails and a
// link that loops.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    {"record2.dat is a pipe",
     [](HeadlessGame& h) { Replace(Data(h) + "record2.dat", [](auto& p) { ::mkfifo(p.c_str(), 0644); }); },
     "is a pipe", 10000, false, false},
#endif
#ifndef _WIN32
    {"record2.dat links to a device",
     [](HeadlessGame& h) { Replace(Data(h) + "record2.dat", [](auto& p) { fs::create_symlink("/dev/zero", p); }); },
     "is a device", 10000, false, false},
    {"record2.dat links to itself",
     [](HeadlessGame& h) {
       Replace(Data(h) + "record2.dat", [](auto& p) { fs::create_symlink("record2.dat", p); });
     },
     std::strerror(ELOOP), 10000, false, false},
#endif
    {"record2.dat cannot be read", [](HeadlessGame& h) { h.p.failReads = true; }, std::strerror(EIO), 10000,
     false, false},
    {"record2.dat one byte too long", [](HeadlessGame& h) { Put(Data(h) + "record2.dat", FixtureGrid() + "x"); },
     "longer than 7752 bytes", 15000, false, true},
#ifndef _WIN32
    {"record2.dat links to a saved game elsewhere",
     [](HeadlessGame& h) {
       Put(h.dir.path + "saves/best.dat", FixtureGrid());
       Replace(Data(h) + "record2.dat", [](auto& p) { fs::create_symlink("../saves/best.dat", p); });
     },
     "", 15000, true, true},
#endif
    {"kiroku.txt is a folder",
     [](HeadlessGame& h) { Replace(Data(h) + "kiroku.txt", [](auto& p) { fs::create_directory(p); }); },
     "is a folder", 15000, false, true},
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    {"kiroku.txt is a pipe",
     [](HeadlessGame& h) { Replace(Data(h) + "kiroku.txt", [](auto& p) { ::mkfifo(p.c_str(), 0644); }); },
     "is a pipe", 15000, false, true},
#endif
    {"kiroku.txt longer than the game writes it",
     [](HeadlessGame& h) { Put(Data(h) + "kiroku.txt", FixtureLetters() + "\r\n\r\n\r\n\r\n"); },
     "longer than 56 bytes", 15000, false, true},
    {"a save cut short while writing the record",
     [](HeadlessGame& h) { Put(Data(h) + "record2.dat.new", FixtureGrid().substr(0, 4096)); },
     "the files from before it are kept", 15000, true, true},
    {"a save cut short before its commit",
     [](HeadlessGame& h) {
       Put(Data(h) + "record2.dat.new", std::string(7752, '\x7f'));
       Put(Data(h) + "kiroku.txt.new", "half");
     },
     "the files from before it are kept", 15000, true, true},
    {"a save cut short after its commit",
     [](HeadlessGame& h) {
       Put(Data(h) + "kiroku.txt.new", FixtureLetters());
       Put(Data(h) + "kiroku.txt", "the letters of the game before\r\n");
     },
     "it is now complete", 15000, true, true},
};

TEST(SaveHostileFiles, OneLineOnStandardErrorAndNothingThePlayerHadIsWrittenOver) {
  for (const HostileCase& c : kHostile) {
    SCOPED_TRACE(c.name);
    HeadlessGame h;
    PutSavedGame(h);
    Put(Data(h) + "record2.dat.Ab12Cd", "a file the game did not make");
    c.make(h);
    const std::string told = StartCapturing(h);
    if (*c.told) {
      EXPECT_EQ(Lines(told), 1) << told;
      EXPECT_NE(told.find(std::string("yojishot: ")), std::string::npos) << told;
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
    } else {
      EXPECT_EQ(told, "");
    }
    EXPECT_EQ(h.g.HighScore, c.bestScore);
    EXPECT_EQ(h.g.SaveGrid[save::kScoreRow][save::kScoresColumn] > 0, c.offered);
    const std::set<std::string> left = Names(Data(h));
    EXPECT_FALSE(left.count("record2.dat.new") || left.count("kiroku.txt.new")) << "temporary files are removed";
    EXPECT_TRUE(left.count("record2.dat.Ab12Cd")) << "a name the game does not make is left alone";
    if (c.offered) {
      input::KeyDown(h.play, h.p, media::kKeyY);
      EXPECT_EQ(h.g.TitleShown, kClear);
    }

    h.p.failReads = false;
    testing::internal::CaptureStderr();
    game::ClearGame(h.g, h.p);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the player is told once";
    EXPECT_EQ(!h.p.files.empty(), c.recordWritable);
    if (c.recordWritable) {
      EXPECT_EQ(SavedCell(ReadBytes(Data(h) + "record2.dat"), save::kHighScoreRow, save::kScoresColumn), c.bestScore);
    }
  }
}

// A best score of 20000 in a file that cannot be read at start-up: the
// player clears a game with 15000 and tries to save another one, and the
// 20000 must survive both.
struct UnreadableRecord : ::testing::Test {
  HeadlessGame h;
  std::string before;
  void SetUp() override {
    std::string grid = FixtureGrid();
    grid[38] = static_cast<char>(20000 & 0xFF);
    grid[39] = static_cast<char>(20000 >> 8);
    Put(Data(h) + "record2.dat", grid);
    Put(Data(h) + "kiroku.txt", FixtureLetters());
    before = grid;
    h.p.failReads = true;
    testing::internal::CaptureStderr();
    h.Start();
    told = testing::internal::GetCapturedStderr();
    h.p.failReads = false;  // it could be read again now; this run still keeps off it
  }
  std::string told;
};

TEST_F(UnreadableRecord, AGameClearDoesNotWriteOverIt) {
  EXPECT_EQ(Lines(told), 1) << told;
  EXPECT_NE(told.find("nothing is saved to it"), std::string::npos) << told;
  EXPECT_EQ(h.g.HighScore, 10000);
  h.StartPlaying();
  h.g.Score = 15000;
  game::ClearGame(h.g, h.p);
  EXPECT_EQ(h.p.files, (std::vector<std::string>{"data/study.txt", "data/review.txt"}))
      << "the study record and its review schedule alone";
  EXPECT_EQ(ReadBytes(Data(h) + "record2.dat"), before);

  HeadlessGame next;
  CopyData(h, next);
  next.Start();
  EXPECT_EQ(next.g.HighScore, 20000);
  EXPECT_GT(next.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 0) << "and the saved game is still there";
}

TEST_F(UnreadableRecord, YesOnTheSaveQuestionSaysItCouldNotSaveAndWritesNothing) {
  h.StartPlaying();
  h.g.WordCount = 1;
  input::KeyDown(h.play, h.p, media::kKeyEsc);
  testing::internal::CaptureStderr();
  input::KeyDown(h.play, h.p, media::kKeyY);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "start-up has told why";
  EXPECT_FALSE(h.p.Ended());
  EXPECT_EQ(h.g.SavePrompt, kSet);
  h.Frames(1);
  EXPECT_TRUE(h.DrewText(kSaveFailedLine));
  EXPECT_TRUE(h.p.files.empty());
  input::KeyDown(h.play, h.p, media::kKeyN);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(ReadBytes(Data(h) + "record2.dat"), before);
  EXPECT_EQ(ReadBytes(Data(h) + "kiroku.txt"), FixtureLetters());
}

// ---------------------------------------------------------------------------
// The best score written is the one the game holds

struct FirstClearCase {
  const char* name;
  std::function<void(HeadlessGame&)> make;
};

const FirstClearCase kFirstClears[] = {
    {"no record2.dat", [](HeadlessGame&) {}},
    {"record2.dat too short for a best score", [](HeadlessGame& h) { Put(Data(h) + "record2.dat", "ab"); }},
    {"a negative best score", [](HeadlessGame& h) {
       std::string grid(7752, '\0');
       grid[38] = '\x9c';  // -100
       grid[39] = '\xff';
       Put(Data(h) + "record2.dat", grid);
     }},
};

TEST(SaveBestScore, AClearWithoutARecordKeepsTheBestScoreThePlayerSaw) {
  for (const FirstClearCase& c : kFirstClears) {
    SCOPED_TRACE(c.name);
    HeadlessGame h;
    c.make(h);
    StartCapturing(h);
    ASSERT_EQ(h.g.HighScore, 10000);
    h.StartPlaying();
    h.g.Score = 2500;
    game::ClearGame(h.g, h.p);
    EXPECT_EQ(SavedCell(ReadBytes(Data(h) + "record2.dat"), save::kHighScoreRow, save::kScoresColumn), 10000);

    HeadlessGame next;
    CopyData(h, next);
    EXPECT_EQ(StartCapturing(next), "");
    EXPECT_EQ(next.g.HighScore, 10000);
  }
}

// ---------------------------------------------------------------------------
// A save that fails

// The saved game of the fixture continued, its score changed so that a new
// save differs from the old one, and the save question up.
void SaveQuestionUp(HeadlessGame& h) {
  PutSavedGame(h);
  h.Start();
  input::KeyDown(h.play, h.p, media::kKeyY);
  h.g.Score = 700;
  input::KeyDown(h.play, h.p, media::kKeyEsc);
}

// Y on the save question; what it told on standard error.
std::string PressY(HeadlessGame& h) {
  testing::internal::CaptureStderr();
  input::KeyDown(h.play, h.p, media::kKeyY);
  return testing::internal::GetCapturedStderr();
}

struct FailedSave {
  const char* name;
  std::function<void(media::HeadlessPlatform&)> fail;
  const char* cause;  // in the line on standard error
  std::vector<std::string> begun;  // the files whose writing began
};

const FailedSave kFailedSaves[] = {
    {"a full disk", [](media::HeadlessPlatform& p) { p.failWrites = true; }, "No space left", {"data/record2.dat"}},
    {"no room for the letters file", [](media::HeadlessPlatform& p) { p.failWritesAfter = 1; }, "No space left",
     {"data/record2.dat", "data/kiroku.txt"}},
    {"record2.dat cannot be put in place", [](media::HeadlessPlatform& p) { p.failRenamesAfter = 0; },
     std::strerror(EIO), {"data/record2.dat", "data/kiroku.txt"}},
};

// However it fails, the files from before stay whole with nothing beside
// them, the question stays up, and the next start offers the old game.
TEST(SaveFails, TheOldPairStaysTheQuestionStaysAndStandardErrorSaysWhy) {
  for (const FailedSave& c : kFailedSaves) {
    SCOPED_TRACE(c.name);
    HeadlessGame h;
    SaveQuestionUp(h);
    c.fail(h.p);
    const std::string told = PressY(h);
    EXPECT_EQ(Lines(told), 1) << told;
    EXPECT_NE(told.find(c.cause), std::string::npos) << told;
    EXPECT_NE(told.find("the game was not saved"), std::string::npos) << told;
    EXPECT_EQ(h.p.files, c.begun);
    EXPECT_EQ(ReadBytes(Data(h) + "record2.dat"), FixtureGrid());
    EXPECT_EQ(ReadBytes(Data(h) + "kiroku.txt"), FixtureLetters());
    EXPECT_EQ(Names(Data(h)), (std::set<std::string>{"record2.dat", "kiroku.txt"}));
    EXPECT_FALSE(h.p.Ended());
    EXPECT_EQ(h.g.SavePrompt, kSet);
    EXPECT_EQ(h.g.Paused, kSet);

    HeadlessGame next;
    CopyData(h, next);
    next.Start();
    EXPECT_EQ(save::SavedScore(next.g.SaveGrid), 650) << "the old saved game is still offered";
  }
}

// After a failed save each answer to the question does what it always does.
TEST(SaveFails, TheQuestionStillTakesYesNoAndCancel) {
  const struct {
    int key;
    bool ended;
    int16_t savedScore;  // in record2.dat afterwards
  } cases[] = {{media::kKeyY, true, 700}, {media::kKeyN, true, 650}, {media::kKeyC, false, 650}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    HeadlessGame h;
    SaveQuestionUp(h);
    h.p.failWrites = true;
    PressY(h);
    h.p.failWrites = false;
    input::KeyDown(h.play, h.p, c.key);
    EXPECT_EQ(h.p.Ended(), c.ended);
    if (c.ended) {
      EXPECT_EQ(h.p.ExitStatus(), 0);
    } else {
      EXPECT_EQ(h.g.SavePrompt, kClear) << "the question is gone";
    }
    EXPECT_EQ(SavedCell(ReadBytes(Data(h) + "record2.dat"), save::kScoreRow, save::kScoresColumn), c.savedScore);
  }
}

TEST(SaveFails, TheQuestionShowsOneMoreLineUntilItIsClosed) {
  HeadlessGame h;
  SaveQuestionUp(h);
  h.Frames(1);
  const size_t questionLines = h.Texts().size();
  EXPECT_FALSE(h.DrewText(kSaveFailedLine));
  h.p.failWrites = true;
  PressY(h);
  h.Frames(1);
  const std::vector<media::RecordedText> texts = h.Texts();
  ASSERT_EQ(texts.size(), questionLines + 1);
  const media::RecordedText& line = texts.back();
  EXPECT_EQ(line.text, kSaveFailedLine);
  EXPECT_EQ(line.x, 140);
  EXPECT_EQ(line.y, 355);
  EXPECT_EQ(line.points, 20);
  EXPECT_EQ(line.color, (media::Color{0, 0, 128}));

  input::KeyDown(h.play, h.p, media::kKeyC);  // back to play, and the question again
  input::KeyDown(h.play, h.p, media::kKeyEsc);
  h.Frames(1);
  EXPECT_FALSE(h.DrewText(kSaveFailedLine));

  h.p.failWrites = false;
  PressY(h);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(SavedCell(ReadBytes(Data(h) + "record2.dat"), save::kScoreRow, save::kScoresColumn), 700);
}

// The sim can fail the second file of a save alone, as a nearly full disk
// would: the save fails, nothing changes, and a later Y saves both (and
// then the study record of the game).
TEST(SaveSimWrites, FailAfterOneFailsTheLettersFileOfASave) {
  testing_support::TempDir app;
  const auto r = testing_support::RunSim(
      "seed 3\nstart\nkey Y\ndblclick\nautoplay 1000\nkey Esc\n"
      "writes fail-after 1\nkey Y\nevents\nwrites ok\nkey Y\nevents\n",
      app.path);
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0]["files"], nlohmann::json::array({"data/record2.dat", "data/kiroku.txt"}));
  EXPECT_EQ(r.lines[0]["ended"], false);
  EXPECT_EQ(r.lines[1]["files"],
            nlohmann::json::array({"data/record2.dat", "data/kiroku.txt", "data/study.txt", "data/review.txt"}));
  EXPECT_EQ(r.lines[1]["ended"], true);
  EXPECT_EQ(Names(app.path + "data"), (std::set<std::string>{"record2.dat", "kiroku.txt", "study.txt", "review.txt"}));
}

// ---------------------------------------------------------------------------
// A save cut short after its commit

// Once record2.dat is in place the save has happened, whatever fails after
// it: the program ends as after any save, and the next start finishes it.
TEST(SaveCommitted, ASecondRenameThatFailsEndsAsSavedAndTheNextStartFinishesIt) {
  HeadlessGame h;
  SaveQuestionUp(h);
  const std::string oldLetters = ReadBytes(Data(h) + "kiroku.txt");
  h.p.failRenamesAfter = 1;
  const std::string told = PressY(h);
  EXPECT_EQ(Lines(told), 1) << told;
  EXPECT_NE(told.find(std::strerror(EIO)), std::string::npos) << told;
  EXPECT_NE(told.find("the next start finishes the save"), std::string::npos) << told;
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.ExitStatus(), 0);
  EXPECT_FALSE(h.g.SaveFailed) << "the question does not say it could not save";
  EXPECT_EQ(SavedCell(ReadBytes(Data(h) + "record2.dat"), save::kScoreRow, save::kScoresColumn), 700);
  EXPECT_EQ(ReadBytes(Data(h) + "kiroku.txt"), oldLetters);
  EXPECT_TRUE(Names(Data(h)).count("kiroku.txt.new"));

  HeadlessGame next;
  CopyData(h, next);
  EXPECT_NE(StartCapturing(next).find("it is now complete"), std::string::npos);
  EXPECT_EQ(save::SavedScore(next.g.SaveGrid), 700) << "the game just saved is offered";
  EXPECT_EQ(Names(Data(next)), (std::set<std::string>{"record2.dat", "kiroku.txt"})) << "nothing left over";
  input::KeyDown(next.play, next.p, media::kKeyY);
  EXPECT_EQ(next.g.TitleShown, kClear) << "and it continues";
  EXPECT_EQ(next.g.Score, 700);
}

// A letters file still waiting for its save (the start could not finish
// it) is put in place before a game clear writes record2.dat alone: it
// never outlives its save, and the next start has nothing to tell.
TEST(SaveCommitted, AGameClearFinishesTheSaveBeforeWritingTheRecordAlone) {
  HeadlessGame h;
  SaveQuestionUp(h);
  input::KeyDown(h.play, h.p, media::kKeyC);
  Put(Data(h) + "kiroku.txt.new", FixtureLetters());
  Put(Data(h) + "kiroku.txt", "the letters of a game before\r\n");
  testing::internal::CaptureStderr();
  game::ClearGame(h.g, h.p);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Names(Data(h)), (std::set<std::string>{"record2.dat", "kiroku.txt", "study.txt", "review.txt"}));
  EXPECT_EQ(ReadBytes(Data(h) + "kiroku.txt"), FixtureLetters());
  EXPECT_EQ(save::SavedScore(save::DecodeSaveGrid(ReadBytes(Data(h) + "record2.dat"))), 0) << "the clear is written";

  HeadlessGame next;
  CopyData(h, next);
  EXPECT_EQ(StartCapturing(next), "");
}

// The same across three runs of the sim: a save whose second rename fails,
// then the next run continues it and clears the game, and the run after
// that finds nothing left over and nothing to tell.
// The sim run in this process, and what the game told on standard error.
std::pair<testing_support::SimResult, std::string> RunSimCapturing(const std::string& script, const std::string& app) {
  testing::internal::CaptureStderr();
  testing_support::SimResult result = testing_support::RunSim(script, app);
  return {result, testing::internal::GetCapturedStderr()};
}

TEST(SaveCommitted, ASaveFinishedAtTheNextStartThenAGameClearLeavesNothingBehind) {
  testing_support::TempDir app;
  const std::string saveCutShort = "seed 3\nstart\nkey Y\ndblclick\nautoplay 1000\nkey Esc\n"
                                   "writes fail-rename 1\nkey Y\nevents\n";
  auto [r, told] = RunSimCapturing(saveCutShort, app.path);
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0]["ended"], true);
  EXPECT_EQ(r.lines[0]["status"], 0);
  EXPECT_NE(told.find("the next start finishes the save"), std::string::npos) << told;

  std::string clear = "start\nkey Y\nset CycleCount 2\nset DrawCount 102\n";
  for (int i = 0; i < game::kLetterCount; ++i) clear += "set Letters(" + std::to_string(i) + ").Active 0\n";
  std::tie(r, told) = RunSimCapturing(clear + "frame 1\ndump ClearShown\n", app.path);
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_NE(told.find("it is now complete"), std::string::npos) << told;
  EXPECT_EQ(r.lines.back()["ClearShown"], -1);

  std::tie(r, told) = RunSimCapturing("start\ndump SaveGrid\n", app.path);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(told, "") << "no save was cut short";
  EXPECT_EQ(r.lines[0]["SaveGrid"][save::kScoreRow][save::kScoresColumn], 0) << "the cleared game is not offered";
  EXPECT_EQ(Names(app.path + "data"), (std::set<std::string>{"record2.dat", "kiroku.txt", "study.txt", "review.txt"}));
}

}  // namespace

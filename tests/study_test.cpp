// The study record data/study.txt: its text, the figures it sums over games,
// saving and resuming without counting a draw twice, and every kind of
// damaged or hostile file it may find in its place.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "game/idiom_table.h"
#include "input/keyboard.h"
#include "list_test_support.h"
#include "lists/choices.h"
#include "save/study.h"

namespace {

using game::kClear;
using game::kSet;
using testing_support::AutoplayWatched;
using testing_support::FramesUntilGameOver;
using testing_support::HeadlessGame;
using testing_support::LoseCannon;
using testing_support::ReadBytes;
using testing_support::RoundWatcher;
using testing_support::WatchedRound;
namespace fs = std::filesystem;

// dir.path ends in a slash, so data/ is appended to it directly.
std::string StudyPath(const HeadlessGame& h) { return h.dir.path + "data/study.txt"; }

// This sends a key-down through the same input path the program uses, with the play state and the
// platform.
void Key(HeadlessGame& h, int code) { input::KeyDown(h.play, h.p, code); }

// Parent folders are made first because a fresh test folder has no data/ yet. Binary mode writes
// byte-order marks and CR LF exactly as given.
void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Figures by idiom index, summed from what was watched.
using Figures = std::map<int, std::pair<int, int>>;

// Each watched round counts every idiom it drew once as drawn, and once more as answered if it was
// answered in that round. For example, idiom 40 drawn in two rounds and answered in one gives {2,
// 1}.
void Add(Figures& figures, const std::vector<WatchedRound>& rounds) {
  for (const WatchedRound& r : rounds)
    for (int16_t idiom : r.idioms) {
      ++figures[idiom].first;
      if (r.answered.contains(idiom)) ++figures[idiom].second;
    }
}

// The record as the file should hold it.
std::string FileOf(const Figures& figures) {
  // std::map keeps the lines in ascending index order, one line per index that was watched, each
  // followed by that idiom's text from the table.
  std::string out = "index drawn answered idiom\n";
  for (const auto& [index, f] : figures)
    out += std::to_string(index) + " " + std::to_string(f.first) + " " + std::to_string(f.second) + " " +
           game::kIdiomTable[index].idiom + "\n";
  return out;
}

// A new game of the built-in player, watched for `frames`, then lost.
std::vector<WatchedRound> PlayAndLose(HeadlessGame& h, int frames) {
  // The watcher starts at round 1, the first round of a new game.
  RoundWatcher watcher(h.g, 1);
  AutoplayWatched(h, watcher, frames);
  LoseCannon(h);
  // The watcher keeps looking during the up to 200 frames before the game over, so a round drawn
  // in that time is counted too.
  for (int i = 0; i < 200 && h.g.GameOverShown != kSet; ++i) {
    h.Frames(1);
    watcher.Look(h.g);
  }
  // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
  // returns a value.
  EXPECT_EQ(h.g.GameOverShown, kSet);
  return watcher.rounds;
}

// ---------------------------------------------------------------------------
// Summing over games

TEST(StudyRecord, TwoGamesHoldTheSummedFigures) {
  HeadlessGame h(11);
  h.Start();
  h.StartPlaying(1);
  Figures expected;
  Add(expected, PlayAndLose(h, 3000));
  EXPECT_EQ(ReadBytes(StudyPath(h)), FileOf(expected)) << "written at the game over";

  // Shift then N starts a new game from the game over screen, which the next line confirms.
  Key(h, media::kKeyShift);
  Key(h, media::kKeyN);
  ASSERT_EQ(h.g.GameOverShown, kClear) << "a second game";
  Add(expected, PlayAndLose(h, 3000));
  EXPECT_EQ(ReadBytes(StudyPath(h)), FileOf(expected));
  // Counts the idioms drawn in both games, which shows that the second game added to the file
  // instead of replacing it.
  int twice = 0;
  for (const auto& [index, f] : expected) twice += f.first == 2;
  EXPECT_GT(twice, 0) << "some idiom should have come up in both games";

  // The review shows the summed figures.
  for (const game::DrawnIdiom& draw : h.g.History.draws) {
    // Each draw in the review carries the totals across games, which must equal the summed
    // figures.
    EXPECT_EQ(draw.acrossGames.drawn, static_cast<uint32_t>(expected[draw.idiom].first));
    EXPECT_EQ(draw.acrossGames.answered, static_cast<uint32_t>(expected[draw.idiom].second));
  }
}

TEST(StudyRecord, AClearedGameCountsAllItsRoundsOnceAndTheNextGameAddsToThem) {
  HeadlessGame h(1);
  h.Start();
  h.StartPlaying(1);
  RoundWatcher watcher(h.g, 1);
  // Runs up to 60 spans of 1000 frames, stopping as soon as the clear screen shows.
  for (int i = 0; i < 60 && h.g.ClearShown != kSet; ++i) AutoplayWatched(h, watcher, 1000);
  ASSERT_EQ(h.g.ClearShown, kSet);
  // 102 idioms drawn twice each makes 204 draws, spread over these 68 rounds.
  ASSERT_EQ(watcher.rounds.size(), 68u);
  Figures expected;
  Add(expected, watcher.rounds);
  EXPECT_EQ(ReadBytes(StudyPath(h)), FileOf(expected));
  for (const auto& [index, f] : expected) EXPECT_EQ(f.first, 2) << "every idiom twice in a whole game";
  EXPECT_EQ(expected.size(), 102u);
}

// A game saved on the way out and continued at the next start counts every
// draw once: the round in play at the save belongs to the continued game,
// with the answers it had before the save.
TEST(StudyRecord, ASavedAndResumedGameCountsEveryDrawOnce) {
  HeadlessGame first(3);
  first.Start();
  first.StartPlaying(2);
  RoundWatcher before(first.g, 1);
  AutoplayWatched(first, before, 2000);
  ASSERT_GT(first.g.WordCount, 0);
  // With an answer already in the round, carrying its answers across the save is actually tested.
  ASSERT_GT(first.g.RoundWords, 0) << "the round in play should already have an answer";
  // Esc then Y saves the game and ends the program.
  Key(first, media::kKeyEsc);
  Key(first, media::kKeyY);
  ASSERT_TRUE(first.p.Ended());
  // The last watched round is the one in play at the save. It is left out of expected because the
  // saved file counts only finished rounds.
  const WatchedRound inPlay = before.rounds.back();
  before.rounds.pop_back();
  Figures expected;
  Add(expected, before.rounds);
  EXPECT_EQ(ReadBytes(StudyPath(first)), FileOf(expected)) << "the finished rounds only";

  HeadlessGame next(7);
  // Copying data/ carries both the saved game and study.txt into the folder of the next program.
  fs::copy(first.dir.path + "data", next.dir.path + "data");
  next.Start();
  // Y at the start continues the saved game, which leaves the title screen.
  Key(next, media::kKeyY);
  ASSERT_EQ(next.g.TitleShown, kClear);
  // Watching resumes at the saved round number, and its first round must draw the same idioms as
  // before the save.
  RoundWatcher after(next.g, inPlay.round);
  ASSERT_EQ(after.rounds[0].idioms, inPlay.idioms);
  // The answers given before the save are carried over, so Add counts them once, as part of the
  // continued round.
  after.rounds[0].answered = inPlay.answered;
  AutoplayWatched(next, after, 1500);
  LoseCannon(next);
  FramesUntilGameOver(next);
  Add(expected, after.rounds);
  EXPECT_EQ(ReadBytes(StudyPath(next)), FileOf(expected));
}

TEST(StudyRecord, QuittingWithoutSavingWritesNothing) {
  HeadlessGame early;  // Esc before the first word ends the program at once
  early.Start();
  early.StartPlaying(1);
  early.Frames(10);
  Key(early, media::kKeyEsc);
  ASSERT_TRUE(early.p.Ended());
  EXPECT_TRUE(early.p.files.empty());
  EXPECT_FALSE(fs::exists(StudyPath(early)));

  HeadlessGame declined;  // N on the save question
  declined.Start();
  declined.StartPlaying(1);
  RoundWatcher watcher(declined.g, 1);
  AutoplayWatched(declined, watcher, 400);
  // Without a solved word, Esc would end the program at once and ask no save question.
  ASSERT_GT(declined.g.WordCount, 0) << "the test needs a solved word for the save question";
  Key(declined, media::kKeyEsc);
  ASSERT_EQ(declined.g.SavePrompt, kSet);
  Key(declined, media::kKeyN);
  ASSERT_TRUE(declined.p.Ended());
  EXPECT_TRUE(declined.p.files.empty());
  EXPECT_FALSE(fs::exists(StudyPath(declined)));
}

TEST(StudyRecord, QuittingFromTheTitleOrAnEndScreenAddsNothing) {
  HeadlessGame title;
  title.Start();
  Key(title, media::kKeyEsc);
  EXPECT_FALSE(fs::exists(StudyPath(title)));

  HeadlessGame over;
  over.Start();
  over.StartPlaying(1);
  LoseCannon(over);
  FramesUntilGameOver(over);
  const std::string atGameOver = ReadBytes(StudyPath(over));
  // Cleared so that only writes made after the Esc would show up.
  over.p.files.clear();
  Key(over, media::kKeyEsc);
  ASSERT_TRUE(over.p.Ended());
  EXPECT_TRUE(over.p.files.empty()) << "the game over already recorded the game";
  EXPECT_EQ(ReadBytes(StudyPath(over)), atGameOver);
}

TEST(StudyRecord, FiguresStopAtNineDigits) {
  HeadlessGame h;
  h.Start();
  h.StartPlaying(1);
  // The first candidate is drawn in the current round, so the game over adds one draw to a count
  // that is already at nine digits.
  const int16_t first = h.g.Candidates[0];
  const std::string line = std::to_string(first) + " 999999999 5 " + game::kIdiomTable[first].idiom + "\n";
  WriteBytes(StudyPath(h), "index drawn answered idiom\n" + line);
  LoseCannon(h);
  FramesUntilGameOver(h);
  // The line must still read 999999999: the count stays there, since a tenth digit is refused when
  // the file is read. The leading newline makes the match a whole line.
  EXPECT_NE(ReadBytes(StudyPath(h)).find("\n" + line), std::string::npos);
}

// ---------------------------------------------------------------------------
// Reading the file

TEST(StudyFile, WhatIsWrittenReadsBackAndAPersonsEditsAreAccepted) {
  // Only the two filled indices appear in the encoded text, in index order.
  save::StudyRecord record{};
  record[0] = {3, 1};
  record[101] = {999999999, 0};
  const std::string text = save::EncodeStudy(record);
  EXPECT_EQ(text, "index drawn answered idiom\n0 3 1 挙措進退\n101 999999999 0 無芸大食\n");
  save::StudyRecord back{};
  std::string error;
  ASSERT_TRUE(save::DecodeStudy(text, back, error)) << error;
  EXPECT_EQ(back[0].drawn, 3u);
  EXPECT_EQ(back[101].drawn, 999999999u);

  // Windows line ends, blank lines, tabs and a missing idiom column are fine.
  ASSERT_TRUE(save::DecodeStudy("index drawn answered idiom\r\n\r\n17\t5 3\r\n  \n40 2 2 以心伝心", back, error))
      << error;
  EXPECT_EQ(back[17].drawn, 5u);
  EXPECT_EQ(back[17].answered, 3u);
  EXPECT_EQ(back[40].answered, 2u);
  EXPECT_EQ(back[0].drawn, 0u) << "a read starts from nothing";
}

// As an editor on another system saves it: a byte-order mark and CR LF; or
// emptied to nothing, which is a record without figures.
TEST(StudyFile, ATextEditorsWayOfSavingItIsReadAsTheRecordItIs) {
  // Each case starts with index 17 at {9, 9}. A successful read replaces the whole record, so an
  // empty file leaves 0.
  const struct {
    const char* what;
    std::string text;
    uint32_t drawn17;
  } cases[] = {
      {"a byte-order mark and CR LF", "\xEF\xBB\xBFindex drawn answered idiom\r\n17 5 3 余裕綽々\r\n", 5},
      {"a byte-order mark alone", "\xEF\xBB\xBF", 0},
      {"nothing at all", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    save::StudyRecord record{};
    record[17] = {9, 9};
    std::string error;
    EXPECT_TRUE(save::DecodeStudy(c.text, record, error)) << error;
    EXPECT_EQ(record[17].drawn, c.drawn17);
  }
}

struct BadText {
  const char* what;
  std::string text;
  const char* cause;
};

TEST(StudyFile, AnythingElseIsRefusedNamingTheLine) {
  const std::string header = "index drawn answered idiom\n";
  // The binary case is built with an explicit length of 8, so the NUL byte at its start stays in
  // the string.
  const BadText cases[] = {
      {"no header", "17 5 3 余裕綽々\n", "line 1: the first line"},
      {"a word for a count", header + "17 five 3\n", "line 2: \"five\" is not a count"},
      {"a negative count", header + "17 5 -3\n", "line 2: \"-3\" is not a count"},
      {"a count with a sign", header + "17 +5 3\n", "\"+5\" is not a count"},
      {"ten digits", header + "17 1234567890 3\n", "\"1234567890\" is not a count"},
      {"an unknown index", header + "102 1 0\n", "\"102\" is not an idiom index"},
      {"a fractional index", header + "1.5 1 0\n", "\"1.5\" is not an idiom index"},
      {"more answers than draws", header + "17 2 3\n", "more answers than draws"},
      {"an index twice", header + "17 2 1\n3 1 1\n17 1 0\n", "line 4: index 17 comes twice"},
      {"another idiom's text", header + "17 2 1 以心伝心\n", "\"以心伝心\" is not the idiom of index 17"},
      {"too few columns", header + "17 2\n", "line 2: expected"},
      {"too many columns", header + "17 2 1 余裕綽々 extra\n", "line 2: expected"},
      {"binary junk", header + std::string("\x00\xff\xfe 1 1\n", 8), "line 2:"},
  };
  for (const BadText& c : cases) {
    SCOPED_TRACE(c.what);
    save::StudyRecord record{};
    // Index 5 is filled first, so the test can see that a refused read clears it.
    record[5] = {1, 1};
    std::string error;
    EXPECT_FALSE(save::DecodeStudy(c.text, record, error));
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    EXPECT_EQ(record[5].drawn, 0u) << "nothing of a refused file is kept";
  }
}

// ---------------------------------------------------------------------------
// Damaged and hostile files at the end of a game

// A game from the title lost in its first round; what the program said on
// standard error meanwhile.
std::string PlayOneRoundAndLose(HeadlessGame& h) {
  // Standard error is captured only from the loss to the game over, so anything said at start-up
  // is left out.
  h.Start();
  h.StartPlaying(1);
  testing::internal::CaptureStderr();
  LoseCannon(h);
  FramesUntilGameOver(h);
  return testing::internal::GetCapturedStderr();
}

// make puts the damage at the study path, and kept checks what must stand at the .bad name
// afterwards.
struct Damage {
  const char* what;
  std::function<void(const std::string& path)> make;
  // What must stand at study.txt.bad afterwards.
  std::function<bool(const std::string& kept)> kept;
  const char* cause;
};

// symlink_status does not follow links, so a link at the path is never taken for a regular file.
bool IsFileHolding(const std::string& path, const std::string& bytes) {
  return fs::is_regular_file(fs::symlink_status(path)) && ReadBytes(path) == bytes;
}

// Every added line is valid, so the only fault is size. The loop stops at the first length above
// kStudyFileLimit.
std::string Oversized() {
  std::string text = "index drawn answered idiom\n";
  while (text.size() <= save::kStudyFileLimit) text += "17 1 1 余裕綽々 \n";
  return text;
}

std::vector<Damage> Damages() {
  // Captured by copy into both lambdas, so the written bytes and the kept bytes are compared
  // against the same text.
  const std::string bad = "index drawn answered idiom\n17 5 x\n";
  return {
      {"a bad number", [=](const std::string& p) { WriteBytes(p, bad); },
       [=](const std::string& k) { return IsFileHolding(k, bad); }, "line 2: \"x\" is not a count"},
      {"an unknown index", [](const std::string& p) { WriteBytes(p, "index drawn answered idiom\n500 1 1\n"); },
       [](const std::string& k) { return ReadBytes(k).find("500 1 1") != std::string::npos; },
       "\"500\" is not an idiom index"},
      {"oversized", [](const std::string& p) { WriteBytes(p, Oversized()); },
       [](const std::string& k) { return fs::file_size(k) > save::kStudyFileLimit; }, "longer than 65536 bytes"},
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); },
       [](const std::string& k) { return fs::is_directory(k + "/inside"); }, "not a file"},
  // Linux only: pipes (node's mkfifo makes a plain file), devices and
  // symbolic links.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
      {"a named pipe", [](const std::string& p) {
         // A failing ASSERT inside this lambda returns only from the lambda. The test checks
         // HasFatalFailure right after make.
         fs::create_directories(fs::path(p).parent_path());
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
       },
       [](const std::string& k) { return fs::is_fifo(fs::symlink_status(k)); }, "not a file"},
#endif
#ifndef _WIN32
      {"a link to a device", [](const std::string& p) {
         fs::create_directories(fs::path(p).parent_path());
         // kept checks the link itself, so the link is moved aside, not the device it points to.
         fs::create_symlink("/dev/zero", p);
       },
       [](const std::string& k) { return fs::is_symlink(fs::symlink_status(k)); }, "not a file"},
      {"a link that loops", [](const std::string& p) {
         fs::create_directories(fs::path(p).parent_path());
         // The link points at its own name, so resolving it loops. This is expected as "cannot
         // read" rather than "not a file".
         fs::create_symlink("study.txt", p);
       },
       [](const std::string& k) { return fs::is_symlink(fs::symlink_status(k)); }, "cannot read"},
#endif
  };
}

TEST(StudyDamaged, EachCaseIsKeptAsideAndAFreshRecordBegins) {
  // Each case gets a fresh HeadlessGame, so the cases share no files.
  for (const Damage& d : Damages()) {
    SCOPED_TRACE(d.what);
    HeadlessGame h;
    d.make(StudyPath(h));
    // Stops this case if make failed, for example when mkfifo did not succeed.
    ASSERT_FALSE(HasFatalFailure());
    const std::string errors = PlayOneRoundAndLose(h);
    EXPECT_FALSE(h.p.Ended());
    // Exactly one line on standard error, starting with the program's name prefix.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.rfind("yojishot: ", 0), 0u) << errors;
    EXPECT_NE(errors.find(d.cause), std::string::npos) << errors;
    EXPECT_NE(errors.find("kept as " + StudyPath(h) + ".bad"), std::string::npos) << errors;
    EXPECT_TRUE(d.kept(StudyPath(h) + ".bad"));
    Figures fresh;
    // The round was lost before any answer, so each candidate counts as drawn once and answered
    // zero times.
    for (int16_t idiom : h.g.Candidates) fresh[idiom] = {1, 0};
    EXPECT_EQ(ReadBytes(StudyPath(h)), FileOf(fresh)) << "only this game's round";
  }
}

// Edited and saved by another system's editor, or emptied: the game adds to
// it as to its own, with nothing said and nothing kept aside.
TEST(StudyDamaged, AnEditorsByteOrderMarkAndLineEndsOrAnEmptiedFileAreNoDamage) {
  for (const std::string& edited : {std::string("\xEF\xBB\xBFindex drawn answered idiom\r\n101 5 3 無芸大食\r\n"),
                                    std::string()}) {
    // Traced by size, since the first text begins with a byte-order mark.
    SCOPED_TRACE(edited.size());
    HeadlessGame h;
    WriteBytes(StudyPath(h), edited);
    EXPECT_EQ(PlayOneRoundAndLose(h), "");
    EXPECT_FALSE(fs::exists(StudyPath(h) + ".bad"));
    Figures expected;
    // The editor's line for index 101 is kept, and each candidate of this game adds one draw on
    // top.
    if (!edited.empty()) expected[101] = {5, 3};
    for (int16_t idiom : h.g.Candidates) ++expected[idiom].first;
    EXPECT_EQ(ReadBytes(StudyPath(h)), FileOf(expected));
  }
}

#ifndef _WIN32
TEST(StudyDamaged, AnUnreadableFileIsKeptAsideToo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  HeadlessGame h;
  WriteBytes(StudyPath(h), "index drawn answered idiom\n");
  // With no permissions, opening fails, and the system's "Permission denied" text is expected in
  // the message.
  fs::permissions(StudyPath(h), fs::perms::none);
  const std::string errors = PlayOneRoundAndLose(h);
  EXPECT_NE(errors.find("Permission denied"), std::string::npos) << errors;
  EXPECT_TRUE(fs::exists(StudyPath(h) + ".bad"));
}
#endif

// The existing .bad and .bad.1 are taken, so the next free name, .bad.2, must be used.
TEST(StudyDamaged, AnEarlierBadFileIsNeverOverwritten) {
  HeadlessGame h;
  WriteBytes(StudyPath(h) + ".bad", "the first damaged record");
  WriteBytes(StudyPath(h) + ".bad.1", "the second");
  WriteBytes(StudyPath(h), "the third");
  const std::string errors = PlayOneRoundAndLose(h);
  EXPECT_NE(errors.find("kept as " + StudyPath(h) + ".bad.2"), std::string::npos) << errors;
  EXPECT_EQ(ReadBytes(StudyPath(h) + ".bad"), "the first damaged record");
  EXPECT_EQ(ReadBytes(StudyPath(h) + ".bad.1"), "the second");
  EXPECT_EQ(ReadBytes(StudyPath(h) + ".bad.2"), "the third");
}

// With no name left to keep it under, the damaged file stays where it is and
// is not written over; the game goes on and the review still has figures.
TEST(StudyDamaged, AFileThatCannotBeKeptAsideIsLeftAlone) {
  HeadlessGame h;
  WriteBytes(StudyPath(h), "damaged");
  WriteBytes(StudyPath(h) + ".bad", "");
  // Together with .bad, this takes all 100 names from .bad to .bad.99, leaving none free.
  for (int n = 1; n < 100; ++n) WriteBytes(StudyPath(h) + ".bad." + std::to_string(n), "");
  const std::string errors = PlayOneRoundAndLose(h);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("nor kept aside"), std::string::npos) << errors;
  EXPECT_EQ(ReadBytes(StudyPath(h)), "damaged");
  EXPECT_FALSE(h.p.Ended());
  // The review still shows this game's figures alone: one draw.
  EXPECT_EQ(h.g.History.draws.front().acrossGames.drawn, 1u);
}

TEST(StudyDamaged, AWriteThatFailsIsReportedAndTheGameGoesOn) {
  HeadlessGame h;
  // failWrites makes every platform write fail.
  h.p.failWrites = true;
  const std::string errors = PlayOneRoundAndLose(h);
  EXPECT_NE(errors.find("study record is not updated"), std::string::npos) << errors;
  EXPECT_FALSE(h.p.Ended());
  EXPECT_FALSE(fs::exists(StudyPath(h)));
  // R still opens the review after the failed write.
  Key(h, media::kKeyR);
  EXPECT_EQ(h.g.ReviewShown, kSet);
}

// ---------------------------------------------------------------------------
// The practice's look at a damaged record

// A record of either kind with enough weak words for a practice, damaged.
struct PracticeDamage {
  const char* what;
  bool builtIn;  // data/study.txt, else the study record of the list x.tsv
  std::string record;
};

// Four weak entries, each drawn 3 times and answered once. Built-in lines use index numbers
// without the idiom column, and list lines end in the word, here taken from the idiom table.
std::string WeakLines(bool builtIn) {
  std::string lines = builtIn ? "index drawn answered idiom\n" : "drawn answered word\n";
  for (int i = 0; i < 4; ++i)
    lines += (builtIn ? std::to_string(i) + " 3 1\n" : std::string("3 1 ") + game::kIdiomTable[i].idiom + "\n");
  return lines;
}

std::vector<PracticeDamage> PracticeDamages() {
  std::vector<PracticeDamage> cases;
  for (const bool builtIn : {true, false}) {
    // "x" fails as the first column after the valid lines: an index for the built-in record, a
    // count for a list record.
    cases.push_back({"a bad count after the weak words", builtIn, WeakLines(builtIn) + "x 1 1\n"});
    // Blank lines read as nothing: only the length is wrong.
    cases.push_back({"longer than the game reads", builtIn,
                     WeakLines(builtIn) + std::string(builtIn ? save::kStudyFileLimit : save::kWordStudyLimit, '\n')});
  }
  return cases;
}

// The title offers no practice of a damaged record and says nothing of it;
// the game's end tells of it once and keeps it aside before a fresh record
// begins.
TEST(StudyPractice, ADamagedRecordOffersNoPracticeAndIsToldOnceAtTheGamesEnd) {
  for (const PracticeDamage& c : PracticeDamages()) {
    SCOPED_TRACE(std::string(c.what) + (c.builtIn ? ", built-in" : ", list"));
    HeadlessGame h;
    // The list file must exist before start-up so that its record has a list to belong to.
    if (!c.builtIn) testing_support::WriteBytes(testing_support::ListsFolder(h) + "x.tsv", testing_support::ListText(0, 6));
    // A list's record lives in that list's save folder rather than in data/.
    const std::string path = c.builtIn ? StudyPath(h) : testing_support::ListSaves(h, "x.tsv") + "study.txt";
    WriteBytes(path, c.record);
    testing::internal::CaptureStderr();
    h.Start();
    // Start-up says nothing of the damage.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // No offered choice may be a practice.
    for (const lists::Choice& choice : h.play.offer.choices) EXPECT_NE(choice.kind, lists::ChoiceKind::Practice);
    EXPECT_EQ(ReadBytes(path), c.record) << "left where it is until a game ends";

    // L chooses the list, as the next ASSERT confirms.
    if (!c.builtIn) testing_support::Press(h, media::kKeyL);
    ASSERT_EQ(lists::ChosenKind(h.play.offer), c.builtIn ? lists::ChoiceKind::BuiltIn : lists::ChoiceKind::List);
    h.StartPlaying(1);
    testing::internal::CaptureStderr();
    LoseCannon(h);
    FramesUntilGameOver(h);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("kept as " + path + ".bad"), std::string::npos) << errors;
    EXPECT_EQ(ReadBytes(path + ".bad"), c.record);
    // A fresh record of the same kind begins with its own header.
    EXPECT_TRUE(ReadBytes(path).starts_with(c.builtIn ? "index drawn answered idiom\n" : "drawn answered word\n"));
  }
}

}  // namespace

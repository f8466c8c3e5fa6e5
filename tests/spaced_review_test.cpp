// The spaced review in play: offered on the title once words were drawn,
// made from an old study record the first time, one pass of the words due,
// the schedule written beside the study record at every game's end, a
// damaged schedule made again, a clock set back, and a saved review game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/idiom_table.h"
#include "list_test_support.h"
#include "lists/choices.h"
#include "lists/list_files.h"
#include "lists/saved_game.h"
#include "schedule/schedule.h"

namespace {

namespace fs = std::filesystem;
using game::kSet;
using schedule::Day;
using testing_support::AutoplayUntil;
using testing_support::HeadlessGame;
using testing_support::ListSaves;
using testing_support::ListsFolder;
using testing_support::ListText;
using testing_support::Press;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The day the test back end reports as today, in the schedule's own count of days; expected due
// days below are written as kToday or kToday + 1.
const Day kToday = schedule::DayOf(media::kFixedDay);

// The idiom text at a built-in table index; schedules key their words by this text, not by the
// index.
std::string Idiom(int index) { return game::kIdiomTable[index].idiom; }

// Writes the built-in study record: a header line, then per word its index, how often it was
// drawn, how often answered, and its idiom. For example "2 5 1" is index 2 drawn five times and
// answered once, so missed four times.
void WriteBuiltInStudy(const HeadlessGame& h, const std::string& lines) {
  WriteBytes(h.dir.path + "data/study.txt", "index drawn answered idiom\n" + lines);
}

// Decodes a schedule file; a decode failure is recorded as a test failure naming the file and its
// error, and whatever plan holds is returned all the same.
schedule::Schedule ReadSchedule(const std::string& path) {
  schedule::Schedule plan;
  std::string error;
  EXPECT_TRUE(schedule::DecodeSchedule(ReadBytes(path), plan, error)) << path << ": " << error;
  return plan;
}

// Missed: 2 (four times), 0 (three), 3 (once); always answered: 1 and 4.
void WriteMixedRecord(const HeadlessGame& h) {
  WriteBuiltInStudy(h, "0 4 1 挙措進退\n1 2 2 気宇壮大\n2 5 1 半死半生\n3 1 0 千紫万紅\n4 3 3 剛毅木訥\n");
}

// Either ending counts, since a review game can be cleared or lost.
bool GameEnded(const game::Game& g) { return g.ClearShown == kSet || g.GameOverShown == kSet; }

TEST(SpacedReview, TheFirstReviewOfAnOldRecordDrawsTheMissedWordsMostMissedFirst) {
  HeadlessGame h;
  WriteMixedRecord(h);
  h.Start();
  // Two choices: the standard game at index 0 and the review made from the record at index 1.
  ASSERT_EQ(h.play.offer.choices.size(), 2u);
  const lists::Choice& review = h.play.offer.choices[1];
  EXPECT_EQ(review.kind, lists::ChoiceKind::Practice);
  // The order follows the misses: 2 (four), 0 (three), 3 (one).
  EXPECT_EQ(review.pool, (std::vector<int16_t>{2, 0, 3})) << "due today; the always answered wait for tomorrow";
  Press(h, media::kKeyL);
  h.Frames(95);
  EXPECT_TRUE(h.DrewText("出題：復習（標準・3語）　Ｌキー：切り替え"));
  // A review game goes through its due words once.
  EXPECT_EQ(h.g.Passes, 1);
  // The file is still absent after the title has built the review, so building it writes nothing.
  EXPECT_FALSE(fs::exists(h.dir.path + "data/review.txt")) << "the title only looks";
}

TEST(SpacedReview, AReviewGameDrawsEachDueWordOnceAndMovesItUp) {
  HeadlessGame h(5);
  WriteMixedRecord(h);
  h.Start();
  Press(h, media::kKeyL);
  // With the high score at 0 any score would beat it, so the missing record file at the end shows
  // that the review never writes one.
  h.g.HighScore = 0;
  h.StartPlaying(1);
  AutoplayUntil(h, 8000, [&] { return GameEnded(h.g); });
  ASSERT_EQ(h.g.ClearShown, kSet) << "one pass of three words, then the game is cleared";
  ASSERT_EQ(h.g.History.draws.size(), 3u);
  const schedule::Schedule after = ReadSchedule(h.dir.path + "data/review.txt");
  EXPECT_EQ(after.lastDay, kToday);
  // Each of the three reviewed words is checked against its own draw: answered, it moves to stage
  // 1, due tomorrow; missed, it stays at stage 0, due today.
  for (int index : {0, 2, 3}) {
    const bool answered = std::any_of(h.g.History.draws.begin(), h.g.History.draws.end(),
                                      [&](const game::DrawnIdiom& d) { return d.idiom == index && d.answered; });
    const schedule::WordDue expected = answered ? schedule::WordDue{1, kToday + 1, false}
                                                : schedule::WordDue{0, kToday, false};
    EXPECT_EQ(after.words.at(Idiom(index)), expected) << Idiom(index);
  }
  // Index 1 was never missed, so it was never drawn and keeps the entry the old record gave it.
  EXPECT_EQ(after.words.at(Idiom(1)), (schedule::WordDue{1, kToday + 1, false})) << "from the old record, untouched";
  EXPECT_FALSE(fs::exists(h.dir.path + "data/record2.dat")) << "a review's score is never a best";
}

// Word 7 is at stage 2 and due three days after the schedule's day, and word 8 is learnt, so no
// word is due today.
TEST(SpacedReview, WithNothingDueTheReviewSaysWhenAndCannotStart) {
  HeadlessGame h;
  WriteBuiltInStudy(h, "7 1 1 " + Idiom(7) + "\n8 2 2 " + Idiom(8) + "\n");
  WriteBytes(h.dir.path + "data/review.txt", "day 2026-01-01\nstage due word\n2 2026-01-04 " + Idiom(7) +
                                                 "\nlearnt 2025-12-20 " + Idiom(8) + "\n");
  h.Start();
  Press(h, media::kKeyL);
  // L moves the choice to the review, which stays chosen but is not playable with nothing due.
  ASSERT_EQ(lists::ChosenKind(h.play.offer), lists::ChoiceKind::Practice);
  EXPECT_FALSE(lists::ChosenPlayable(h.play.offer));
  h.Frames(95);
  EXPECT_TRUE(h.DrewText("出題：復習（標準）　Ｌキー：切り替え"));
  EXPECT_TRUE(h.DrewText("復習：今日の分はありません（次は3日後）"));
  h.StartPlaying(1);
  // Starting is refused, so the title is still up.
  EXPECT_EQ(h.g.TitleShown, kSet) << "not started";
}

// Today is the later of the clock and the schedule's own latest day.
TEST(SpacedReview, AClockSetBackNeitherHidesDueWordsNorBringsOthersEarlier) {
  HeadlessGame h;
  WriteBuiltInStudy(h, "7 1 1 " + Idiom(7) + "\n8 1 1 " + Idiom(8) + "\n");
  WriteBytes(h.dir.path + "data/review.txt", "day 2026-03-01\nstage due word\n1 2026-03-01 " + Idiom(7) +
                                                 "\n3 2026-03-04 " + Idiom(8) + "\n");
  // The clock is set well before the schedule's day, so today falls back to the schedule's day:
  // word 7, due that day, leads the pool, and word 8, due three days later, only fills the round.
  h.p.today = {2026, 1, 1};
  h.Start();
  const lists::Choice& review = h.play.offer.choices[1];
  ASSERT_FALSE(review.pool.empty());
  EXPECT_EQ(h.g.Idiom[review.pool.front()], Idiom(7)) << "due on the schedule's day";
  EXPECT_EQ(std::count(review.pool.begin(), review.pool.end(), 8), 1) << "filling the round";
  Press(h, media::kKeyL);
  h.StartPlaying(1);
  AutoplayUntil(h, 8000, [&] { return GameEnded(h.g); });
  const schedule::Schedule after = ReadSchedule(h.dir.path + "data/review.txt");
  EXPECT_EQ(after.lastDay, schedule::DayOf(2026, 3, 1)) << "the day never goes back";
  const schedule::WordDue waiting = after.words.at(Idiom(8));
  // Word 8, answered before its due day, keeps its due day instead of moving on.
  EXPECT_EQ(waiting.due, schedule::DayOf(2026, 3, 4)) << "answered before it was due: kept";
}

// "day yesterday" does not decode, so the title builds the review from the study record. At the
// game's end the bad file is kept as review.txt.bad and a new schedule is written holding every
// word of the record.
TEST(SpacedReview, ADamagedScheduleIsKeptAsideAndMadeAgainFromTheStudyRecord) {
  HeadlessGame h(3);
  WriteMixedRecord(h);
  WriteBytes(h.dir.path + "data/review.txt", "day yesterday\nstage due word\n");
  // Stderr is captured across the start and the whole game, so the warning about the review
  // schedule is seen wherever it is printed; GetCapturedStderr ends the capture.
  testing::internal::CaptureStderr();
  h.Start();
  EXPECT_EQ(h.play.offer.choices[1].pool, (std::vector<int16_t>{2, 0, 3})) << "the title makes it from the record";
  Press(h, media::kKeyL);
  h.StartPlaying(1);
  AutoplayUntil(h, 8000, [&] { return GameEnded(h.g); });
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("review schedule"), std::string::npos) << told;
  EXPECT_EQ(ReadBytes(h.dir.path + "data/review.txt.bad"), "day yesterday\nstage due word\n") << "nothing is lost";
  const schedule::Schedule after = ReadSchedule(h.dir.path + "data/review.txt");
  EXPECT_EQ(after.words.size(), 5u) << "the five words of the record";
  // Word 4 was never missed, so it enters the new schedule at stage 1, due tomorrow.
  EXPECT_EQ(after.words.at(Idiom(4)), (schedule::WordDue{1, kToday + 1, false}));
}

// The list six.tsv has six words; after one game its schedule is written in the list's own saves
// folder, and only then is the list's review offered.
TEST(SpacedReview, AListsScheduleLivesBesideItsStudyRecordAndItsReviewFollowsTheGame) {
  HeadlessGame h(11);
  WriteBytes(ListsFolder(h) + "six.tsv", ListText(60, 6, "六語"));
  h.Start();
  ASSERT_EQ(h.play.offer.choices.size(), 2u) << "標準 and the list: nothing of it drawn yet";
  Press(h, media::kKeyL);
  h.StartPlaying(1);
  AutoplayUntil(h, 20000, [&] { return GameEnded(h.g); });
  ASSERT_TRUE(GameEnded(h.g));
  const schedule::Schedule after = ReadSchedule(ListSaves(h, "six.tsv") + "review.txt");
  EXPECT_EQ(after.words.size(), 6u);
  EXPECT_FALSE(fs::exists(h.dir.path + "data/review.txt")) << "the built-in idioms' schedule is not touched";
  // The offer now has three choices: the standard game, the list, and the list's review after it,
  // with source 1.
  ASSERT_EQ(h.play.offer.choices.size(), 3u) << "the list's review is offered now, after the list";
  EXPECT_EQ(h.play.offer.choices[2].kind, lists::ChoiceKind::Practice);
  EXPECT_EQ(h.play.offer.choices[2].source, 1);
  EXPECT_EQ(h.play.offer.chosen, 1) << "the list stays chosen";
}

TEST(SpacedReview, ASavedReviewGameComesBackWithItsOnePass) {
  HeadlessGame h(5);
  std::string lines;
  // All twelve words were drawn twice and answered once, so each was missed and is due today.
  for (int i = 0; i < 12; ++i) lines += std::to_string(i) + " 2 1 " + Idiom(i) + "\n";
  WriteBuiltInStudy(h, lines);
  h.Start();
  Press(h, media::kKeyL);
  h.StartPlaying(1);
  AutoplayUntil(h, 8000, [&] { return h.g.WordCount >= 1; });
  ASSERT_EQ(h.g.WordCount, 1);
  // Esc and then Y leave the game and save it, ending the run.
  Press(h, media::kKeyEsc);
  Press(h, media::kKeyY);
  ASSERT_TRUE(h.p.Ended());
  // The saved review game sits in practice.txt in the built-in saves folder; its pass line is
  // matched as exact text.
  const std::string saved = ReadBytes(lists::BuiltInSavesFolder(h.dir.path + "data/") + "practice.txt");
  EXPECT_NE(saved.find("\npass 0 3 1\n"), std::string::npos) << saved;

  HeadlessGame again(5);
  // The new game's own data folder is removed first, because copying into it would fail on the
  // files that already exist there.
  fs::remove_all(again.dir.path + "data");
  fs::copy(h.dir.path + "data", again.dir.path + "data", fs::copy_options::recursive);
  again.Start();
  Press(again, media::kKeyL);
  Press(again, media::kKeyY);
  // A TitleShown of 0 means play has resumed; the pass count and the words already played come
  // back as they were saved.
  EXPECT_EQ(again.g.TitleShown, 0) << "resumed";
  EXPECT_EQ(again.g.Passes, 1);
  EXPECT_EQ(again.g.WordCount, 1);
}

}  // namespace

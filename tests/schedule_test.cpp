// The spaced review's schedule: how a draw moves a word's stage and day,
// the first schedule of an old record, which words a review game draws,
// the calendar, and the schedule's file with every kind of damage a person
// or a cut-short write may leave in it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "schedule/schedule.h"

namespace {

using schedule::Day;
using schedule::DayOf;
using schedule::Schedule;
using schedule::WordDue;

// A Monday; every case counts its days from here.
const Day T = DayOf(2026, 12, 14);

// Builds an entry that is not learnt: the stage, the day it falls due, and false in the third
// field.
WordDue At(int stage, Day due) { return {stage, due, false}; }
// A learnt word keeps kLastStage and stores the day it was learnt where a due day would go. For
// example, stage 5 answered on T becomes Learnt(T).
WordDue Learnt(Day on) { return {schedule::kLastStage, on, true}; }

// Names count from 100, so every name has three digits. Names(2) gives w100 and w101, and
// Names(30).back() is w129.
std::vector<std::string> Names(int count, const char* prefix = "w") {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(100 + i));
  return out;
}

// ---------------------------------------------------------------------------
// The rule

struct DrawCase {
  // Passed to SCOPED_TRACE, so a failure names its case.
  const char* name;
  std::optional<WordDue> before;  // none: a new word
  // True when the draw was answered, false when it was let pass.
  bool answered;
  // The entry RecordDraw must leave for the word when the draw falls on T.
  WordDue after;
};

// The cases trace the ladder of waits, 1, 3, 7, 14 and 30 days counted from today. An answer on or
// after the due day climbs one stage, and an answer at stage 5 makes the word learnt. An early
// answer changes nothing. A due word or a learnt word that is let pass falls back to stage 0, due
// today, and a word not yet due that is let pass is left as it was.
TEST(ScheduleRule, ADrawMovesTheWordAsTheRuleSays) {
  const DrawCase cases[] = {
      {"new, answered: stage 1, due tomorrow", std::nullopt, true, At(1, T + 1)},
      {"new, let pass: stage 0, due today", std::nullopt, false, At(0, T)},
      {"stage 0 due today, answered", At(0, T), true, At(1, T + 1)},
      {"stage 1 due today, answered", At(1, T), true, At(2, T + 3)},
      {"stage 2 due today, answered", At(2, T), true, At(3, T + 7)},
      {"stage 3 due today, answered", At(3, T), true, At(4, T + 14)},
      {"stage 4 due today, answered", At(4, T), true, At(5, T + 30)},
      {"stage 5 due today, answered: learnt today", At(5, T), true, Learnt(T)},
      {"overdue, answered: the wait counts from today", At(2, T - 10), true, At(3, T + 7)},
      {"stage 5 overdue, answered: learnt today", At(5, T - 4), true, Learnt(T)},
      {"answered a day early: nothing moves", At(1, T + 1), true, At(1, T + 1)},
      {"answered long before its day: nothing moves", At(4, T + 13), true, At(4, T + 13)},
      {"stage 5 answered early: not learnt", At(5, T + 29), true, At(5, T + 29)},
      {"stage 0 due today, let pass", At(0, T), false, At(0, T)},
      {"stage 3 not due yet, let pass: nothing moves", At(3, T + 5), false, At(3, T + 5)},
      {"stage 0 due tomorrow, let pass: nothing moves", At(0, T + 1), false, At(0, T + 1)},
      {"stage 4 overdue, let pass", At(4, T - 3), false, At(0, T)},
      {"stage 5 due today, let pass", At(5, T), false, At(0, T)},
      {"learnt, answered: stays learnt on its day", Learnt(T - 40), true, Learnt(T - 40)},
      {"learnt, let pass: back at stage 0, due today", Learnt(T - 40), false, At(0, T)},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh schedule, so no case sees an earlier case's draws.
    Schedule s;
    // The last day starts one day before T, so the check after the draw shows that a draw moves
    // lastDay forward to its day.
    s.lastDay = T - 1;
    s.words["他人"] = At(2, T + 2);  // another word, which no draw of 余裕綽々 touches
    // With no entry before the draw, RecordDraw meets the word as new.
    if (c.before) s.words["余裕綽々"] = *c.before;
    schedule::RecordDraw(s, "余裕綽々", c.answered, T);
    // at() throws if RecordDraw never created the word's entry.
    EXPECT_EQ(s.words.at("余裕綽々"), c.after);
    EXPECT_EQ(s.words.at("他人"), At(2, T + 2));
    EXPECT_EQ(s.lastDay, T);
    // Exactly two entries remain: the draw adds its own word and nothing else.
    EXPECT_EQ(s.words.size(), 2u);
  }
}

// Each answer on the due day climbs one stage, so the word is learnt on T + 1 + 3 + 7 + 14 + 30 =
// T + 55. The first draw on T gives stage 1, due T + 1, then the word is due T + 4, T + 11, T + 25
// and T + 55.
TEST(ScheduleRule, AWordAnsweredOnEachDueDayIsLearntAfterTheWholeLadder) {
  Schedule s;
  Day day = T;
  schedule::RecordDraw(s, "一期一会", true, day);
  // waits[k - 1] is the wait on entering stage k.
  const Day waits[] = {1, 3, 7, 14, 30};
  for (int stage = 1; stage <= schedule::kLastStage; ++stage) {
    ASSERT_EQ(s.words.at("一期一会"), At(stage, day + waits[stage - 1])) << "stage " << stage;
    // On the day before its due day the word is not yet due.
    EXPECT_FALSE(schedule::IsDue(s, "一期一会", day + waits[stage - 1] - 1));
    day += waits[stage - 1];
    EXPECT_TRUE(schedule::IsDue(s, "一期一会", day));
    schedule::RecordDraw(s, "一期一会", true, day);
  }
  EXPECT_EQ(s.words.at("一期一会"), Learnt(T + 55));
  // A learnt word is never due again, even 1000 days later.
  EXPECT_FALSE(schedule::IsDue(s, "一期一会", T + 1000));
}

// Today returns the later of the clock and lastDay, and asking it with a later clock leaves
// lastDay at T + 10. Draws made while the clock reads T are counted on T + 10. So 落 (due T + 9) is
// overdue and, let pass, resets to stage 0 on T + 10. 早 is answered on its due day and climbs to
// stage 2, due T + 10 + 3.
TEST(ScheduleRule, AClockSetBackNeverBringsADayEarlier) {
  Schedule s;
  s.lastDay = T + 10;
  s.words = {{"落", At(2, T + 9)}, {"早", At(1, T + 10)}, {"先", At(3, T + 11)}};
  EXPECT_EQ(schedule::Today(s, T), T + 10);
  EXPECT_EQ(schedule::Today(s, T + 20), T + 20);
  // The clock says T, the schedule has seen T + 10: the draws count on T + 10.
  schedule::RecordDraw(s, "落", false, T);
  schedule::RecordDraw(s, "早", true, T);
  schedule::RecordDraw(s, "新", true, T);
  EXPECT_EQ(s.words.at("落"), At(0, T + 10));
  EXPECT_EQ(s.words.at("早"), At(2, T + 13));
  EXPECT_EQ(s.words.at("新"), At(1, T + 11));
  EXPECT_EQ(s.words.at("先"), At(3, T + 11));
  EXPECT_EQ(s.lastDay, T + 10);
  // What falls due is asked of the schedule's today, not of the clock's.
  EXPECT_TRUE(schedule::IsDue(s, "落", T));
  EXPECT_FALSE(schedule::IsDue(s, "先", T));
  const std::vector<std::string> words = {"落", "早", "新", "先"};
  // Only 落 is due. 新 and 先 fall due on T + 11, one day after the schedule's today, which is what
  // DaysToNextDue gives.
  EXPECT_EQ(schedule::DueCount(s, words, T), 1u);
  EXPECT_EQ(schedule::DaysToNextDue(s, words, T), 1);
  // The clock going forward again moves the latest day on.
  schedule::RecordDraw(s, "先", true, T + 11);
  EXPECT_EQ(s.lastDay, T + 11);
  // Answered on its due day at stage 3, the word waits 14 days from T + 11.
  EXPECT_EQ(s.words.at("先"), At(4, T + 25));
}

// A word with no entry, a learnt word and a word due tomorrow are not due. A word due today or
// earlier is due.
TEST(ScheduleRule, NewAndLearntWordsAreNotDue) {
  Schedule s;
  s.words = {{"習", Learnt(T - 100)}, {"今", At(0, T)}, {"昔", At(1, T - 30)}, {"明", At(1, T + 1)}};
  EXPECT_FALSE(schedule::IsDue(s, "新", T));
  EXPECT_FALSE(schedule::IsDue(s, "習", T));
  EXPECT_TRUE(schedule::IsDue(s, "今", T));
  EXPECT_TRUE(schedule::IsDue(s, "昔", T));
  EXPECT_FALSE(schedule::IsDue(s, "明", T));
  EXPECT_TRUE(schedule::IsDue(s, "明", T + 1));
}

// ---------------------------------------------------------------------------
// The first schedule of an old record

TEST(ScheduleFirst, MissesAreDueTodayAndTheAlwaysAnsweredSpreadThirtyADay) {
  // 70 words always answered, with a missed word and a word never drawn
  // between them: the missed and the never drawn take no place in a day.
  std::vector<std::string> words;
  // Kept parallel to words. Judging by Fixture::Add, the first figure less the second is the
  // number of misses.
  std::vector<game::Tally> tallies;
  for (int i = 0; i < 70; ++i) {
    words.push_back("ok" + std::to_string(i));
    // Drawn three times and answered all three: no misses.
    tallies.push_back({3, 3});
    // True for i = 4, 14, …, 64, so seven missed words and seven never-drawn words are mixed among
    // the 70. The schedule then holds 70 + 7 = 77 entries.
    if (i % 10 == 4) {
      words.push_back("miss" + std::to_string(i));
      // i = 4, 24, 44 and 64 miss every draw, and the other three miss once. Either way the word
      // counts as missed.
      tallies.push_back({5, i % 20 == 4 ? 0u : 4u});
      words.push_back("new" + std::to_string(i));
      tallies.push_back({0, 0});
    }
  }
  const Schedule s = schedule::FirstSchedule(words, tallies, T);
  EXPECT_EQ(s.lastDay, T);
  EXPECT_EQ(s.words.size(), 77u);
  for (int i = 0; i < 70; ++i)
    EXPECT_EQ(s.words.at("ok" + std::to_string(i)), At(1, T + 1 + i / 30)) << "ok" << i;
  for (int i = 4; i < 70; i += 10) {
    // Missed words start at stage 0 and are due today.
    EXPECT_EQ(s.words.at("miss" + std::to_string(i)), At(0, T)) << "miss" << i;
    // A word never drawn gets no entry at all.
    EXPECT_FALSE(s.words.contains("new" + std::to_string(i)));
  }
}

// With no draws there are no entries, yet lastDay is still set to today.
TEST(ScheduleFirst, ARecordOfNoDrawsGivesAnEmptyScheduleOfToday) {
  const Schedule s = schedule::FirstSchedule({"甲", "乙", "丙"}, {{0, 0}, {0, 0}, {0, 0}}, T);
  EXPECT_TRUE(s.words.empty());
  EXPECT_EQ(s.lastDay, T);
  // An empty schedule counts as having no word of the list scheduled.
  EXPECT_FALSE(schedule::AnyScheduled(s, {"甲", "乙", "丙"}));
}

// ---------------------------------------------------------------------------
// The words of a review game

struct Fixture {
  // words and tallies are parallel: tallies[i] belongs to words[i].
  std::vector<std::string> words;
  std::vector<game::Tally> tallies;
  Schedule s;
  // A word of the list, its figures and its place in the schedule (none: never drawn).
  void Add(const std::string& word, std::optional<WordDue> due, uint32_t misses = 0) {
    words.push_back(word);
    // Two answered draws plus the misses, so the first figure less the second equals the misses
    // passed in.
    tallies.push_back({misses + 2, 2});
    // Only a word given a due entry goes into the schedule. Any other word stays never drawn.
    if (due) s.words[word] = *due;
  }
  std::vector<std::string> Review(Day today) const {
    std::vector<std::string> out;
    // ReviewWords answers with indexes into words, and at() throws on an index outside it.
    for (int16_t i : schedule::ReviewWords(s, words, tallies, today)) out.push_back(words.at(i));
    return out;
  }
};

// Seven words are due. long-ago (T − 9) comes first. ago-missed and ago share T − 5, so four
// misses outrank one. The four due today are sorted by misses, and today-many-b precedes
// today-many-a because the list puts it first. Rounds take three words here, so seven becomes
// nine: later1 and later2 join, and learnt and never are passed over.
TEST(ScheduleReview, MostOverdueFirstThenMostMissedThenInTheListsOrder) {
  Fixture f;
  f.s.lastDay = T;
  f.Add("today-none", At(1, T), 0);
  f.Add("today-few", At(1, T), 1);
  f.Add("later2", At(2, T + 2));
  f.Add("today-many-b", At(0, T), 3);
  f.Add("long-ago", At(3, T - 9), 0);
  f.Add("learnt", Learnt(T - 100), 9);
  f.Add("today-many-a", At(0, T), 3);
  f.Add("never", std::nullopt);
  f.Add("ago-missed", At(2, T - 5), 4);
  f.Add("ago", At(2, T - 5), 1);
  f.Add("later1", At(1, T + 1));
  // Overdue by 50 days, but not in the list, so it is never reviewed.
  f.s.words["not-in-the-list"] = At(0, T - 50);
  // Seven due: the last round is filled with the two words due soonest.
  EXPECT_EQ(f.Review(T), (std::vector<std::string>{"long-ago", "ago-missed", "ago", "today-many-b", "today-many-a",
                                                   "today-few", "today-none", "later1", "later2"}));
}

struct FillCase {
  const char* name;
  std::vector<std::pair<std::string, std::optional<WordDue>>> words;  // all without misses
  // The expected review, in order.
  std::vector<std::string> review;
};

// With nothing due there is no review. Otherwise the last round is topped up to three with the
// scheduled words due soonest, ties in list order, and then with never-drawn words in list order.
// Learnt words are never used to fill, and a list too short to fill the round stays short.
TEST(ScheduleReview, TheLastRoundIsFilledWithTheSoonestThenTheNeverDrawn) {
  const FillCase cases[] = {
      {"nothing due: no review",
       {{"a", At(1, T + 1)}, {"b", std::nullopt}, {"c", std::nullopt}, {"d", Learnt(T - 1)}},
       {}},
      {"a round of three due: nothing added",
       {{"a", At(0, T)}, {"b", At(0, T)}, {"c", At(0, T)}, {"d", At(1, T + 1)}, {"e", std::nullopt}},
       {"a", "b", "c"}},
      {"one due: the two due soonest, the sooner first",
       {{"late", At(3, T + 9)}, {"due", At(0, T)}, {"soon", At(1, T + 1)}, {"new", std::nullopt}},
       {"due", "soon", "late"}},
      {"two due on one later day: the list's order",
       {{"b", At(2, T + 3)}, {"due", At(0, T)}, {"a", At(2, T + 3)}},
       {"due", "b", "a"}},
      {"one due, one waiting: then the first never drawn",
       {{"new1", std::nullopt}, {"due", At(0, T)}, {"new2", std::nullopt}, {"wait", At(4, T + 20)}},
       {"due", "wait", "new1"}},
      {"learnt words never fill",
       {{"due", At(0, T)}, {"known", Learnt(T - 3)}, {"new", std::nullopt}, {"known2", Learnt(T - 9)}},
       {"due", "new"}},
      {"four due: the next round is filled",
       {{"d1", At(0, T)}, {"d2", At(0, T)}, {"d3", At(0, T)}, {"d4", At(0, T)}, {"n1", std::nullopt},
        {"n2", std::nullopt}, {"n3", std::nullopt}},
       {"d1", "d2", "d3", "d4", "n1", "n2"}},
      {"a tiny list stays short", {{"due", At(0, T)}, {"known", Learnt(T - 3)}}, {"due"}},
      {"a word learnt on a later day (edited by hand) is still learnt",
       {{"due", At(0, T)}, {"known", Learnt(T + 3)}, {"new", std::nullopt}},
       {"due", "new"}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.s.lastDay = T;
    // Add gives no misses, so only due days and list order decide.
    for (const auto& [word, due] : c.words) f.Add(word, due);
    EXPECT_EQ(f.Review(T), c.review);
  }
}

// Word names[i] is due T − i, so names[39] is the most overdue and leads the review. The cap is
// kMostReviewWords. Thirty words make whole rounds, so waiting is not added.
TEST(ScheduleReview, AtMostThirtyWordsTheMostOverdue) {
  Fixture f;
  f.s.lastDay = T;
  // Forty due words, the later in the list the more overdue, and a word
  // waiting that must not be added to a full last round.
  const std::vector<std::string> names = Names(40);
  for (int i = 0; i < 40; ++i) f.Add(names[i], At(1, T - i));
  f.Add("waiting", At(1, T + 1));
  const std::vector<std::string> review = f.Review(T);
  ASSERT_EQ(review.size(), schedule::kMostReviewWords);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(review[i], names[39 - i]);
  // DueCount still reports all 40: the cap limits only the review.
  EXPECT_EQ(schedule::DueCount(f.s, f.words, T), 40u);
}

// All 31 words are due on the same day with no misses, so the cut keeps the first 30 in list
// order, ending at w129. Since 30 fills whole rounds, new is never added.
TEST(ScheduleReview, TheCapComesBeforeTheFill) {
  // 31 due is cut to 30, a whole number of rounds: nothing is added.
  Fixture f;
  f.s.lastDay = T;
  for (const std::string& name : Names(31)) f.Add(name, At(0, T));
  f.Add("new", std::nullopt);
  const std::vector<std::string> review = f.Review(T);
  ASSERT_EQ(review.size(), 30u);
  EXPECT_EQ(review.back(), Names(30).back());
}

TEST(ScheduleReview, TalliesShorterThanTheListCountAsNoMisses) {
  Fixture f;
  f.s.lastDay = T;
  f.Add("a", At(0, T), 0);
  f.Add("b", At(0, T), 5);
  f.Add("c", At(0, T), 9);
  // c now has no tally and counts as no misses. b (5 misses) leads, then a and c tie and keep the
  // list's order.
  f.tallies.resize(2);
  EXPECT_EQ(f.Review(T), (std::vector<std::string>{"b", "a", "c"}));
}

// ---------------------------------------------------------------------------
// What the title tells of the schedule

struct NextDueCase {
  const char* name;
  std::vector<std::pair<std::string, WordDue>> scheduled;
  // The schedule's latest day. Days are counted from it when it is later than the clock.
  Day lastDay;
  // Empty when no listed, unlearnt word falls due after today.
  std::optional<int> days;
};

// The answer is the number of days from the schedule's today to the nearest later due day of a
// listed, unlearnt word. Words due today or earlier, learnt words and words not in the list are
// left out. In the last case today is T + 5, so a word due T + 7 is 2 days away.
TEST(ScheduleQueries, DaysToTheNextWordThatFallsDue) {
  const std::vector<std::string> words = {"a", "b", "c"};
  const NextDueCase cases[] = {
      {"none drawn", {}, T, std::nullopt},
      {"all learnt", {{"a", Learnt(T)}, {"b", Learnt(T - 5)}, {"c", Learnt(T + 5)}}, T, std::nullopt},
      {"only due today or before", {{"a", At(0, T)}, {"b", At(2, T - 4)}}, T, std::nullopt},
      {"the nearest of several", {{"a", At(4, T + 7)}, {"b", At(0, T)}, {"c", At(2, T + 3)}}, T, 3},
      {"tomorrow", {{"c", At(1, T + 1)}, {"a", Learnt(T - 1)}}, T, 1},
      {"a word no longer in the list is not waited for", {{"gone", At(1, T + 1)}, {"a", At(3, T + 6)}}, T, 6},
      {"counted from the schedule's latest day", {{"a", At(3, T + 7)}}, T + 5, 2},
  };
  for (const NextDueCase& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule s;
    s.lastDay = c.lastDay;
    for (const auto& [word, due] : c.scheduled) s.words[word] = due;
    EXPECT_EQ(schedule::DaysToNextDue(s, words, T), c.days);
  }
}

// Only words of the list count. atStage holds s0a and s0b at stage 0, s3 at stage 3 and s5 at
// stage 5. done is learnt, and new1 and new2 were never drawn. gone and gone2 are ignored.
TEST(ScheduleQueries, CountsOfStagesDueWordsAndDrawnWords) {
  Schedule s;
  s.lastDay = T;
  s.words = {{"s0a", At(0, T)},       {"s0b", At(0, T - 2)}, {"s3", At(3, T + 4)}, {"s5", At(5, T - 1)},
             {"done", Learnt(T - 8)}, {"gone", At(2, T)},   {"gone2", Learnt(T)}};
  const std::vector<std::string> words = {"new1", "s0a", "s3", "done", "s0b", "s5", "new2"};
  const schedule::StageCounts counts = schedule::CountStages(s, words);
  EXPECT_EQ(counts.atStage, (std::array<int, 6>{2, 0, 0, 1, 0, 1}));
  EXPECT_EQ(counts.learnt, 1);
  EXPECT_EQ(counts.neverDrawn, 2);
  EXPECT_EQ(schedule::DueCount(s, words, T), 3u);
  // The clock at T − 3 still counts from lastDay T, so the same three are due.
  EXPECT_EQ(schedule::DueCount(s, words, T - 3), 3u);  // the clock behind: still the schedule's day
  // By T + 4, s3 (due T + 4) joins s0a, s0b and s5.
  EXPECT_EQ(schedule::DueCount(s, words, T + 4), 4u);
  EXPECT_TRUE(schedule::AnyScheduled(s, words));
  // A learnt word alone is enough for AnyScheduled.
  EXPECT_TRUE(schedule::AnyScheduled(s, {"new1", "done"}));
  EXPECT_FALSE(schedule::AnyScheduled(s, {"new1", "new2"}));
  EXPECT_FALSE(schedule::AnyScheduled(Schedule{}, words));
}

// ---------------------------------------------------------------------------
// The calendar

TEST(ScheduleDates, KnownDays) {
  // Days count from 1970-01-01, which is day 0.
  EXPECT_EQ(DayOf(1970, 1, 1), 0);
  EXPECT_EQ(DayOf(1970, 1, 2), 1);
  // 1970 and 1971 hold 730 days, January adds 31 and February's first 28 days add 28: 730 + 31 +
  // 28 = 789.
  EXPECT_EQ(DayOf(1972, 2, 29), 789);
  EXPECT_EQ(DayOf(2000, 3, 1), 11017);
  EXPECT_EQ(DayOf(2024, 2, 29), 19782);
  EXPECT_EQ(DayOf(2026, 12, 14), 20801);
  EXPECT_EQ(DayOf(9999, 12, 31), 2932896);
  EXPECT_EQ(schedule::DateText(0), "1970-01-01");
  EXPECT_EQ(schedule::DateText(789), "1972-02-29");
  // One day before DayOf(2000, 3, 1) = 11017, so 2000 is a leap year.
  EXPECT_EQ(schedule::DateText(11016), "2000-02-29");
  EXPECT_EQ(schedule::DateText(20801), "2026-12-14");
  EXPECT_EQ(schedule::DateText(2932896), "9999-12-31");
}

// The day, its text and the text read back, against the standard library's calendar.
void ExpectTheStandardCalendar(Day day) {
  namespace chrono = std::chrono;
  // std::chrono's civil calendar serves as the reference: sys_days counts days from 1970-01-01
  // just as Day does.
  const chrono::year_month_day date{chrono::sys_days{chrono::days{day}}};
  const int y = int(date.year()), m = int(unsigned(date.month())), d = int(unsigned(date.day()));
  ASSERT_EQ(DayOf(y, m, d), day) << y << "-" << m << "-" << d;
  const std::string text = schedule::DateText(day);
  // Sixteen bytes hold the ten characters of YYYY-MM-DD plus the terminating null.
  char expected[16];
  std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", y, m, d);
  ASSERT_EQ(text, expected);
  // Starting at −1 means a ParseDate that reports success without writing the day fails the next
  // check.
  Day parsed = -1;
  ASSERT_TRUE(schedule::ParseDate(text, parsed)) << text;
  ASSERT_EQ(parsed, day) << text;
}

TEST(ScheduleDates, From1970To9999TheyAgreeWithTheStandardCalendar) {
  // Every day of the first four and a half centuries (the leap years that
  // are not, 2100 to 2300, and the one that is, 2400), then every eleventh
  // day, which meets every month and day of the month, and each year's ends.
  const Day everyDayUntil = DayOf(2431, 1, 1);
  // The loop steps by one day until DayOf(2431, 1, 1) and by eleven days after that.
  for (Day day = 0; day <= DayOf(9999, 12, 31); day += day < everyDayUntil ? 1 : 11) {
    ExpectTheStandardCalendar(day);
    // An ASSERT inside the helper ends only the helper, so this check stops the loop at the first
    // failing day instead of reporting millions.
    if (HasFatalFailure()) return;
  }
  for (int year = 1970; year <= 9999; ++year) {
    // DayOf(year, 3, 1) − 1 is February 28 or 29, so both kinds of year have February's last day
    // checked.
    for (const Day day : {DayOf(year, 1, 1), DayOf(year, 2, 28), DayOf(year, 3, 1) - 1, DayOf(year, 12, 31)}) {
      ExpectTheStandardCalendar(day);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(ScheduleDates, OnlyARealDayWrittenYYYYMMDDIsADate) {
  const std::pair<const char*, Day> good[] = {
      {"1970-01-01", 0},           {"2000-02-29", DayOf(2000, 2, 29)}, {"2024-02-29", DayOf(2024, 2, 29)},
      {"2026-04-30", DayOf(2026, 4, 30)}, {"9999-12-31", DayOf(9999, 12, 31)},
  };
  for (const auto& [text, expected] : good) {
    Day day = -1;
    EXPECT_TRUE(schedule::ParseDate(text, day)) << text;
    EXPECT_EQ(day, expected) << text;
  }
  // Each of these is refused: days the calendar lacks, years outside 1970 to 9999, fields without
  // zero padding, other separators, spaces, signs, trailing characters, full-width digits and the
  // empty string.
  const char* bad[] = {
      "2026-02-29",  // not a leap year
      "1900-02-29",  // a century is not, unless it is a fourth one
      "2100-02-29",  "2026-02-30", "2026-04-31", "2026-06-31", "2026-09-31", "2026-11-31",
      "2026-01-32",  "2026-12-00", "2026-00-10", "2026-13-01", "1969-12-31", "0000-01-01",
      "10000-01-01", "2026-1-05",  "2026-01-5",  "26-01-05",   "2026/12/14", "2026-12-14 ",
      " 2026-12-14", "+026-12-14", "2026-12-1a", "2026-12--1", "20261214",   "",
      "2026-12-14x", "２０２６-12-14",
  };
  for (const char* text : bad) {
    Day day = -1;
    EXPECT_FALSE(schedule::ParseDate(text, day)) << '"' << text << '"';
  }
}

// ---------------------------------------------------------------------------
// The file

Schedule Sample() {
  Schedule s;
  s.lastDay = DayOf(2026, 12, 14);
  s.words = {{"余裕綽々", At(0, DayOf(2026, 12, 14))},
             {"一期一会", At(3, DayOf(2026, 12, 21))},
             {"大器晩成", Learnt(DayOf(2026, 12, 10))},
             {"ab", At(5, DayOf(2027, 1, 13))}};
  return s;
}

// The exact text EncodeSchedule writes for Sample: the day line, the header, then one row per word
// with its stage or learnt, its date and the word. A learnt row carries the day it was learnt.
const std::string kSampleFile =
    "day 2026-12-14\n"
    "stage due word\n"
    "5 2027-01-13 ab\n"
    "3 2026-12-21 一期一会\n"
    "0 2026-12-14 余裕綽々\n"
    "learnt 2026-12-10 大器晩成\n";

TEST(ScheduleFile, WrittenAsAPersonReadsItAndReadBack) {
  // Encoding must match the text byte for byte.
  EXPECT_EQ(schedule::EncodeSchedule(Sample()), kSampleFile);
  Schedule read;
  std::string error;
  ASSERT_TRUE(schedule::DecodeSchedule(kSampleFile, read, error)) << error;
  EXPECT_EQ(read, Sample());
}

// Word i is drawn on each day where (i * 7 + day) % 5 == 0, so every word is drawn every fifth day
// from its first day among days 0 to 4. A draw is let pass when (i + day) % 4 == 0. The words
// therefore climb, fall back and some become learnt before the round trip.
TEST(ScheduleFile, AScheduleOfDrawsReadsBackTheSame) {
  Schedule s;
  const std::vector<std::string> words = Names(50, "語");
  for (int day = 0; day < 90; ++day)
    for (int i = 0; i < 50; ++i)
      if ((i * 7 + day) % 5 == 0) schedule::RecordDraw(s, words[i], (i + day) % 4 != 0, T + day);
  ASSERT_EQ(s.words.size(), 50u);
  Schedule read;
  std::string error;
  ASSERT_TRUE(schedule::DecodeSchedule(schedule::EncodeSchedule(s), read, error)) << error;
  EXPECT_EQ(read, s);
}

TEST(ScheduleFile, AFreshScheduleIsTwoLinesOf1970) {
  // A default Schedule has lastDay 0, which is written as 1970-01-01.
  EXPECT_EQ(schedule::EncodeSchedule(Schedule{}), "day 1970-01-01\nstage due word\n");
  Schedule read;
  read.lastDay = T;
  read.words["x"] = At(1, T);
  std::string error;
  // read starts filled, so the equality check shows that decoding replaces both lastDay and the
  // words.
  ASSERT_TRUE(schedule::DecodeSchedule("day 1970-01-01\nstage due word\n", read, error)) << error;
  EXPECT_EQ(read, Schedule{});
}

TEST(ScheduleFile, WhatCouldNotBeReadBackIsNotWritten) {
  // A word with a space would split into fields, and a day past 9999 has
  // no date: the file keeps the rest readable.
  Schedule s = Sample();
  s.words["two words"] = At(1, T);
  // Five days past the last writable date.
  s.words["late"] = At(1, DayOf(9999, 12, 31) + 5);
  const std::string bytes = schedule::EncodeSchedule(s);
  EXPECT_EQ(bytes.find("two words"), std::string::npos);
  Schedule read;
  std::string error;
  ASSERT_TRUE(schedule::DecodeSchedule(bytes, read, error)) << error;
  EXPECT_FALSE(read.words.contains("two words"));
  // A due day past 9999-12-31 is written as 9999-12-31, and that is what reads back.
  EXPECT_EQ(read.words.at("late"), At(1, DayOf(9999, 12, 31)));
  // Sample's four words plus late: the word with a space is left out.
  EXPECT_EQ(read.words.size(), 5u);
}

// Reading accepts CR LF line ends, a leading byte-order mark, tabs and runs of spaces between
// fields, blank or whitespace-only lines, a missing final line end and any order of rows. The
// header line itself stays single-spaced in every case, because a refused case shows a doubled
// space there is rejected.
TEST(ScheduleFile, WhatEditorsDoToTextIsReadAsWhatItIs) {
  const std::pair<const char*, std::string> cases[] = {
      {"CR LF", "day 2026-12-14\r\nstage due word\r\n5 2027-01-13 ab\r\n0 2026-12-14 余裕綽々\r\n"
                "3 2026-12-21 一期一会\r\nlearnt 2026-12-10 大器晩成\r\n"},
      {"a byte-order mark", "\xEF\xBB\xBF" + kSampleFile},
      {"tabs and runs of spaces", "day\t2026-12-14\nstage due word\n5\t2027-01-13\tab\n  0  2026-12-14   余裕綽々\n"
                                  "3 \t2026-12-21 一期一会 \nlearnt 2026-12-10\t大器晩成\t\n"},
      {"blank lines", "\nday 2026-12-14\n\nstage due word\n\n5 2027-01-13 ab\n \t\n0 2026-12-14 余裕綽々\n"
                      "3 2026-12-21 一期一会\r\n\r\nlearnt 2026-12-10 大器晩成\n\n"},
      {"no last line end", "day 2026-12-14\nstage due word\n5 2027-01-13 ab\n0 2026-12-14 余裕綽々\n"
                           "3 2026-12-21 一期一会\nlearnt 2026-12-10 大器晩成"},
      {"another order", "day 2026-12-14\nstage due word\nlearnt 2026-12-10 大器晩成\n3 2026-12-21 一期一会\n"
                        "0 2026-12-14 余裕綽々\n5 2027-01-13 ab\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    Schedule read;
    std::string error;
    ASSERT_TRUE(schedule::DecodeSchedule(bytes, read, error)) << error;
    EXPECT_EQ(read, Sample());
  }
}

struct DamageCase {
  const char* name;
  std::string bytes;
  // The whole message. Its line number counts blank lines too.
  std::string error;
};

// read starts as Sample, so the last check shows a refused file leaves an empty schedule, neither
// half read nor untouched.
TEST(ScheduleFile, ADamagedFileIsRefusedWithItsLineAndCause) {
  const std::string head = "day 2026-12-14\nstage due word\n";
  const DamageCase cases[] = {
      {"empty", "", "line 1: the schedule is empty"},
      {"only a byte-order mark", "\xEF\xBB\xBF", "line 1: the schedule is empty"},
      {"only blank lines", "\n \r\n", "line 3: the schedule is empty"},
      {"no day line", "stage due word\n0 2026-12-14 a\n", "line 1: the first line is not \"day YYYY-MM-DD\""},
      {"the day line's word", "date 2026-12-14\nstage due word\n", "line 1: the first line is not \"day YYYY-MM-DD\""},
      {"the day line without a date", "day\nstage due word\n", "line 1: the first line is not \"day YYYY-MM-DD\""},
      {"the day line too long", "day 2026-12-14 x\nstage due word\n",
       "line 1: the first line is not \"day YYYY-MM-DD\""},
      {"no real day", "day 2026-02-29\nstage due word\n", "line 1: \"2026-02-29\" is not a date"},
      {"cut after the day line", "day 2026-12-14\n", "line 2: expected \"stage due word\""},
      {"a wrong header", "day 2026-12-14\nstage word due\n", "line 2: expected \"stage due word\""},
      {"the header spaced otherwise", "day 2026-12-14\nstage  due word\n", "line 2: expected \"stage due word\""},
      {"the day line twice", "day 2026-12-14\nday 2026-12-14\nstage due word\n",
       "line 2: expected \"stage due word\""},
      {"a stage past the last", head + "6 2026-12-14 a\n", "line 3: \"6\" is not a stage (0 to 5 or learnt)"},
      {"a negative stage", head + "-1 2026-12-14 a\n", "line 3: \"-1\" is not a stage (0 to 5 or learnt)"},
      {"a stage with a zero before it", head + "01 2026-12-14 a\n",
       "line 3: \"01\" is not a stage (0 to 5 or learnt)"},
      {"a stage in capitals", head + "Learnt 2026-12-14 a\n",
       "line 3: \"Learnt\" is not a stage (0 to 5 or learnt)"},
      {"a stage of letters", head + "x 2026-12-14 a\n", "line 3: \"x\" is not a stage (0 to 5 or learnt)"},
      {"the date and the stage swapped", head + "2026-12-14 1 a\n",
       "line 3: \"2026-12-14\" is not a stage (0 to 5 or learnt)"},
      {"a due date that is no day", head + "0 2026-12-14 a\n2 2026-04-31 b\n", "line 4: \"2026-04-31\" is not a date"},
      {"a learnt date that is no day", head + "learnt 1969-12-31 a\n", "line 3: \"1969-12-31\" is not a date"},
      {"a word twice", head + "0 2026-12-14 余裕綽々\n1 2026-12-15 一期一会\n3 2026-12-20 余裕綽々\n",
       "line 5: the word \"余裕綽々\" comes twice"},
      {"no word", head + "0 2026-12-14\n", "line 3: expected the stage, the day it is due and the word"},
      {"a stage alone", head + "learnt\n", "line 3: expected the stage, the day it is due and the word"},
      {"a word with a space", head + "0 2026-12-14 two words\n",
       "line 3: more than the stage, the day it is due and the word"},
      {"a line cut and joined", head + "0 2026-12-14 a1 2026-12-15 b\n",
       "line 3: more than the stage, the day it is due and the word"},
      {"blank lines counted", "day 2026-12-14\n\nstage due word\r\n\r\n0 2026-12-14 a\n\n3 2026-13-01 b\n",
       "line 7: \"2026-13-01\" is not a date"},
      {"a byte-order mark not at the start", "day 2026-12-14\n\xEF\xBB\xBFstage due word\n",
       "line 2: expected \"stage due word\""},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule read = Sample();
    std::string error;
    EXPECT_FALSE(schedule::DecodeSchedule(c.bytes, read, error));
    EXPECT_EQ(error, c.error);
    // Each refusal must leave read equal to an empty Schedule.
    EXPECT_EQ(read, Schedule{});  // nothing half read
  }
}

}  // namespace

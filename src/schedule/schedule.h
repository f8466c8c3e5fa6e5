// The spaced review: every word drawn has a stage and a day it is due
// again. A word answered right while due goes up a stage and waits longer
// (1, 3, 7, 14, then 30 days); let pass while due it goes back to stage 0,
// due at once. Before its day a draw changes nothing, answered or not: only
// the planned gap tests the memory, and a normal game, which draws every
// word twice, would otherwise send most words back to stage 0 every day.
// Right at the last stage a word is learnt and leaves the review until a
// miss brings it back. The game plays the same with it or without it: the schedule
// only follows the draws the study record counts (save/study.h).
//
// On disk, beside each study record, as text a person can read:
//   day 2026-12-14          the latest day the schedule saw: today is never before it
//   stage due word
//   0 2026-12-14 余裕綽々
//   3 2026-12-21 一期一会
//   learnt 2026-12-10 大器晩成   (the day it was learnt)
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/history.h"
#include "media/date.h"

namespace schedule {

// Days in the player's calendar, counted from 1970-01-01.
using Day = int32_t;

inline constexpr int kLastStage = 5;
// The wait after reaching each stage, in days; stage 0 is due at once.
inline constexpr std::array<int, kLastStage + 1> kWaitDays = {0, 1, 3, 7, 14, 30};
// A review game draws at most this many due words.
inline constexpr size_t kMostReviewWords = 30;
// A first schedule made from an old record spreads the words it knows
// were always answered over the days from tomorrow, this many a day.
inline constexpr size_t kMostFirstDuePerDay = 30;

inline constexpr const char* kScheduleHeader = "stage due word";
// A schedule of thousands of words; past this it is not read.
inline constexpr size_t kScheduleLimit = 1024 * 1024;

struct WordDue {
  int stage = 0;  // 0..kLastStage
  Day due = 0;    // learnt: the day it was learnt
  bool learnt = false;
  bool operator==(const WordDue&) const = default;
};

struct Schedule {
  Day lastDay = 0;  // the latest day it saw; 0 for a schedule never used
  std::map<std::string, WordDue> words;  // by the word itself; a word never drawn has none
  bool operator==(const Schedule&) const = default;
};

// Dates as the calendar gives them. ParseDate takes YYYY-MM-DD only, a real
// day from 1970 to 9999.
Day DayOf(int year, int month, int day);
bool ParseDate(std::string_view text, Day& day);
std::string DateText(Day day);
// The platform's calendar day, and back.
Day DayOf(const media::Date& date);
media::Date DateOf(Day day);

// Today for the schedule: the clock's day, or the schedule's latest day
// when the clock is behind it (set back), so nothing comes due earlier.
Day Today(const Schedule& schedule, Day clockDay);

// One draw of a game that the study record counts, on `today`: answered
// right, or let pass. Also moves the schedule's latest day to `today`.
void RecordDraw(Schedule& schedule, const std::string& word, bool answered, Day today);

// Whether `word` is due on `today` (new words are not: they were never drawn).
bool IsDue(const Schedule& schedule, const std::string& word, Day today);

// The first schedule of a record kept before there was one: `tallies` in
// the order of `words`. Words with misses are stage 0, due today; words
// always answered are stage 1, due from tomorrow, at most
// kMostFirstDuePerDay on one day, in the words' order.
Schedule FirstSchedule(const std::vector<std::string>& words, const std::vector<game::Tally>& tallies, Day today);

// The words a review game draws (indices into `words`): those due today,
// the most overdue first, then the most missed (drawn - answered in
// `tallies`), then in the words' order; at most kMostReviewWords. When
// their number is not a whole number of rounds of three, the last round is
// filled with the words due soonest after today, then with words never
// drawn, in the words' order.
std::vector<int16_t> ReviewWords(const Schedule& schedule, const std::vector<std::string>& words,
                                 const std::vector<game::Tally>& tallies, Day today);

// How many of `words` are due on `today`.
size_t DueCount(const Schedule& schedule, const std::vector<std::string>& words, Day today);
// The days from `today` to the next word of `words` that falls due; none
// when no word is waiting (all learnt, or none drawn).
std::optional<int> DaysToNextDue(const Schedule& schedule, const std::vector<std::string>& words, Day today);
// Whether any of `words` has been drawn.
bool AnyScheduled(const Schedule& schedule, const std::vector<std::string>& words);

// How many of `words` stand at each stage, are learnt, or were never drawn.
struct StageCounts {
  std::array<int, kLastStage + 1> atStage{};
  int learnt = 0;
  int neverDrawn = 0;
};
StageCounts CountStages(const Schedule& schedule, const std::vector<std::string>& words);

// False, with the line and the cause in `error`, for anything but a
// schedule this game could have written or a person could have edited.
// CR LF line ends and a UTF-8 byte-order mark are read as what they are.
std::string EncodeSchedule(const Schedule& schedule);
bool DecodeSchedule(std::string_view bytes, Schedule& schedule, std::string& error);

}  // namespace schedule

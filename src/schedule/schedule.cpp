/*
 * Keeps each word's place in the spaced review and reads and writes it as text. Dates become Day
 * counts through DayOf and go back through DateOf, and ParseDate and DateText carry them to and
 * from the file. RecordDraw moves one word at each counted draw and lifts lastDay, which Today
 * then uses as a floor under the clock, so IsDue, DueCount, ReviewWords and DaysToNextDue read a
 * day that never goes back. FirstSchedule builds a schedule from tallies alone, and EncodeSchedule
 * and DecodeSchedule pass through a day line, the header, then one line per word.
 */
#include "schedule/schedule.h"

#include <algorithm>
#include <tuple>

namespace schedule {

namespace {

// The range ParseDate accepts and WritableDate clamps to, so every date written reads back.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month is 1 to 12 here; February has 29 days in 2024 and 2000 but not in 1900.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Digits only, as a number; false for anything else.
bool Digits(std::string_view text, int& value) {
  // An empty text gives true with 0; both callers fix the length first (ParseDate by position, a
  // stage by size 1), so the value stays small.
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Pads with zeros up to `width` and keeps a longer number whole: 7 at width 2 gives "07".
void AppendPadded(std::string& out, int value, size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

const WordDue* Find(const Schedule& schedule, const std::string& word) {
  const auto it = schedule.words.find(word);
  return it == schedule.words.end() ? nullptr : &it->second;
}

bool Waiting(const WordDue* due) { return due != nullptr && !due->learnt; }

// A word past the end of `tallies` has no misses, and a tally with more answers than draws gives 0
// rather than a difference below zero.
uint32_t Misses(const std::vector<game::Tally>& tallies, size_t index) {
  if (index >= tallies.size()) return 0;
  const game::Tally& t = tallies[index];
  return t.drawn > t.answered ? t.drawn - t.answered : 0;
}

// The words a review fills its last round with: those waiting for a later
// day, the soonest first, then those never drawn.
std::vector<int16_t> FillWords(const Schedule& schedule, const std::vector<std::string>& words, Day today) {
  // Learnt words and words due today or earlier go in neither list: when ReviewWords fills, it has
  // already taken every due word.
  std::vector<std::pair<Day, int16_t>> soon;
  std::vector<int16_t> neverDrawn;
  for (size_t i = 0; i < words.size(); ++i) {
    const WordDue* due = Find(schedule, words[i]);
    if (due == nullptr) neverDrawn.push_back(static_cast<int16_t>(i));
    else if (!due->learnt && due->due > today) soon.emplace_back(due->due, static_cast<int16_t>(i));
  }
  // Pairs sort by day, then by index, so words due on the same day keep the words' order.
  std::sort(soon.begin(), soon.end());
  std::vector<int16_t> out;
  for (const auto& [day, index] : soon) out.push_back(index);
  out.insert(out.end(), neverDrawn.begin(), neverDrawn.end());
  return out;
}

// ---------------------------------------------------------------------------
// The file

constexpr std::string_view kDayField = "day";
constexpr std::string_view kLearntField = "learnt";

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// A word that would not read back as one field: it is left out of the file
// rather than make the whole file unreadable.
bool Writable(const std::string& word) {
  return !word.empty() && word.find_first_of(" \t\r\n") == std::string::npos;
}

// A day ParseDate reads back: the calendar's ends hold what lies past them.
std::string WritableDate(Day day) {
  return DateText(std::clamp(day, DayOf(kFirstYear, 1, 1), DayOf(kLastYear, 12, 31)));
}

// Runs of spaces and tabs split fields, and leading or trailing ones add no empty field, so a
// whitespace-only line gives none and DecodeLines passes it as blank.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsSeparator(line[at])) ++at;
    if (at == line.size()) break;
    const size_t start = at;
    while (at < line.size() && !IsSeparator(line[at])) ++at;
    out.push_back(line.substr(start, at - start));
  }
  return out;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text.substr(0, 40)) + "\""; }

std::string DecodeDayLine(std::string_view line, Day& lastDay) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() != 2 || fields[0] != kDayField) return "the first line is not \"day YYYY-MM-DD\"";
  if (!ParseDate(fields[1], lastDay)) return Quoted(fields[1]) + " is not a date";
  return {};
}

std::string DecodeWordLine(std::string_view line, Schedule& schedule) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() < 3) return "expected the stage, the day it is due and the word";
  // A word holds no space: a line of more fields is none the game wrote.
  if (fields.size() > 3) return "more than the stage, the day it is due and the word";
  WordDue due;
  int stage = 0;
  // Only "learnt" or a single digit up to kLastStage is a stage, so "05" and "+3" are refused; a
  // learnt word takes the last stage whatever else the line says.
  if (fields[0] == kLearntField) {
    due = {kLastStage, 0, true};
  } else if (fields[0].size() == 1 && Digits(fields[0], stage) && stage <= kLastStage) {
    due.stage = stage;
  } else {
    return Quoted(fields[0]) + " is not a stage (0 to " + std::to_string(kLastStage) + " or learnt)";
  }
  if (!ParseDate(fields[1], due.due)) return Quoted(fields[1]) + " is not a date";
  // emplace keeps the first entry and reports the repeat, and the error then makes DecodeSchedule
  // drop the whole schedule.
  if (!schedule.words.emplace(fields[2], due).second) return "the word " + Quoted(fields[2]) + " comes twice";
  return {};
}

// Each line of `bytes` with its number, blank lines left out; false with
// the line and the cause in `error` as soon as `decodeLine` gives a cause.
template <typename DecodeLine>
bool DecodeLines(std::string_view bytes, DecodeLine decodeLine, int& lines, std::string& error) {
  lines = 0;
  // number counts every line, blank ones too, so an error names the line an editor shows; a final
  // newline adds no empty line because the loop stops once bytes is empty.
  for (int number = 1; !bytes.empty(); ++number) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // After the loop, lines is the number of the last line seen, which DecodeSchedule uses to name
    // the line after the end.
    lines = number;
    if (Fields(line).empty()) continue;
    const std::string cause = decodeLine(line);
    if (!cause.empty()) {
      error = "line " + std::to_string(number) + ": " + cause;
      return false;
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dates: the proleptic Gregorian calendar counted in eras of 400 years,
// each of which repeats the last, from March so that the leap day falls last.

Day DayOf(int year, int month, int day) {
  // Example: 1970-01-01 counts in the year before (y 1969), January is month 10 from March, so
  // dayOfYear 306, era 4, yearOfEra 369, dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
  const int y = month <= 2 ? year - 1 : year;
  // Rounds the era down for years below zero, where plain division would round toward zero.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

bool ParseDate(std::string_view text, Day& day) {
  // Exactly YYYY-MM-DD: "2026-1-4" or a trailing space fails before any digit is read.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int year, month, dayOfMonth;
  if (!Digits(text.substr(0, 4), year) || !Digits(text.substr(5, 2), month) || !Digits(text.substr(8, 2), dayOfMonth))
    return false;
  if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return false;
  // Checked against the real month, so 2025-02-29 and 2026-04-31 are refused rather than rolled
  // into the next month.
  if (dayOfMonth < 1 || dayOfMonth > DaysInMonth(year, month)) return false;
  day = DayOf(year, month, dayOfMonth);
  return true;
}

media::Date DateOf(Day day) {
  // The reverse of DayOf: dayOfYear counts from 1 March, so the month is turned back to start in
  // January, and January and February move on to the next year.
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int dayOfMonth = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const int month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, dayOfMonth};
}

Day DayOf(const media::Date& date) { return DayOf(date.year, date.month, date.day); }

std::string DateText(Day day) {
  const media::Date date = DateOf(day);
  std::string out;
  AppendPadded(out, date.year, 4);
  out += '-';
  AppendPadded(out, date.month, 2);
  out += '-';
  AppendPadded(out, date.day, 2);
  return out;
}

// ---------------------------------------------------------------------------
// The rule

Day Today(const Schedule& schedule, Day clockDay) { return std::max(clockDay, schedule.lastDay); }

void RecordDraw(Schedule& schedule, const std::string& word, bool answered, Day today) {
  // A clock set back never brings a word due earlier than the schedule has seen.
  today = Today(schedule, today);
  schedule.lastDay = today;
  // For a new word, try_emplace leaves a default entry and reports fresh, and each branch below
  // then sets it.
  const auto [it, fresh] = schedule.words.try_emplace(word);
  WordDue& w = it->second;
  if (!answered) {
    // Only a draw on or after its day tests a waiting word: one let pass
    // before it (in a round whose other words were chosen) keeps it waiting.
    if (fresh || w.learnt || w.due <= today) w = {0, today, false};
  } else if (fresh) {
    // A first draw answered right starts at stage 1, due the next day.
    w = {1, today + kWaitDays[1], false};
  } else if (w.learnt || w.due > today) {
    // Learnt stays learnt; answered before its day, it keeps stage and day.
  } else if (w.stage >= kLastStage) {
    // Answered while due at the last stage: the word is learnt, and today is kept as the day it
    // was learnt.
    w = {kLastStage, today, true};
  } else {
    // Example: stage 2 due on day 100, answered on day 102, becomes stage 3, due on 102 + 7 = 109;
    // the wait is counted from the answer, not from the old due day.
    w = {w.stage + 1, today + kWaitDays[w.stage + 1], false};
  }
}

bool IsDue(const Schedule& schedule, const std::string& word, Day today) {
  const WordDue* due = Find(schedule, word);
  return Waiting(due) && due->due <= Today(schedule, today);
}

Schedule FirstSchedule(const std::vector<std::string>& words, const std::vector<game::Tally>& tallies, Day today) {
  Schedule schedule;
  // lastDay starts at today, so Today never gives an earlier day for this schedule.
  schedule.lastDay = today;
  size_t alwaysAnswered = 0;
  // Stops at the shorter list; a word listed twice keeps its first entry through try_emplace.
  for (size_t i = 0; i < words.size() && i < tallies.size(); ++i) {
    const game::Tally& t = tallies[i];
    if (t.drawn == 0) continue;
    if (t.answered < t.drawn) {
      schedule.words.try_emplace(words[i], WordDue{0, today, false});
      continue;
    }
    // Example: the first 30 always-answered words are due today + 1, the 31st to the 60th today +
    // 2.
    const Day due = today + 1 + static_cast<Day>(alwaysAnswered / kMostFirstDuePerDay);
    schedule.words.try_emplace(words[i], WordDue{1, due, false});
    ++alwaysAnswered;
  }
  return schedule;
}

std::vector<int16_t> ReviewWords(const Schedule& schedule, const std::vector<std::string>& words,
                                 const std::vector<game::Tally>& tallies, Day today) {
  today = Today(schedule, today);
  struct Due {
    Day due;
    uint32_t misses;
    int16_t index;
  };
  std::vector<Due> due;
  for (size_t i = 0; i < words.size(); ++i) {
    const WordDue* w = Find(schedule, words[i]);
    if (Waiting(w) && w->due <= today) due.push_back({w->due, Misses(tallies, i), static_cast<int16_t>(i)});
  }
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    // Ascending due day puts the most overdue first; swapping a and b in the middle field sorts
    // misses descending; index then breaks ties in ascending order.
    return std::tie(a.due, b.misses, a.index) < std::tie(b.due, a.misses, b.index);
  });
  // The cut comes after sorting, so the words kept are the most overdue and, among those, the most
  // missed.
  if (due.size() > kMostReviewWords) due.resize(kMostReviewWords);
  std::vector<int16_t> out;
  for (const Due& d : due) out.push_back(d.index);
  // Rounds are of three: 7 due words take 2 fill words to make 9; with too few fill words the last
  // round stays short.
  if (out.size() % 3 == 0) return out;
  for (int16_t index : FillWords(schedule, words, today)) {
    if (out.size() % 3 == 0) break;
    out.push_back(index);
  }
  return out;
}

size_t DueCount(const Schedule& schedule, const std::vector<std::string>& words, Day today) {
  return std::count_if(words.begin(), words.end(),
                       [&](const std::string& word) { return IsDue(schedule, word, today); });
}

// Only words due after today count: with today 100 and words due on 101 and 103, the result is 1,
// and a word due now adds nothing.
std::optional<int> DaysToNextDue(const Schedule& schedule, const std::vector<std::string>& words, Day today) {
  today = Today(schedule, today);
  std::optional<int> next;
  for (const std::string& word : words) {
    const WordDue* w = Find(schedule, word);
    if (!Waiting(w) || w->due <= today) continue;
    const int days = w->due - today;
    if (!next || days < *next) next = days;
  }
  return next;
}

// Learnt words keep an entry, so they count as drawn here.
bool AnyScheduled(const Schedule& schedule, const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& word) { return schedule.words.contains(word); });
}

StageCounts CountStages(const Schedule& schedule, const std::vector<std::string>& words) {
  StageCounts counts;
  for (const std::string& word : words) {
    const WordDue* w = Find(schedule, word);
    // The clamp keeps any stage outside 0..kLastStage within the bounds of atStage.
    if (w == nullptr) ++counts.neverDrawn;
    else if (w->learnt) ++counts.learnt;
    else ++counts.atStage[std::clamp(w->stage, 0, kLastStage)];
  }
  return counts;
}

// ---------------------------------------------------------------------------
// The file

std::string EncodeSchedule(const Schedule& schedule) {
  // The day line and the header come first even with no words, and DecodeSchedule needs both; the
  // map writes the words in byte order.
  std::string out = std::string(kDayField) + " " + WritableDate(schedule.lastDay) + "\n" + kScheduleHeader + "\n";
  for (const auto& [word, w] : schedule.words) {
    if (!Writable(word)) continue;
    out += w.learnt ? std::string(kLearntField) : std::to_string(std::clamp(w.stage, 0, kLastStage));
    out += " " + WritableDate(w.due) + " " + word + "\n";
  }
  return out;
}

bool DecodeSchedule(std::string_view bytes, Schedule& schedule, std::string& error) {
  // Cleared first, and again on failure, so a failed read never leaves part of a schedule behind.
  schedule = {};
  // Editors on some systems mark UTF-8 text so at its start.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  int linesRead = 0;  // not blank
  const auto decodeLine = [&](std::string_view line) -> std::string {
    // linesRead counts only the lines that are not blank, so blank lines anywhere are passed over
    // without moving the day line or the header.
    switch (linesRead++) {
      case 0:
        return DecodeDayLine(line, schedule.lastDay);
      case 1:
        if (line != kScheduleHeader) return "expected \"" + std::string(kScheduleHeader) + "\"";
        return {};
      default:
        return DecodeWordLine(line, schedule);
    }
  };
  int lines = 0;
  bool read = DecodeLines(bytes, decodeLine, lines, error);
  if (read && linesRead < 2) {
    error = "line " + std::to_string(lines + 1) + ": " +
            (linesRead == 0 ? std::string("the schedule is empty")
                              : "expected \"" + std::string(kScheduleHeader) + "\"");
    read = false;
  }
  if (!read) schedule = {};
  return read;
}

}  // namespace schedule

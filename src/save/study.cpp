/*
 * Keeps, across games, how often each idiom was drawn and answered: the built-in game's record is
 * indexed by idiom and a list's record is keyed by word text. At a game's end, AddToStudy counts
 * the game's draws into whichever record a StudyFile describes. It reads the file first, and the
 * review schedule when one is asked for, moving an unreadable file aside before a fresh one is
 * written. It then writes both files in one WriteFiles call. The LookAt functions only read,
 * falling back to an empty record or a newly made schedule, and RecoverStudy finishes a write that
 * an earlier run left half done.
 */
#include "save/study.h"

#include <charconv>
#include <functional>
#include <vector>

#include "game/idiom_table.h"
#include "game/paths.h"
#include "media/warn.h"

namespace save {

namespace {

using game::HistoryState;
using media::Warn;

// Saturates rather than wrapping, so a figure stuck at kMostTimes stays there.
uint32_t AddOne(uint32_t n) { return n < kMostTimes ? n + 1 : n; }

// Whether the record counts this draw of the game: the rows solved before a
// resumed game was saved were counted by the game that saved them, and the
// round in play when saving is counted by the game that continues it.
bool Counts(const game::Game& g, GameEnd end, const game::DrawnIdiom& draw) {
  // Rows solved before a resumed game was saved were counted when it was saved.
  if (draw.round == game::kBeforeTheSave) return false;
  // A saved game leaves its current round to the game that continues it; a finished game counts
  // every round since the save.
  return end == GameEnd::Finished || draw.round != game::RoundNumber(g);
}

// Splits on runs of spaces and tabs, with no empty fields: " 3\t 5 7" gives "3", "5" and "7".
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    // find_first_of returns npos on the last field, and min turns that into the line's end.
    const size_t end = std::min(line.find_first_of(" \t", start), line.size());
    out.push_back(line.substr(start, end - start));
    at = end;
  }
  return out;
}

// At most nine digits, so 999999999 is the largest value and always fits a uint32_t, which is why
// from_chars' result goes unchecked; signs, spaces and empty text are refused.
bool Count(std::string_view text, uint32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return true;
}

// The first line must equal the header exactly, blank lines are skipped, and the first bad line
// stops the read with "line N: cause". decodeLine may already have filled in part of the record,
// so callers clear it on failure.
bool DecodeLines(std::string_view bytes, std::string_view header,
                 const std::function<std::string(std::string_view line)>& decodeLine, std::string& error) {
  // Editors on some systems mark UTF-8 text so at its start.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  // A record emptied by hand holds no figures yet.
  if (bytes.empty()) return true;
  for (int number = 1; !bytes.empty(); ++number) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    // With no newline left, the rest is the last line.
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    // Drops the carriage return, so CRLF files read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string cause;
    if (number == 1) {
      if (line != header) cause = "the first line is not \"" + std::string(header) + "\"";
    } else if (line.find_first_not_of(" \t") != std::string_view::npos) {
      cause = decodeLine(line);
    }
    if (!cause.empty()) {
      error = "line " + std::to_string(number) + ": " + cause;
      return false;
    }
  }
  return true;
}

using Decode = std::function<bool(std::string_view bytes, std::string& error)>;

// A file of records read with `decode`: whether it is there and usable, and
// why not.
enum class RecordFile : uint8_t { Missing, Read, Unusable };
// The limit is enforced here too, so a file of more than `limit` bytes is refused rather than read
// in part.
RecordFile ReadRecordFile(media::Platform& p, const std::string& path, size_t limit, const Decode& decode,
                          std::string& reason) {
  std::string bytes;
  const media::FileStatus status = p.ReadFile(path, limit, bytes, reason);
  if (status == media::FileStatus::Missing) return RecordFile::Missing;
  if (status == media::FileStatus::Failed) return RecordFile::Unusable;
  if (bytes.size() > limit) {
    reason = path + " is longer than " + std::to_string(limit) + " bytes";
    return RecordFile::Unusable;
  }
  return decode(bytes, reason) ? RecordFile::Read : RecordFile::Unusable;
}

}  // namespace

// True when the path may be written: the file is missing, was read, or was unusable but moved
// aside. False, with a warning, only when it could be neither read nor moved.
bool ReadOrSetAside(media::Platform& p, const std::string& path, size_t limit, const Decode& decode, const char* what) {
  std::string reason;
  if (ReadRecordFile(p, path, limit, decode, reason) != RecordFile::Unusable) return true;
  std::string keptAs, error;
  if (p.KeepAside(path, keptAs, error)) {
    Warn(std::string(what) + " " + path + " cannot be used (" + reason + "); it is kept as " + keptAs +
         " and a fresh one begins");
    return true;
  }
  Warn(std::string(what) + " " + path + " cannot be used (" + reason + ") nor kept aside (" + error +
       "); it is not written over");
  return false;
}

namespace {

// tallyOf finds a word's figures inside whichever record is being updated, so the same loop serves
// both kinds of record.
void AddGameTo(const game::Game& g, GameEnd end, const std::function<game::Tally&(int16_t word)>& tallyOf) {
  for (const game::DrawnIdiom& draw : g.History.draws) {
    if (!Counts(g, end, draw)) continue;
    game::Tally& tally = tallyOf(draw.idiom);
    tally.drawn = AddOne(tally.drawn);
    if (draw.answered) tally.answered = AddOne(tally.answered);
  }
}

bool AddsAnything(const game::Game& g, GameEnd end) {
  for (const game::DrawnIdiom& draw : g.History.draws)
    if (Counts(g, end, draw)) return true;
  return false;
}

// Cuts the text to its first 40 bytes for error messages.
std::string Quoted(std::string_view text) { return "\"" + std::string(text.substr(0, 40)) + "\""; }

// One line of figures into the record; the cause when it is not one.
std::string DecodeLine(std::string_view line, StudyRecord& record, std::array<bool, game::kIdiomCount>& seen) {
  const std::vector<std::string_view> fields = Fields(line);
  // The idiom text is optional on reading, but when present it must be the table's idiom for that
  // index.
  if (fields.size() < 3 || fields.size() > 4) return "expected index, drawn, answered and the idiom";
  uint32_t index, drawn, answered;
  if (!Count(fields[0], index) || index >= game::kIdiomCount) return Quoted(fields[0]) + " is not an idiom index";
  if (!Count(fields[1], drawn)) return Quoted(fields[1]) + " is not a count";
  if (!Count(fields[2], answered)) return Quoted(fields[2]) + " is not a count";
  if (answered > drawn) return "more answers than draws";
  // seen rejects a repeated index, where the later line would otherwise overwrite the earlier one.
  if (seen[index]) return "index " + std::to_string(index) + " comes twice";
  if (fields.size() == 4 && fields[3] != game::kIdiomTable[index].idiom)
    return Quoted(fields[3]) + " is not the idiom of index " + std::to_string(index);
  seen[index] = true;
  record[index] = {drawn, answered};
  return {};
}

// A list's line of figures into the record; the cause when it is not one.
std::string DecodeWordLine(std::string_view line, WordStudy& record) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() != 3) return "expected drawn, answered and the word";
  uint32_t drawn, answered;
  if (!Count(fields[0], drawn) || !Count(fields[1], answered)) return "a count is not a number";
  if (answered > drawn) return "more answers than draws";
  // emplace returns false when the word is already there, which catches duplicates.
  if (!record.emplace(fields[2], game::Tally{drawn, answered}).second) return "a word comes twice";
  return {};
}

std::string StudyPath(const game::Game& g) { return g.SaveFolder + game::kStudyFile; }

// One study record on disk: where it is, how large it may be, how it is
// read into the record in memory, where a drawn word's figures stand
// there, and how it is written.
struct StudyFile {
  std::string path;
  size_t limit = 0;
  Decode decode;
  // Returns a reference into the very record that decode fills and encode writes, so increments
  // made through it are what gets saved.
  std::function<game::Tally&(int16_t word)> tallyOf;
  std::function<std::string()> encode;
};

// The figures of every word in play, as the record holds them now.
std::vector<game::Tally> TalliesInPlay(const game::Game& g, const StudyFile& file) {
  // One tally per word of the game, in index order, as FirstSchedule expects.
  std::vector<game::Tally> tallies;
  for (size_t word = 0; word < g.Idiom.size(); ++word) tallies.push_back(file.tallyOf(static_cast<int16_t>(word)));
  return tallies;
}

// The schedule before the game: its file, or made from the record as it
// stands before the game is added. False when a damaged one cannot be kept
// aside, so that it must not be written over.
bool ReadSchedule(const game::Game& g, media::Platform& p, const StudyFile& file, ScheduleUpdate& review) {
  bool read = false;
  const auto decode = [&](std::string_view bytes, std::string& error) {
    // read stays false for a missing file as well as an unusable one.
    read = schedule::DecodeSchedule(bytes, review.after, error);
    return read;
  };
  const bool writable = ReadOrSetAside(p, review.path, schedule::kScheduleLimit, decode, "the review schedule");
  // The schedule is rebuilt from the record before this game is added, because AddToStudy calls
  // this before AddGameTo.
  if (!read) review.after = schedule::FirstSchedule(g.Idiom, TalliesInPlay(g, file), review.clockDay);
  return writable;
}

void AddToSchedule(const game::Game& g, GameEnd end, ScheduleUpdate& review) {
  const schedule::Day today = schedule::Today(review.after, review.clockDay);
  for (const game::DrawnIdiom& draw : g.History.draws)
    if (Counts(g, end, draw)) schedule::RecordDraw(review.after, g.Idiom[draw.idiom], draw.answered, today);
  // Marks the schedule as updated for the caller.
  review.done = true;
}

void AddToStudy(game::Game& g, media::Platform& p, GameEnd end, const StudyFile& file, ScheduleUpdate* review) {
  if (g.History.state != HistoryState::Playing) return;
  // The state moves to Recorded before any file work, so a second call adds nothing even if this
  // one's write fails.
  g.History.state = HistoryState::Recorded;
  // A game saved again in the round it was resumed in has nothing to add.
  if (!AddsAnything(g, end)) return;
  // Reading fills the record in place; if the file is unusable and set aside, DecodeStudy or
  // DecodeWordStudy has already left the record empty for a fresh start.
  const bool writable = ReadOrSetAside(p, file.path, file.limit, file.decode, "the study record");
  // Short-circuits, so without a review the schedule file is never read.
  const bool scheduleWritable = review && ReadSchedule(g, p, file, *review);
  AddGameTo(g, end, file.tallyOf);
  // Each draw takes the figures across games as they stand after this game is counted.
  for (game::DrawnIdiom& draw : g.History.draws) draw.acrossGames = file.tallyOf(draw.idiom);
  if (review) AddToSchedule(g, end, *review);
  const std::string record = file.encode();
  const std::string schedule = review ? schedule::EncodeSchedule(review->after) : "";
  std::vector<media::FileWrite> files;
  // Only files that may be written go into the group; a damaged file that could not be set aside
  // is left as it is.
  if (writable) files.push_back({file.path, record});
  if (scheduleWritable) files.push_back({review->path, schedule});
  if (files.empty()) return;
  std::string error;
  // NotWritten means nothing changed; a message otherwise means the write was begun and
  // RecoverStudy completes it on the next start.
  if (p.WriteFiles(files, error) == media::WriteOutcome::NotWritten)
    Warn(error + (review ? "; the study record is not updated, nor its review schedule" : "; the study record is not updated"));
  else if (!error.empty())
    Warn(error + "; the next start finishes writing the study record");
}

// What the record at `path` holds, fresh when it cannot be used.
template <typename Record>
Record LookAt(media::Platform& p, const std::string& path, size_t limit,
              bool (*decode)(std::string_view, Record&, std::string&)) {
  Record record{};
  std::string reason;
  const auto into = [&](std::string_view bytes, std::string& error) { return decode(bytes, record, error); };
  // Drops figures a failed decode left half read; a missing file also yields an empty record, and
  // nothing is warned or set aside.
  if (ReadRecordFile(p, path, limit, into, reason) == RecordFile::Unusable) record = Record{};
  return record;
}

}  // namespace

// One line per idiom with any figure, in index order, such as "7 3 2" followed by the idiom;
// DecodeLine reads it back as four fields.
std::string EncodeStudy(const StudyRecord& record) {
  std::string out = std::string(kStudyHeader) + "\n";
  for (int i = 0; i < game::kIdiomCount; ++i) {
    const game::Tally& t = record[i];
    // All-zero idioms are left out; decoding leaves them zero because the record is cleared first.
    if (t.drawn == 0 && t.answered == 0) continue;
    out += std::to_string(i) + " " + std::to_string(t.drawn) + " " + std::to_string(t.answered) + " " +
           game::kIdiomTable[i].idiom + "\n";
  }
  return out;
}

bool DecodeStudy(std::string_view bytes, StudyRecord& record, std::string& error) {
  // Cleared first so figures from an earlier read cannot survive.
  record = {};
  std::array<bool, game::kIdiomCount> seen{};
  const auto decodeLine = [&](std::string_view line) { return DecodeLine(line, record, seen); };
  if (DecodeLines(bytes, kStudyHeader, decodeLine, error)) return true;
  record = {};
  return false;
}

std::string EncodeWordStudy(const WordStudy& record) {
  std::string out = std::string(kWordStudyHeader) + "\n";
  for (const auto& [word, t] : record)
    out += std::to_string(t.drawn) + " " + std::to_string(t.answered) + " " + word + "\n";
  return out;
}

bool DecodeWordStudy(std::string_view bytes, WordStudy& record, std::string& error) {
  record.clear();
  const auto decodeLine = [&record](std::string_view line) { return DecodeWordLine(line, record); };
  if (DecodeLines(bytes, kWordStudyHeader, decodeLine, error)) return true;
  record.clear();
  return false;
}

// The record lives here, and the lambdas capture it by reference; AddToStudy uses them only before
// returning.
void RecordStudy(game::Game& g, media::Platform& p, GameEnd end, ScheduleUpdate* review) {
  StudyRecord record{};
  AddToStudy(g, p, end,
             {StudyPath(g), kStudyFileLimit,
              [&record](std::string_view bytes, std::string& error) { return DecodeStudy(bytes, record, error); },
              [&record](int16_t idiom) -> game::Tally& { return record[idiom]; },
              [&record] { return EncodeStudy(record); }},
             review);
}

void RecordWordStudy(game::Game& g, media::Platform& p, const std::string& path, GameEnd end,
                     ScheduleUpdate* review) {
  WordStudy record;
  AddToStudy(g, p, end,
             {path, kWordStudyLimit,
              [&record](std::string_view bytes, std::string& error) { return DecodeWordStudy(bytes, record, error); },
              [&](int16_t word) -> game::Tally& { return record[g.Idiom[word]]; },
              [&record] { return EncodeWordStudy(record); }},
             review);
}

StudyRecord LookAtStudy(const game::Game& g, media::Platform& p) {
  return LookAt<StudyRecord>(p, StudyPath(g), kStudyFileLimit, DecodeStudy);
}

WordStudy LookAtWordStudy(media::Platform& p, const std::string& path) {
  return LookAt<WordStudy>(p, path, kWordStudyLimit, DecodeWordStudy);
}

schedule::Schedule LookAtSchedule(media::Platform& p, const std::string& path, const std::vector<std::string>& words,
                                  const std::vector<game::Tally>& tallies, schedule::Day clockDay) {
  schedule::Schedule kept;
  std::string reason;
  const auto decode = [&kept](std::string_view bytes, std::string& error) {
    return schedule::DecodeSchedule(bytes, kept, error);
  };
  // Only a file that was fully read is kept; a missing or unusable one is rebuilt silently.
  if (ReadRecordFile(p, path, schedule::kScheduleLimit, decode, reason) == RecordFile::Read) return kept;
  return schedule::FirstSchedule(words, tallies, clockDay);
}

std::vector<std::string> StudyGroup(const std::string& studyPath, bool withSchedule) {
  if (!withSchedule) return {studyPath};
  // The schedule file sits beside the record: "a/b/study" gives "a/b/" plus kScheduleFile. With no
  // '/', rfind's npos + 1 wraps to 0, giving kScheduleFile alone.
  return {studyPath, studyPath.substr(0, studyPath.rfind('/') + 1) + kScheduleFile};
}

void RecoverStudy(const game::Game& g, media::Platform& p, bool withSchedule) {
  const std::vector<std::string> paths = StudyGroup(StudyPath(g), withSchedule);
  std::string error;
  // Recovers the whole group together, the same files AddToStudy writes as one group.
  if (p.RecoverFiles(paths, error) == media::FileRecovery::Failed) Warn(error);
}

}  // namespace save

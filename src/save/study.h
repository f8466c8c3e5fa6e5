// The study records on disk: for every word, how often it was drawn and how
// often it was answered, over all games. Both are UTF-8 text a person can
// read, a header line naming the columns and then one line per word that
// has figures, replaced whole at the end of every game:
//  - the built-in game's data/study.txt, by idiom index (the idiom follows
//    as a check):
//      index drawn answered idiom
//      17 5 3 余裕綽々
//  - a player's list's, keyed by the word itself, so that editing the list
//    keeps the figures of the words that stay (and of words taken out,
//    should they come back):
//      drawn answered word
//      5 3 余裕綽々
// The game's end adds to them; the practice only reads them.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/state.h"
#include "media/platform.h"
#include "schedule/schedule.h"

namespace save {

// Figures stop here rather than grow past nine digits.
inline constexpr uint32_t kMostTimes = 999999999;

inline constexpr const char* kStudyHeader = "index drawn answered idiom";
// A record of all 102 idioms with nine-digit figures is about 3 KiB.
inline constexpr size_t kStudyFileLimit = 64 * 1024;
using StudyRecord = std::array<game::Tally, game::kIdiomCount>;

inline constexpr const char* kWordStudyHeader = "drawn answered word";
// A record of thousands of words; past this it is not read.
inline constexpr size_t kWordStudyLimit = 1024 * 1024;
using WordStudy = std::map<std::string, game::Tally>;

// False, with the line and the cause in `error`, for anything but a record
// this game could have written or a person could have edited: bad numbers,
// unknown or repeated words, more answers than draws, an idiom that does
// not match its index. CR LF line ends, a UTF-8 byte-order mark and an
// empty file (an empty record) are read as what they are.
std::string EncodeStudy(const StudyRecord& record);
bool DecodeStudy(std::string_view bytes, StudyRecord& record, std::string& error);
std::string EncodeWordStudy(const WordStudy& record);
bool DecodeWordStudy(std::string_view bytes, WordStudy& record, std::string& error);

enum class GameEnd : uint8_t {
  Finished,      // game over or game clear
  SavedForLater, // saved on the way out: the round in play is counted by the game that continues it
};

// The spaced review's side of a game's end: the schedule beside the study
// record follows the same draws and is written together with it. A
// schedule that cannot be used is kept aside and made again from the record
// (as it stood before this game), as is a missing one.
struct ScheduleUpdate {
  std::string path;            // the schedule file beside the record
  schedule::Day clockDay = 0;  // the calendar's day at the game's end
  schedule::Schedule after;    // filled in: the schedule once the game is in it
  bool done = false;           // filled in: the game was added to `after`
};

// The schedule file beside a study record in `folder` (ending in '/').
inline constexpr const char* kScheduleFile = "review.txt";

// Adds the game's draws that the record counts (see GameEnd) to the record
// on disk, once per game, and gives the review each drawn word's figures:
// the built-in game's, or the list's at `path`. A record that cannot be
// used is told, kept aside (path.bad) and a fresh one begins; one that
// cannot be kept aside either is not written over. With `review`, the
// schedule follows. Nothing here ends the game.
void RecordStudy(game::Game& g, media::Platform& p, GameEnd end, ScheduleUpdate* review = nullptr);
void RecordWordStudy(game::Game& g, media::Platform& p, const std::string& path, GameEnd end,
                     ScheduleUpdate* review = nullptr);

// The schedule at `path` as the title sees it: the file, or when it is
// missing or cannot be used, the first one made from `tallies` of `words`.
schedule::Schedule LookAtSchedule(media::Platform& p, const std::string& path, const std::vector<std::string>& words,
                                  const std::vector<game::Tally>& tallies, schedule::Day clockDay);

// The record as the practice sees it: empty when it is missing or cannot be
// used. Nothing is said or moved here: the game's end tells of a damaged
// record once and keeps it aside before it writes a fresh one.
StudyRecord LookAtStudy(const game::Game& g, media::Platform& p);
WordStudy LookAtWordStudy(media::Platform& p, const std::string& path);

// Reads a file of records with `decode`; a missing one leaves what `decode`
// fills fresh. One that cannot be used is kept aside (path.bad) and a fresh
// one begins, said on standard error; false when it cannot be kept aside
// either, so that it must not be written over. The study records and a
// list's best score are read so.
bool ReadOrSetAside(media::Platform& p, const std::string& path, size_t limit,
                    const std::function<bool(std::string_view bytes, std::string& error)>& decode, const char* what);

// The files a game's end writes together: the study record at `studyPath`,
// then, with the review, the schedule beside it.
std::vector<std::string> StudyGroup(const std::string& studyPath, bool withSchedule);

// Start-up: removes what a write of the built-in record cut short left
// beside it; with `withSchedule`, of the record and its schedule together.
void RecoverStudy(const game::Game& g, media::Platform& p, bool withSchedule = false);

}  // namespace save

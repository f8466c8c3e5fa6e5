// The study record, data/study.txt beside the saved game: for every idiom,
// how often it was drawn and how often it was answered, over all games. A
// header line names the columns, then one line per idiom that has figures:
//   index drawn answered idiom
//   17 5 3 余裕綽々
// It is UTF-8 text a person can read, replaced whole at the end of every game.
#pragma once

#include <array>
#include <functional>
#include <vector>
#include <string>
#include <string_view>

#include "game/state.h"
#include "media/platform.h"

namespace save {

inline constexpr const char* kStudyHeader = "index drawn answered idiom";
// A record of all 102 idioms with nine-digit figures is about 3 KiB.
inline constexpr size_t kStudyFileLimit = 64 * 1024;
// Figures stop here rather than grow past nine digits.
inline constexpr uint32_t kMostTimes = 999999999;

using StudyRecord = std::array<game::Tally, game::kIdiomCount>;

std::string EncodeStudy(const StudyRecord& record);
// False, with the line and the cause in `error`, for anything but a record
// this game could have written or a person could have edited: bad numbers,
// unknown or repeated indices, more answers than draws, an idiom that does
// not match its index. CR LF line ends, a UTF-8 byte-order mark and an empty
// file (an empty record) are read as what they are.
bool DecodeStudy(std::string_view bytes, StudyRecord& record, std::string& error);

enum class GameEnd : uint8_t {
  Finished,      // game over or game clear
  SavedForLater, // saved on the way out: the round in play is counted by the game that continues it
};

// Adds the game's draws to the record on disk, once per game, and gives the
// review each idiom's figures. A record that cannot be used is kept aside
// as study.txt.bad and a fresh one begins; nothing here ends the game.
void RecordStudy(game::Game& g, media::Platform& p, GameEnd end);

// Shared with the study records of players' lists (lists/word_study.h):
// a line's fields split at blanks; a count of plain decimal digits up to
// kMostTimes; the lines of a record after its header, each given to
// `decodeLine`, which returns the cause when the line is bad.
std::vector<std::string_view> Fields(std::string_view line);
bool Count(std::string_view text, uint32_t& value);
bool DecodeLines(std::string_view bytes, std::string_view header,
                 const std::function<std::string(std::string_view line)>& decodeLine, std::string& error);

// Reads a record file with `decode`; a missing one leaves what `decode`
// fills fresh. One that cannot be used is kept aside (path.bad) and a fresh
// one begins, said on standard error; false when it cannot be kept aside
// either, so that it must not be written over.
bool ReadOrSetAside(media::Platform& p, const std::string& path, size_t limit,
                    const std::function<bool(std::string_view bytes, std::string& error)>& decode, const char* what);

// One study record on disk, as the built-in game and each player's list
// keep it: where it is, how large it may be, how it is read into the record
// in memory, where a drawn word's figures stand there, and how it is written.
struct StudyFile {
  std::string path;
  size_t limit = 0;
  std::function<bool(std::string_view bytes, std::string& error)> decode;
  std::function<game::Tally&(int16_t word)> tallyOf;
  std::function<std::string()> encode;
};

// Adds the game's draws that the record counts (see GameEnd) to `file`,
// once per game, and gives the review each drawn word's figures. A record
// that cannot be used is kept aside and a fresh one begins; one that cannot
// be kept aside is not written over.
void AddToStudy(game::Game& g, media::Platform& p, GameEnd end, const StudyFile& file);

// Start-up: removes what a write of the record cut short left beside it.
void RecoverStudy(const game::Game& g, media::Platform& p);

}  // namespace save

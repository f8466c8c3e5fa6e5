// Where the player's lists and each list's own files live, in the save
// folder beside the built-in game's files (which a list game never
// touches):
//   lists/                 the player's lists, NAME.tsv or NAME.csv
//   list-saves/NAME.tsv/   a list's own files, by the list's file name:
//     best.txt             its best score
//     game.txt             its saved game, written together with best.txt
//     practice.txt         the saved practice game of its weak words
//     study.txt            its study record, keyed by the word
//   list-saves/builtin/practice.txt   the saved practice of the built-in
//                          idioms, whose study record is study.txt
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lists/offer.h"
#include "media/platform.h"

namespace lists {

inline constexpr const char* kListFolder = "lists/";
inline constexpr const char* kListSavesFolder = "list-saves/";
inline constexpr const char* kBuiltInFolder = "builtin/";
inline constexpr const char* kBestFile = "best.txt";
inline constexpr const char* kGameFile = "game.txt";
inline constexpr const char* kPracticeFile = "practice.txt";
inline constexpr const char* kWordStudyFile = "study.txt";

inline constexpr const char* kBestHeader = "yojishot best score 1";

std::string EncodeBest(int32_t best);
bool DecodeBest(std::string_view bytes, int32_t& best, std::string& error);

// The own folder of the list in the file `file` (any path), in the save
// folder `saves`; and the built-in game's.
std::string ListSavesFolder(const std::string& saves, std::string_view file);
std::string BuiltInSavesFolder(const std::string& saves);

// Start-up: what a write cut short is finished or undone; then the best
// score of a list and the saved game of a list or a practice, when it can
// be continued on `words`. A saved game of a list that has changed since,
// or a damaged one, is kept aside (game.txt.bad) and the choice's savedNote
// says why; a damaged best score is kept aside too. One the disk cannot
// read is left as it is, and nothing is written over it in this run.
// With `withSchedule`, a list's study record is recovered together with
// the review schedule beside it, as a game's end writes them.
void ReadChoiceFiles(media::Platform& p, Choice& choice, const std::vector<Entry>& words, bool withSchedule);

// The choice's saved game and (for a list) its best score, both or neither;
// a cleared game cancels the saved game. Written once the saved game is in
// place, though a later step may be left to the next start.
media::WriteOutcome WriteSavedGame(media::Platform& p, const Choice& choice, const SavedGame& saved, int32_t best,
                                   std::string& error);
media::WriteOutcome WriteClearedGame(media::Platform& p, const Choice& choice, int32_t best, std::string& error);

}  // namespace lists

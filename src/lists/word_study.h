// The study record of a player's list: for every word, how often it was
// drawn and how often it was answered, over all games of the list and of
// its practice. It is keyed by the word itself, so editing the list keeps
// the figures of the words that stay (and of words taken out, should they
// come back). UTF-8 text a person can read, replaced whole when a game ends:
//   drawn answered word
//   5 3 余裕綽々
// And the practice both kinds of record give: the words missed most.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/history.h"
#include "game/state.h"
#include "lists/word_list.h"
#include "media/platform.h"
#include "save/study.h"

namespace lists {

inline constexpr const char* kWordStudyHeader = "drawn answered word";
// A record of thousands of words; past this it is not read.
inline constexpr size_t kWordStudyLimit = 1024 * 1024;
inline constexpr size_t kMostPracticeWords = 30;

using WordStudy = std::map<std::string, game::Tally>;

std::string EncodeWordStudy(const WordStudy& record);
// False, with the line and the cause in `error`, for anything but a record
// this game could have written.
bool DecodeWordStudy(std::string_view bytes, WordStudy& record, std::string& error);

// The figures of each of `words`, in their order.
std::vector<game::Tally> TalliesOf(const WordStudy& record, const std::vector<Entry>& words);

// The words to practise: drawn at least once and answered less often than
// drawn, the most missed first (equals in the list's order), at most 30.
std::vector<int16_t> WeakWords(const std::vector<game::Tally>& tallies);

// Adds the game's draws of the list in play to the record at `path`, once
// per game, and gives the review each word's figures.
void RecordWordStudy(game::Game& g, media::Platform& p, const std::string& path, save::GameEnd end);

}  // namespace lists

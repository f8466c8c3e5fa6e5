// The practice both kinds of study record give (save/study.h): the words
// missed most, of the built-in idioms or of a player's list.
#pragma once

#include <string>
#include <vector>

#include "game/state.h"
#include "lists/word_list.h"
#include "media/platform.h"
#include "save/study.h"

namespace lists {

inline constexpr size_t kMostPracticeWords = 30;

// The figures of each of `words`, in their order.
std::vector<game::Tally> TalliesOf(const save::WordStudy& record, const std::vector<Entry>& words);

// The words to practise: drawn at least once and answered less often than
// drawn, the most missed first (equals in the list's order), at most 30.
std::vector<int16_t> WeakWords(const std::vector<game::Tally>& tallies);

// The weak words of the built-in idioms, and of the list of these words
// whose record is at `studyPath`. A record that cannot be used gives none;
// the game's end tells of it.
std::vector<int16_t> BuiltInWeakWords(const game::Game& g, media::Platform& p);
std::vector<int16_t> ListWeakWords(media::Platform& p, const std::string& studyPath, const std::vector<Entry>& words);

}  // namespace lists

// Whether the cells of one line make an entry the game can play: a word of
// four characters its font draws, and a reading and a meaning that fit
// every place the game shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lists/word_list.h"

namespace lists {

// Why the cells make no entry, as a message says it; empty, with `entry`
// filled, when they make one. `separator` names the fix for a stray cell.
Message EntryProblem(const std::vector<std::string>& cells, char separator, const TextMetrics& metrics,
                     const Layout& layout, Entry& entry);

// 「フォントにない文字「X」（U+...）」, "a character the game's font cannot
// draw: 「X」 (U+...)", or empty when the font draws every character of
// `text`.
Message UndrawableIn(std::string_view text, const TextMetrics& metrics);

}  // namespace lists

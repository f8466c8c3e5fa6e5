// The review's list: every idiom drawn in the game, round by round in the
// order drawn, each round under a heading; all of them, or only those
// missed.
#pragma once

#include <vector>

#include "game/state.h"
#include "page/layout.h"

namespace page {

inline constexpr int kHeadingHeight = 26;
inline constexpr int kIdiomHeight = 52;

// A heading that opens a round (or the rows solved before a resumed game
// was saved), or one drawn idiom.
struct ReviewEntry {
  bool heading;
  int draw;  // index into the history; a heading's is its round's first
};

std::vector<ReviewEntry> ReviewEntries(const game::Game& g);
std::vector<Item> ReviewItems(const std::vector<ReviewEntry>& entries);
Place ReviewPlace(game::Game& g);

// All idioms, or only those that were missed, from the top of the list.
void SwitchReviewFilter(game::Game& g);

}  // namespace page

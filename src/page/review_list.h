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
// With the spaced review (a schedule of the words at hand) the list is
// "staged": each idiom takes a line for its stage, and the list ends higher
// to leave room for the stages of all the words in play.
inline constexpr int kStagedIdiomHeight = 58;
inline constexpr int kStagesHeight = 38;
inline constexpr int kStagedListBottom = kListBottom - kStagesHeight;

// A heading that opens a round (or the rows solved before a resumed game
// was saved), or one drawn idiom.
struct ReviewEntry {
  bool heading;
  int draw;  // index into the history; a heading's is its round's first
};

std::vector<ReviewEntry> ReviewEntries(const game::Game& g);
std::vector<Item> ReviewItems(const std::vector<ReviewEntry>& entries, bool staged);
int ReviewListBottom(bool staged);
Place ReviewPlace(game::Game& g);

// All idioms, or only those that were missed, from the top of the list.
void SwitchReviewFilter(game::Game& g, bool staged);

}  // namespace page

/*
 * Builds the review's rows from the game's draw history, putting a heading wherever the round
 * changes, and turns the rows into items. Item heights depend on whether stages are shown. The
 * ReviewMissedOnly flag decides which draws are listed; SwitchReviewFilter flips it and goes back
 * to the top.
 */
#include "page/review_list.h"

namespace page {

namespace {

using game::DrawnIdiom;
using game::kClear;
using game::kSet;

// With missed-only set, only unanswered draws are listed; otherwise every draw is listed.
bool Listed(const game::Game& g, const DrawnIdiom& draw) { return g.ReviewMissedOnly != kSet || !draw.answered; }

}  // namespace

std::vector<ReviewEntry> ReviewEntries(const game::Game& g) {
  std::vector<ReviewEntry> entries;
  const std::vector<DrawnIdiom>& draws = g.History.draws;
  // A heading comes before each listed draw whose round differs from the previous listed draw's
  // round. Example: rounds 1, 1, 2 give heading, draw, draw, heading, draw. A round with no listed
  // draws gets no heading.
  int16_t round = -1;
  for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
    if (!Listed(g, draws[i])) continue;
    if (draws[i].round != round) entries.push_back({true, i});
    round = draws[i].round;
    entries.push_back({false, i});
  }
  return entries;
}

Place ReviewPlace(game::Game& g) { return {g.ReviewScroll, g.ReviewPageOrigin}; }

std::vector<Item> ReviewItems(const std::vector<ReviewEntry>& entries, bool staged) {
  const int idiomHeight = staged ? kStagedIdiomHeight : kIdiomHeight;
  std::vector<Item> items;
  for (const ReviewEntry& entry : entries)
    items.push_back({entry.heading ? kHeadingHeight : idiomHeight, entry.heading});
  return items;
}

int ReviewListBottom(bool staged) { return staged ? kStagedListBottom : kListBottom; }

void SwitchReviewFilter(game::Game& g, bool staged) {
  g.ReviewMissedOnly = g.ReviewMissedOnly == kSet ? kClear : kSet;
  // The old place may lie beyond the end of the refiltered list, so the list goes back to item 0.
  MoveTo(ReviewItems(ReviewEntries(g), staged), ReviewPlace(g), 0, ReviewListBottom(staged));
}

}  // namespace page

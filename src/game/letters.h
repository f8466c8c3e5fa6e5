#pragma once

#include <string_view>

#include "game/state.h"
#include "media/platform.h"

namespace game {

inline constexpr int16_t kLastSlotX = 570;
inline constexpr int16_t kTopRowY = 140;

// The per-frame step of the round's twelve blocks: scroll and wrap, carry
// caught blocks to the answer row, place and judge, draw, and start the next
// round (or clear the game) when no block is left.
void UpdateLetters(Game& g, media::Platform& p);

// The letters placed so far in the row being assembled; none once every
// row of the game is solved.
inline std::string_view RowBeingAssembled(const Game& g) {
  return g.WordCount < static_cast<int>(g.Answers.size()) ? std::string_view(g.Answers[g.WordCount]) : std::string_view();
}

// The answer row's y for this many solved rows: 30 higher for each of the
// first ten.
inline int16_t RowYFor(int wordCount) { return static_cast<int16_t>(440 - 30 * (wordCount < 10 ? wordCount : 10)); }

}  // namespace game

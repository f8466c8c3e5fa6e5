// The 19 columns of the saved grid (record2.dat) by what they hold. A column
// holds one value in row 0, a few values in rows 0 to 2 (the rows named
// below), or a list: one entry per solved row, idiom, candidate or letter.
#pragma once

#include "game/state.h"

namespace save {

enum GridColumn : int {
  kScoresColumn,        // the score (a saved game exists when it is not 0), the best score, the energy mark
  kLivesColumn,         // the energy
  kWordCountColumn,     // the solved rows
  kAnswerIdiomColumn,   // a row per solved row: its idiom
  kGoldPosColumn,       // a row per solved row: the slot of its gold letter
  kCycleCountColumn,    // the passes through the idiom table
  kDrawCountColumn,     // the draws of this pass
  kDrawnColumn,         // a row per idiom: drawn in this pass, 1 or 0
  kCandidatesColumn,    // rows 0 to 2: the round's three idioms
  kGoldBonusColumn,     // a gold letter in this round, 1 or 0
  kRoundWordsColumn,    // the idioms solved in this round
  kLetterXColumn,       // a row per letter block: X
  kLetterYColumn,       // Y
  kLetterDXColumn,      // DX (DY is not saved)
  kLetterActiveColumn,  // in play, 1 or 0
  kLetterCaughtColumn,  // caught, 1 or 0
  kAnswerRowColumn,     // the next slot's x and the answer row's y
  kHintColumn,          // the hint mode and the idiom of the hint
  kSolvedColumn,        // a row per idiom: solved, 1 or 0
  kGridColumns
};
static_assert(kGridColumns == game::kSaveFields);

// The rows of the columns that hold more than one value.
inline constexpr int kScoreRow = 0, kHighScoreRow = 1, kLifeMarkRow = 2;  // kScoresColumn
inline constexpr int kSlotXRow = 0, kRowYRow = 1;                         // kAnswerRowColumn
inline constexpr int kHintModeRow = 0, kHintIdiomRow = 1;                 // kHintColumn

// The saved game's score: a game is saved when it is above 0. Below 0 the
// grid is damaged, and the title neither continues it nor starts a new game.
inline int16_t SavedScore(const game::SaveGridCells& grid) { return grid[kScoreRow][kScoresColumn]; }

}  // namespace save

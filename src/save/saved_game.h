// A saved game as the game knows it, whatever file it came from: the
// built-in game's record2.dat with kiroku.txt (save/save_grid.h) and a
// list's or a practice's text (lists/saved_game.h) are two codecs of it.
// Both are checked by the one checker here and put back in play by the one
// restore, so that a game is continued the same way from either.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/state.h"
#include "media/platform.h"

namespace save {

// A gold block standing in the answer row when the row is judged pays at
// the slot (x - 420) / 50 + 1 of wherever it stands. A resumed flying block
// drifts along its row (its fall is not saved), anywhere from x -80 to 660,
// so a game reaches every slot from -9 to 6; the stack shows 1..4.
inline constexpr int16_t kLowestGoldSlot = -9, kHighestGoldSlot = 6;

// One letter block: where it was, and its character. Its fall is not saved.
struct SavedLetter {
  int16_t x = 0, y = 0, dx = 0;
  bool active = false, caught = false;
  std::string text;
};

// A solved row: its word, and the slot of its gold block.
struct SolvedRow {
  int16_t word = 0;
  int16_t goldPos = 0;
};

// Words are indices into the words of the game the save belongs to.
struct SavedGame {
  int32_t score = 0, lifeMark = 0;
  int16_t lives = 0;
  int16_t hintMode = 0, hintWord = 0;  // the word only in hint mode 1
  int16_t cycleCount = 0, drawCount = 0;
  int16_t passes = game::kGamePasses;  // one for a review game
  std::vector<int16_t> drawn, solved;  // the words with their flag set
  std::array<int16_t, game::kCandidateCount> candidates{};
  int16_t roundWords = 0;
  bool goldBonus = false;
  int16_t slotX = 0, rowY = 0;
  std::vector<SolvedRow> rows;
  std::array<SavedLetter, game::kLetterCount> letters;
  std::string row;  // the letters placed in the unfinished row
};

// What a saved game is checked against: the words of its game by index,
// and the pool its passes draw (distinct indices into `words`).
struct GameWords {
  std::vector<std::string_view> words;
  std::vector<int16_t> pool;
};
GameWords BuiltInGameWords();

// Why `saved` cannot be continued on these words; empty when it can: every
// word, count and letter place as a game leaves them, and the letters'
// characters those of its round.
std::string CheckSavedGame(const SavedGame& saved, const GameWords& words);
// The same without the letters' characters and the unfinished row, for a
// save whose texts are kept apart and read later (kiroku.txt).
std::string CheckSavedPlaces(const SavedGame& saved, const GameWords& words);

// The game in play as a saved game.
SavedGame StoreSavedGame(const game::Game& g);

// Puts a checked saved game back in play on the title, whose words are
// already those of its game: the title leaves, the last solved row's
// reading shows (and its meaning, without hints), the cannon stands ready
// and the hazards' clock starts now.
void RestoreSavedGame(game::Game& g, media::Platform& p, const SavedGame& saved);

}  // namespace save

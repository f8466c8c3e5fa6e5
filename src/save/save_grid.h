// The best score and one saved game in data/record2.dat (204 rows of 19
// signed 16-bit little-endian cells), and the saved round's letters in
// data/kiroku.txt (13 lines of Shift_JIS text).
#pragma once

#include <string>

#include "game/state.h"
#include "media/platform.h"
#include "save/grid_columns.h"

namespace save {

inline constexpr size_t kSaveGridBytes = game::kSaveRows * game::kSaveFields * 2;  // 7752
inline constexpr int32_t kDefaultHighScore = 10000;

// A gold block standing in the answer row when the row is judged pays at
// the slot (x - 420) / 50 + 1 of wherever it stands. A resumed flying block
// drifts along its row (its fall is not saved), anywhere from x -80 to 660,
// so a game reaches every slot from -9 to 6; the stack shows 1..4.
inline constexpr int16_t kLowestGoldSlot = -9, kHighestGoldSlot = 6;

// A score as its 16-bit cell holds it: values beyond the cell's range are
// stored as the nearest value that fits instead of wrapping.
int16_t NarrowScore(int32_t score);

// The grid file's bytes and back. Decoding a short file leaves the missing
// cells zero.
std::string EncodeSaveGrid(const game::SaveGridCells& grid);
game::SaveGridCells DecodeSaveGrid(std::string_view bytes);

// The saved round's texts: twelve letters and the unfinished row.
struct SavedLetters {
  std::array<std::string, game::kLetterCount> letters;
  std::string row;
};
std::string EncodeLettersFile(const SavedLetters& saved, std::string& error);
bool DecodeLettersFile(std::string_view bytes, SavedLetters& saved, std::string& error);

// Why letter r (0..11) of a saved round, with these cells (flags as 0 or
// 1), stands where no game puts it; empty when a game can.
std::string CheckLetterPlace(int r, int x, int y, int dx, int active, int caught);

// Why the saved game in `grid` with these letters cannot be resumed; empty
// when it can.
std::string CheckSavedGame(const game::SaveGridCells& grid, size_t fileBytes, const SavedLetters* letters);

// Start-up: a save an earlier run left half done is finished or undone;
// then the grid, the best score, and whether a usable game is saved. A file
// that is there but cannot be read is told once on standard error and is
// not written in this run.
void ReadSaveGrid(game::Game& g, media::Platform& p);
// The grid alone (a game clear), once a save cut short is finished, so that
// its letters file never lands beside a grid it does not belong to; false
// when it was not written.
bool WriteSaveGrid(game::Game& g, media::Platform& p);

// What Y on the save question did with the files.
enum class SaveOutcome : uint8_t {
  Saved,                     // both files hold the game
  SavedToFinishAtNextStart,  // record2.dat holds it; the next start puts kiroku.txt beside it
  NotSaved,                  // the files from before stay whole; standard error told why
  NothingToSave,             // the game was cleared under the question, and the files hold its end
};

// Y on the save question: both files or neither. Ending the program is the
// caller's.
SaveOutcome SaveGame(game::Game& g, media::Platform& p);

// Y on the title: the saved game comes back and play goes on.
void ResumeGame(game::Game& g, media::Platform& p);

// Once a saved game's rows and letters are back (the built-in one's or a
// list's): the title leaves, the last solved row's reading shows (and its
// meaning, without hints), the cannon stands ready and the hazards' clock
// starts now.
void ContinueSavedGame(game::Game& g, media::Platform& p);

}  // namespace save

// The best score and one saved game in data/record2.dat (204 rows of 19
// signed 16-bit little-endian cells), and the saved round's letters in
// data/kiroku.txt (13 lines of Shift_JIS text): the built-in game's codec
// of a save::SavedGame.
#pragma once

#include <string>

#include "game/state.h"
#include "media/platform.h"
#include "save/grid_columns.h"
#include "save/saved_game.h"

namespace save {

inline constexpr size_t kSaveGridBytes = game::kSaveRows * game::kSaveFields * 2;  // 7752
inline constexpr int32_t kDefaultHighScore = 10000;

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

// The saved game in the grid, all but its letters' characters and its
// unfinished row; why the grid cannot hold one, empty when it can. The
// original game's hint mode 0 reads as 2.
std::string SavedGameFromGrid(const game::SaveGridCells& grid, SavedGame& saved);
// Puts a saved game of the built-in idioms into its cells of `grid`; the
// other cells (the best score among them) stay as they are.
void PutSavedGameInGrid(const SavedGame& saved, game::SaveGridCells& grid);
// The letters file's part of a saved game.
SavedLetters LettersOf(const SavedGame& saved);
void PutLetters(const SavedLetters& letters, SavedGame& saved);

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

}  // namespace save

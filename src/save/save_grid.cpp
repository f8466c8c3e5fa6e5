/*
 * Reads and writes record2.dat, a grid of int16_t cells stored little-endian, and kiroku.txt, the
 * letters in Shift_JIS. At start ReadSaveGrid first ends any interrupted save of the two files,
 * then reads the grid. It keeps the best score when usable and offers the saved game only when the
 * grid and letters both pass their checks; otherwise it zeroes the score cell. SaveGame writes
 * both files in one WriteFiles call, WriteSaveGrid the grid alone. RecordUnreadable, set when the
 * grid could not be read, blocks both.
 */
#include "save/save_grid.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "game/paths.h"
#include "media/warn.h"
#include "save/cp932.h"

namespace save {

namespace {

using game::kSet;
using Grid = game::SaveGridCells;
using media::Warn;

// Twelve letter lines and one line for the row: 13 lines.
constexpr int kLetterLines = game::kLetterCount + 1;

// The most data/kiroku.txt holds as the game writes it: twelve letters and
// a row of three, two bytes each in Shift_JIS, every line ended by CR LF.
constexpr size_t kLettersFileBytes = game::kLetterCount * (2 + 2) + (3 * 2 + 2);
// The best score's cell ends here.
constexpr size_t kHighScoreEnd = (kHighScoreRow * game::kSaveFields + kScoresColumn + 1) * 2;

int16_t AsCell(bool flag) { return flag ? 1 : 0; }

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

std::vector<int16_t> FlaggedRows(const Grid& grid, int column) {
  std::vector<int16_t> words;
  for (int r = 0; r < game::kIdiomCount; ++r)
    if (grid[r][column] != 0) words.push_back(static_cast<int16_t>(r));
  return words;
}

void PutFlags(Grid& grid, int column, const std::vector<int16_t>& words) {
  for (int r = 0; r < game::kIdiomCount; ++r) grid[r][column] = 0;
  // All rows are cleared first; entries outside the idiom range are dropped.
  for (int16_t word : words)
    if (InRange(word, 0, game::kIdiomCount - 1)) grid[word][column] = 1;
}

// The grid holds a row's flags as cells; a letter's must be 0 or 1.
std::string LettersFromGrid(const Grid& grid, SavedGame& saved) {
  for (int r = 0; r < game::kLetterCount; ++r) {
    // Checking stops at the first bad letter, and letters before it are already filled in.
    const int16_t active = grid[r][kLetterActiveColumn], caught = grid[r][kLetterCaughtColumn];
    if (!InRange(active, 0, 1) || !InRange(caught, 0, 1))
      return "the flags of a letter are not 0 or 1: letter " + std::to_string(r);
    SavedLetter& letter = saved.letters[r];
    letter.x = grid[r][kLetterXColumn];
    letter.y = grid[r][kLetterYColumn];
    letter.dx = grid[r][kLetterDXColumn];
    letter.active = active == 1;
    letter.caught = caught == 1;
  }
  return {};
}

std::string SizeProblem(size_t fileBytes) {
  const std::string valid = std::to_string(kSaveGridBytes);
  if (fileBytes > kSaveGridBytes) return "record2.dat is longer than " + valid + " bytes";
  return "record2.dat is " + std::to_string(fileBytes) + " bytes long, not " + valid;
}

// Every path of the saved files comes from here.
std::string FilePath(const game::Game& g, const char* name) { return g.SaveFolder + name; }
std::string GridPath(const game::Game& g) { return FilePath(g, game::kSaveGridFile); }
std::string LettersPath(const game::Game& g) { return FilePath(g, game::kLettersFile); }

// The letters file, read and decoded; false with a reason when unusable.
bool ReadLetters(const game::Game& g, media::Platform& p, SavedLetters& saved, std::string& reason) {
  std::string bytes;
  // ReadFile sets `reason` itself on Failed; Missing gets its own reason.
  switch (p.ReadFile(LettersPath(g), kLettersFileBytes, bytes, reason)) {
    case media::FileStatus::Missing: reason = "kiroku.txt is missing"; return false;
    case media::FileStatus::Failed: return false;
    case media::FileStatus::Ok: break;
  }
  // A file longer than the limit reaches here with one byte too many.
  if (bytes.size() > kLettersFileBytes) {
    reason = "kiroku.txt is longer than " + std::to_string(kLettersFileBytes) + " bytes";
    return false;
  }
  return DecodeLettersFile(bytes, saved, reason);
}

media::FileRecovery RecoverPair(const game::Game& g, media::Platform& p, std::string& error) {
  const std::string paths[] = {GridPath(g), LettersPath(g)};
  // Both files go to one RecoverFiles call, grid first, in the same order WriteSavedGame writes
  // them.
  return p.RecoverFiles(paths, error);
}

// A save that an earlier run could not end is finished or undone before
// anything is read, so the two files always belong together.
void RecoverSavedFiles(const game::Game& g, media::Platform& p) {
  std::string error;
  // Recovery only warns; whichever way it went, reading goes on.
  switch (RecoverPair(g, p, error)) {
    case media::FileRecovery::NothingLeft: break;
    case media::FileRecovery::Finished: Warn("the last save was cut short after its record; it is now complete"); break;
    case media::FileRecovery::Undone: Warn("the last save was cut short; the files from before it are kept"); break;
    case media::FileRecovery::Failed: Warn(error + "; the last save was cut short and cannot be ended"); break;
  }
}

// The saved game in the grid with its letters; why it cannot be continued,
// empty when it can. The letters file is read only for a grid that holds a
// game.
std::string ReadSavedGame(const game::Game& g, media::Platform& p, SavedGame& saved) {
  const GameWords words = BuiltInGameWords();
  // Checks run in order, grid fields and then places; the letters file is read only if both pass,
  // and the full check comes last.
  std::string reason = SavedGameFromGrid(g.SaveGrid, saved);
  if (reason.empty()) reason = CheckSavedPlaces(saved, words);
  SavedLetters letters;
  if (!reason.empty() || !ReadLetters(g, p, letters, reason)) return reason;
  PutLetters(letters, saved);
  return CheckSavedGame(saved, words);
}

// The grid as read: the best score whenever the file holds a usable one,
// the saved game only when the whole file can be continued.
void TakeSaveGrid(game::Game& g, media::Platform& p, std::string_view bytes) {
  g.SaveGrid = DecodeSaveGrid(bytes);
  const int16_t best = g.SaveGrid[kHighScoreRow][kScoresColumn];
  // DecodeSaveGrid fills missing cells with 0, so a short file offers a best score only if it
  // reaches the end of that cell; a negative one is unusable.
  const bool hasBest = bytes.size() >= kHighScoreEnd && best >= 0;
  if (hasBest) g.HighScore = best;
  const std::string fallBack = "starting with the best score " + std::to_string(kDefaultHighScore);
  if (bytes.size() != kSaveGridBytes) {
    Warn(SizeProblem(bytes.size()) + "; " + (hasBest ? "only its best score is used" : fallBack));
    // A grid of the wrong size never offers its saved game.
    g.SaveGrid[kScoreRow][kScoresColumn] = 0;
    return;
  }
  if (!hasBest) Warn("record2.dat holds no usable best score; " + fallBack);
  // Score 0 means no saved game, so the letters file is not read.
  if (SavedScore(g.SaveGrid) == 0) return;
  SavedGame saved;
  const std::string reason = ReadSavedGame(g, p, saved);
  if (reason.empty()) return;
  Warn("the saved game cannot be continued (" + reason + "); it is not offered");
  // With the score zeroed, the title no longer offers the saved game.
  g.SaveGrid[kScoreRow][kScoresColumn] = 0;
}

// Both files of a saved game, or neither.
media::WriteOutcome WriteSavedGame(game::Game& g, media::Platform& p, std::string& error) {
  // The letters are encoded before anything is written, so a letter Shift_JIS cannot hold leaves
  // both files untouched; EncodeLettersFile has set `error`.
  const SavedGame saved = StoreSavedGame(g);
  PutSavedGameInGrid(saved, g.SaveGrid);
  g.SaveGrid[kHighScoreRow][kScoresColumn] = NarrowScore(g.HighScore);
  const std::string letters = EncodeLettersFile(LettersOf(saved), error);
  if (letters.empty()) return media::WriteOutcome::NotWritten;
  const std::string grid = EncodeSaveGrid(g.SaveGrid);
  // Both files go in one call, which writes both or neither.
  const media::FileWrite files[] = {{GridPath(g), grid}, {LettersPath(g), letters}};
  return p.WriteFiles(files, error);
}

}  // namespace

int16_t NarrowScore(int32_t score) {
  // Scores are clamped, not wrapped: 40000 is stored as 32767.
  return static_cast<int16_t>(std::clamp<int32_t>(score, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

std::string EncodeSaveGrid(const Grid& grid) {
  // Cells are stored in row-major order, low byte first: -2 becomes FE FF.
  std::string bytes(kSaveGridBytes, '\0');
  size_t at = 0;
  for (const auto& row : grid) {
    for (int16_t cell : row) {
      const auto value = static_cast<uint16_t>(cell);
      bytes[at++] = static_cast<char>(value & 0xFF);
      bytes[at++] = static_cast<char>(value >> 8);
    }
  }
  return bytes;
}

Grid DecodeSaveGrid(std::string_view bytes) {
  Grid grid{};
  // A shorter input fills only its complete cells; an odd last byte is ignored and the remaining
  // cells stay 0.
  const size_t cells = std::min(bytes.size(), kSaveGridBytes) / 2;
  for (size_t i = 0; i < cells; ++i) {
    const auto lo = static_cast<uint8_t>(bytes[2 * i]);
    const auto hi = static_cast<uint8_t>(bytes[2 * i + 1]);
    grid[i / game::kSaveFields][i % game::kSaveFields] = static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8));
  }
  return grid;
}

std::string EncodeLettersFile(const SavedLetters& saved, std::string& error) {
  std::string out, line;
  auto add = [&](const std::string& text) {
    // Each text becomes one CR LF-ended line; the first that cannot be converted leaves an empty
    // result.
    if (!Utf8ToCp932(text, line)) {
      error = "cannot write \"" + text + "\" in Shift_JIS";
      return false;
    }
    out += line + "\r\n";
    return true;
  };
  for (const std::string& letter : saved.letters)
    if (!add(letter)) return {};
  if (!add(saved.row)) return {};
  return out;
}

bool DecodeLettersFile(std::string_view bytes, SavedLetters& saved, std::string& error) {
  std::vector<std::string_view> lines;
  // Reading stops after 13 lines, so anything after them is ignored. A trailing CR is stripped
  // from each line, and the last line needs no newline.
  while (!bytes.empty() && static_cast<int>(lines.size()) < kLetterLines) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  if (static_cast<int>(lines.size()) < kLetterLines) {
    error = "kiroku.txt has " + std::to_string(lines.size()) + " lines, not 13";
    return false;
  }
  for (int i = 0; i < kLetterLines; ++i) {
    std::string& text = i < game::kLetterCount ? saved.letters[i] : saved.row;
    if (!Cp932ToUtf8(lines[i], text)) {
      error = "line " + std::to_string(i + 1) + " of kiroku.txt is not Shift_JIS text";
      return false;
    }
  }
  return true;
}

std::string SavedGameFromGrid(const Grid& grid, SavedGame& s) {
  s = SavedGame{};
  const int words = grid[0][kWordCountColumn];
  // The count bounds the loop over answer rows below, so it is checked before any row is read.
  if (!InRange(words, 0, game::kAnswerRows)) return "its count of solved rows does not fit record2.dat: " + std::to_string(words);
  s.score = SavedScore(grid);
  s.lifeMark = grid[kLifeMarkRow][kScoresColumn];
  s.lives = grid[0][kLivesColumn];
  for (int r = 0; r < words; ++r) s.rows.push_back({grid[r][kAnswerIdiomColumn], grid[r][kGoldPosColumn]});
  s.cycleCount = grid[0][kCycleCountColumn];
  s.drawCount = grid[0][kDrawCountColumn];
  s.drawn = FlaggedRows(grid, kDrawnColumn);
  s.solved = FlaggedRows(grid, kSolvedColumn);
  for (int r = 0; r < game::kCandidateCount; ++r) s.candidates[r] = grid[r][kCandidatesColumn];
  // Only a cell of exactly 1 counts as a gold letter.
  s.goldBonus = grid[0][kGoldBonusColumn] == 1;
  s.roundWords = grid[0][kRoundWordsColumn];
  s.slotX = grid[kSlotXRow][kAnswerRowColumn];
  s.rowY = grid[kRowYRow][kAnswerRowColumn];
  const int16_t hintMode = grid[kHintModeRow][kHintColumn];
  // A hint mode of 0 is read as 2, and the hint idiom is kept only in mode 1.
  s.hintMode = hintMode != 0 ? hintMode : 2;
  s.hintWord = s.hintMode == 1 ? grid[kHintIdiomRow][kHintColumn] : 0;
  return LettersFromGrid(grid, s);
}

void PutSavedGameInGrid(const SavedGame& s, Grid& grid) {
  grid[kScoreRow][kScoresColumn] = NarrowScore(s.score);
  grid[kLifeMarkRow][kScoresColumn] = NarrowScore(s.lifeMark);
  grid[0][kLivesColumn] = s.lives;
  // Rows beyond the grid's kAnswerRows are not stored, and the count says how many were.
  const int words = std::min<int>(static_cast<int>(s.rows.size()), game::kAnswerRows);
  grid[0][kWordCountColumn] = static_cast<int16_t>(words);
  for (int r = 0; r < words; ++r) {
    grid[r][kAnswerIdiomColumn] = s.rows[r].word;
    grid[r][kGoldPosColumn] = s.rows[r].goldPos;
  }
  grid[0][kCycleCountColumn] = s.cycleCount;
  grid[0][kDrawCountColumn] = s.drawCount;
  PutFlags(grid, kDrawnColumn, s.drawn);
  for (int r = 0; r < game::kCandidateCount; ++r) grid[r][kCandidatesColumn] = s.candidates[r];
  grid[0][kGoldBonusColumn] = AsCell(s.goldBonus);
  grid[0][kRoundWordsColumn] = s.roundWords;
  for (int r = 0; r < game::kLetterCount; ++r) {
    const SavedLetter& letter = s.letters[r];
    grid[r][kLetterXColumn] = letter.x;
    grid[r][kLetterYColumn] = letter.y;
    grid[r][kLetterDXColumn] = letter.dx;
    grid[r][kLetterActiveColumn] = AsCell(letter.active);
    grid[r][kLetterCaughtColumn] = AsCell(letter.caught);
  }
  grid[kSlotXRow][kAnswerRowColumn] = s.slotX;
  grid[kRowYRow][kAnswerRowColumn] = s.rowY;
  grid[kHintModeRow][kHintColumn] = s.hintMode;
  // In other modes the hint idiom cell keeps whatever it held.
  if (s.hintMode == 1) grid[kHintIdiomRow][kHintColumn] = s.hintWord;
  PutFlags(grid, kSolvedColumn, s.solved);
}

SavedLetters LettersOf(const SavedGame& saved) {
  SavedLetters letters;
  for (int r = 0; r < game::kLetterCount; ++r) letters.letters[r] = saved.letters[r].text;
  letters.row = saved.row;
  return letters;
}

void PutLetters(const SavedLetters& letters, SavedGame& saved) {
  for (int r = 0; r < game::kLetterCount; ++r) saved.letters[r].text = letters.letters[r];
  saved.row = letters.row;
}

void ReadSaveGrid(game::Game& g, media::Platform& p) {
  // Set first, so every path that reads no usable best score keeps the default.
  g.HighScore = kDefaultHighScore;
  RecoverSavedFiles(g, p);
  std::string bytes, error;
  switch (p.ReadFile(GridPath(g), kSaveGridBytes, bytes, error)) {
    case media::FileStatus::Missing: break;
    case media::FileStatus::Failed:
      // Whatever it holds (a better best score, a saved game) must not be
      // written over by a game that could not see it.
      Warn(error + "; starting with the best score " + std::to_string(kDefaultHighScore) +
           ", and nothing is saved to it in this run");
      // RecordUnreadable blocks WriteSaveGrid and SaveGame for the rest of the run.
      g.RecordUnreadable = true;
      break;
    case media::FileStatus::Ok: TakeSaveGrid(g, p, bytes); break;
  }
  // A game clear writes the grid back: with the best score the player saw.
  g.SaveGrid[kHighScoreRow][kScoresColumn] = NarrowScore(g.HighScore);
}

bool WriteSaveGrid(game::Game& g, media::Platform& p) {
  if (g.RecordUnreadable) return false;
  std::string error;
  // A pair save still cut short is ended before the grid is written alone, so the grid never goes
  // over a half-finished save.
  if (RecoverPair(g, p, error) == media::FileRecovery::Failed) {
    Warn(error + "; a save was cut short and cannot be finished, so record2.dat is left as that save wrote it");
    return false;
  }
  if (p.WriteFile(GridPath(g), EncodeSaveGrid(g.SaveGrid), error)) return true;
  Warn(error);
  return false;
}

SaveOutcome SaveGame(game::Game& g, media::Platform& p) {
  // A game cleared while the question was up has nothing left to continue,
  // and the file already holds its result (a record included).
  if (g.ClearShown == kSet) return SaveOutcome::NothingToSave;
  if (g.RecordUnreadable) return SaveOutcome::NotSaved;  // start-up has told why
  std::string error;
  switch (WriteSavedGame(g, p, error)) {
    case media::WriteOutcome::Written: return SaveOutcome::Saved;
    case media::WriteOutcome::FinishedAtNextStart:
      // A save to be finished at the next start still counts as saved.
      Warn(error + "; the game is saved, and the next start finishes the save");
      return SaveOutcome::SavedToFinishAtNextStart;
    case media::WriteOutcome::NotWritten: break;
  }
  Warn(error + "; the game was not saved");
  return SaveOutcome::NotSaved;
}

void ResumeGame(game::Game& g, media::Platform& p) {
  SavedGame saved;
  const std::string reason = ReadSavedGame(g, p, saved);
  if (!reason.empty()) {
    Warn("the saved game cannot be continued (" + reason + ")");
    g.SaveGrid[kScoreRow][kScoresColumn] = 0;  // the title now asks for a new game instead
    return;
  }
  // The saved game is restored only after every check passed.
  RestoreSavedGame(g, p, saved);
}

}  // namespace save

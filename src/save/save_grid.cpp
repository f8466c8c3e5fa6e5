#include "save/save_grid.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "game/effects.h"
#include "game/idiom_table.h"
#include "game/idioms.h"
#include "game/letters.h"
#include "game/paths.h"
#include "game/round.h"
#include "media/utf8.h"
#include "media/draw.h"
#include "media/warn.h"
#include "save/cp932.h"

namespace save {

namespace {

using game::kClear;
using game::kSet;
using Grid = game::SaveGridCells;
using media::Warn;

constexpr int kLetterLines = game::kLetterCount + 1;

// The most data/kiroku.txt holds as the game writes it: twelve letters and
// a row of three, two bytes each in Shift_JIS, every line ended by CR LF.
constexpr size_t kLettersFileBytes = game::kLetterCount * (2 + 2) + (3 * 2 + 2);
// The best score's cell ends here.
constexpr size_t kHighScoreEnd = (kHighScoreRow * game::kSaveFields + kScoresColumn + 1) * 2;

// Where a letter can be in a game, worked out from the rules, so that every
// file the game writes is read back and nothing else is.
//  - Scrolling (not caught): in its row, y 5 for letters 0-5 and 40 for 6-11,
//    at the round's speed of 3 to 6 either way. Moving right it starts as far
//    out as x -660 and wraps from beyond 640 to -80; moving left it starts as
//    far out as 1300 and wraps from below -50 to 660.
//  - Caught (flying, placed, or removed with its row or by a cancel): the
//    bullet that hits it leaves the cannon (x 0..590) at x + 20, so the block
//    is at x -30..620, and it flies with the step (slot - x) / 20, rounded
//    down, towards a slot at 420..570: -10..30. It falls from y 5 or 40 and
//    never lies lower than the lowest row, 440. It wraps as a scrolling
//    block does, so a step to the right keeps it in -80..640, a step to the
//    left in -50..660; a step of 0 means it was hit at most 19 pixels left
//    of its slot, or placed there: 401..570.
// A resumed block's fall is not saved (its DY comes back 0): a caught block
// may drift sideways for the rest of the round, within the same bounds.
constexpr int kScrollRowY[2] = {5, 40};
constexpr int kSlowestScroll = 3, kFastestScroll = 6;
constexpr int kFarthestLeft = -660, kFarthestRight = 1300;
constexpr int kWrapRight = 640, kWrapLeft = -50;      // the edges a block wraps beyond
constexpr int kReenterLeft = -80, kReenterRight = 660;  // where it comes back in
constexpr int kCaughtTop = 5, kCaughtBottom = 440;
constexpr int kStepLeftMost = -10, kStepRightMost = 30;
constexpr int kStillLeftMost = 401, kStillRightMost = 570;

int16_t AsCell(game::Flag flag) { return flag != 0 ? 1 : 0; }
int16_t AsExactCell(game::Flag flag) { return flag == kSet ? 1 : 0; }

bool InRange(int value, int low, int high) { return value >= low && value <= high; }
bool IsIdiomIndex(int value) { return InRange(value, 0, game::kIdiomCount - 1); }

std::string Describe(const char* what, int value) { return std::string(what) + " " + std::to_string(value); }

std::string CheckCounters(const Grid& grid) {
  const int words = grid[0][kWordCountColumn];
  if (SavedScore(grid) < 0) return Describe("its score is negative:", SavedScore(grid));
  if (!InRange(grid[0][kLivesColumn], 1, game::kMaxLives))
    return Describe("its energy is out of range:", grid[0][kLivesColumn]);
  // All 204 rows solved: saved in the one frame before the game clear, which
  // the resumed game then shows.
  if (!InRange(words, 1, game::kAnswerRows)) return Describe("its count of solved rows is out of range:", words);
  for (int r = 0; r < words; ++r) {
    if (!IsIdiomIndex(grid[r][kAnswerIdiomColumn]))
      return Describe("a solved row names no idiom:", grid[r][kAnswerIdiomColumn]);
    if (!InRange(grid[r][kGoldPosColumn], kLowestGoldSlot, kHighestGoldSlot))
      return Describe("a gold slot is out of range:", grid[r][kGoldPosColumn]);
  }
  const int roundWords = grid[0][kRoundWordsColumn];
  if (!InRange(roundWords, 0, 3)) return Describe("its count of words this round is out of range:", roundWords);
  const int slotX = grid[kSlotXRow][kAnswerRowColumn], rowY = grid[kRowYRow][kAnswerRowColumn];
  if (!InRange(slotX, 420, 570) || slotX % 50 != 20) return Describe("its answer slot is invalid:", slotX);
  if (rowY != game::RowYFor(words)) return Describe("its answer row does not follow its solved rows:", rowY);
  const int hintMode = grid[kHintModeRow][kHintColumn], hintIdiom = grid[kHintIdiomRow][kHintColumn];
  if (!InRange(hintMode, 0, 2)) return Describe("its hint mode is invalid:", hintMode);
  if (hintMode == 1 && !IsIdiomIndex(hintIdiom)) return Describe("its hint names no idiom:", hintIdiom);
  return {};
}

// The draw pool must allow the rest of the game to be drawn.
std::string CheckDrawPool(const Grid& grid) {
  const int cycles = grid[0][kCycleCountColumn], draws = grid[0][kDrawCountColumn];
  if (!InRange(cycles, 0, 2) || !InRange(draws, 0, 102) || draws % 3 != 0 || (cycles == 2) != (draws == 102))
    return "its draw counters are inconsistent: cycle " + std::to_string(cycles) + ", draw " + std::to_string(draws);
  int drawn = 0;
  for (int r = 0; r < game::kIdiomCount; ++r)
    if (grid[r][kDrawnColumn] != 0) ++drawn;
  if (drawn != (cycles == 2 ? 0 : draws)) return Describe("its drawn idioms do not match its draw count:", drawn);
  for (int r = 0; r < game::kCandidateCount; ++r)
    if (!IsIdiomIndex(grid[r][kCandidatesColumn])) return Describe("a candidate names no idiom:", grid[r][kCandidatesColumn]);
  const int first = grid[0][kCandidatesColumn], second = grid[1][kCandidatesColumn], third = grid[2][kCandidatesColumn];
  if (first == second || first == third || second == third) return "its candidates repeat an idiom";
  return {};
}

bool ScrollingLetterFits(int r, int x, int y, int dx) {
  if (y != kScrollRowY[r / 6] || !InRange(std::abs(dx), kSlowestScroll, kFastestScroll)) return false;
  return dx > 0 ? InRange(x, kFarthestLeft, kWrapRight) : InRange(x, kWrapLeft, kFarthestRight);
}

bool CaughtLetterFits(int x, int y, int dx) {
  if (!InRange(y, kCaughtTop, kCaughtBottom) || !InRange(dx, kStepLeftMost, kStepRightMost)) return false;
  if (dx > 0) return InRange(x, kReenterLeft, kWrapRight);
  if (dx < 0) return InRange(x, kWrapLeft, kReenterRight);
  return InRange(x, kStillLeftMost, kStillRightMost);
}

std::string CheckLetterPlaces(const Grid& grid) {
  for (int r = 0; r < game::kLetterCount; ++r) {
    std::string reason = CheckLetterPlace(r, grid[r][kLetterXColumn], grid[r][kLetterYColumn], grid[r][kLetterDXColumn],
                                          grid[r][kLetterActiveColumn], grid[r][kLetterCaughtColumn]);
    if (!reason.empty()) return reason;
  }
  return {};
}

// Each correct row takes at least four blocks out of play, and no round
// gives more than three; so the rows so far fit the rounds drawn, and the
// rest of the game cannot solve more than 204.
std::string CheckProgress(const Grid& grid) {
  const int words = grid[0][kWordCountColumn], roundWords = grid[0][kRoundWordsColumn];
  const int cycles = grid[0][kCycleCountColumn], draws = grid[0][kDrawCountColumn];
  int gone = 0;
  for (int r = 0; r < game::kLetterCount; ++r)
    if (grid[r][kLetterActiveColumn] == 0) ++gone;
  if (gone < 4 * roundWords) return "its words this round outnumber the letters it used";
  if (words > game::DrawsSoFar(cycles, draws) - game::kCandidateCount + roundWords) return "its solved rows outnumber its rounds";
  return {};
}

// The twelve letters must be the candidates' characters, each used once.
std::string CheckLetters(const Grid& grid, const SavedLetters& saved) {
  std::vector<std::string> expected, found;
  for (int r = 0; r < game::kCandidateCount; ++r) {
    const std::string_view idiom = game::kIdiomTable[grid[r][kCandidatesColumn]].idiom;
    for (int k = 0; k < 4; ++k) expected.emplace_back(media::CodePointAt(idiom, k));
  }
  for (const std::string& letter : saved.letters) {
    if (media::CodePointCount(letter) != 1) return "a letter in kiroku.txt is not one character: \"" + letter + "\"";
    found.push_back(letter);
  }
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  if (expected != found) return "the letters in kiroku.txt do not belong to the saved round";
  if (static_cast<int>(media::CodePointCount(saved.row)) != (grid[kSlotXRow][kAnswerRowColumn] - 420) / 50)
    return "the unfinished row in kiroku.txt does not match the saved answer slot";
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
  switch (p.ReadFile(LettersPath(g), kLettersFileBytes, bytes, reason)) {
    case media::FileStatus::Missing: reason = "kiroku.txt is missing"; return false;
    case media::FileStatus::Failed: return false;
    case media::FileStatus::Ok: break;
  }
  if (bytes.size() > kLettersFileBytes) {
    reason = "kiroku.txt is longer than " + std::to_string(kLettersFileBytes) + " bytes";
    return false;
  }
  return DecodeLettersFile(bytes, saved, reason);
}

media::FileRecovery RecoverPair(const game::Game& g, media::Platform& p, std::string& error) {
  const std::string paths[] = {GridPath(g), LettersPath(g)};
  return p.RecoverFiles(paths, error);
}

// A save that an earlier run could not end is finished or undone before
// anything is read, so the two files always belong together.
void RecoverSavedFiles(const game::Game& g, media::Platform& p) {
  std::string error;
  switch (RecoverPair(g, p, error)) {
    case media::FileRecovery::NothingLeft: break;
    case media::FileRecovery::Finished: Warn("the last save was cut short after its record; it is now complete"); break;
    case media::FileRecovery::Undone: Warn("the last save was cut short; the files from before it are kept"); break;
    case media::FileRecovery::Failed: Warn(error + "; the last save was cut short and cannot be ended"); break;
  }
}

// The grid as read: the best score whenever the file holds a usable one,
// the saved game only when the whole file can be continued.
void TakeSaveGrid(game::Game& g, media::Platform& p, std::string_view bytes) {
  g.SaveGrid = DecodeSaveGrid(bytes);
  const int16_t best = g.SaveGrid[kHighScoreRow][kScoresColumn];
  const bool hasBest = bytes.size() >= kHighScoreEnd && best >= 0;
  if (hasBest) g.HighScore = best;
  const std::string fallBack = "starting with the best score " + std::to_string(kDefaultHighScore);
  if (bytes.size() != kSaveGridBytes) {
    Warn(SizeProblem(bytes.size()) + "; " + (hasBest ? "only its best score is used" : fallBack));
    g.SaveGrid[kScoreRow][kScoresColumn] = 0;
    return;
  }
  if (!hasBest) Warn("record2.dat holds no usable best score; " + fallBack);
  if (SavedScore(g.SaveGrid) == 0) return;
  SavedLetters saved;
  std::string reason = CheckSavedGame(g.SaveGrid, bytes.size(), nullptr);
  if (reason.empty() && ReadLetters(g, p, saved, reason)) reason = CheckSavedGame(g.SaveGrid, bytes.size(), &saved);
  if (reason.empty()) return;
  Warn("the saved game cannot be continued (" + reason + "); it is not offered");
  g.SaveGrid[kScoreRow][kScoresColumn] = 0;
}

// Both files of a saved game, or neither.
media::WriteOutcome WriteSavedGame(game::Game& g, media::Platform& p, std::string& error) {
  const SavedLetters saved{g.LetterText, std::string(game::RowBeingAssembled(g))};
  const std::string letters = EncodeLettersFile(saved, error);
  if (letters.empty()) return media::WriteOutcome::NotWritten;
  const std::string grid = EncodeSaveGrid(g.SaveGrid);
  const media::FileWrite files[] = {{GridPath(g), grid}, {LettersPath(g), letters}};
  return p.WriteFiles(files, error);
}

void StoreSavedGame(game::Game& g) {
  Grid& s = g.SaveGrid;
  s[kScoreRow][kScoresColumn] = NarrowScore(g.Score);
  s[kHighScoreRow][kScoresColumn] = NarrowScore(g.HighScore);
  s[kLifeMarkRow][kScoresColumn] = NarrowScore(g.LifeMark);
  s[0][kLivesColumn] = g.Lives;
  s[0][kWordCountColumn] = g.WordCount;
  for (int r = 0; r < g.WordCount; ++r) {
    s[r][kAnswerIdiomColumn] = g.AnswerIdiom[r];
    s[r][kGoldPosColumn] = g.GoldPos[r];
  }
  s[0][kCycleCountColumn] = g.CycleCount;
  s[0][kDrawCountColumn] = g.DrawCount;
  for (int r = 0; r < game::kIdiomCount; ++r) s[r][kDrawnColumn] = AsCell(g.Drawn[r]);
  for (int r = 0; r < game::kCandidateCount; ++r) s[r][kCandidatesColumn] = g.Candidates[r];
  s[0][kGoldBonusColumn] = AsCell(g.GoldBonus);
  s[0][kRoundWordsColumn] = g.RoundWords;
  for (int r = 0; r < game::kLetterCount; ++r) {
    const game::Actor& letter = g.Letters[r];
    s[r][kLetterXColumn] = letter.X;
    s[r][kLetterYColumn] = letter.Y;
    s[r][kLetterDXColumn] = letter.DX;
    s[r][kLetterActiveColumn] = AsExactCell(letter.Active);
    s[r][kLetterCaughtColumn] = AsExactCell(letter.Caught);
  }
  s[kSlotXRow][kAnswerRowColumn] = g.SlotX;
  s[kRowYRow][kAnswerRowColumn] = g.RowY;
  s[kHintModeRow][kHintColumn] = g.HintMode;
  if (g.HintMode == 1) s[kHintIdiomRow][kHintColumn] = g.HintIdiom;
  for (int r = 0; r < game::kIdiomCount; ++r) s[r][kSolvedColumn] = AsCell(g.Solved[r]);
}

void RestoreSavedGame(game::Game& g, media::Platform& p, const SavedLetters& saved) {
  const Grid& s = g.SaveGrid;
  g.Score = s[kScoreRow][kScoresColumn];
  g.LifeMark = s[kLifeMarkRow][kScoresColumn];
  g.Lives = s[0][kLivesColumn];
  g.WordCount = s[0][kWordCountColumn];
  for (int r = 0; r < g.WordCount; ++r) {
    g.AnswerIdiom[r] = s[r][kAnswerIdiomColumn];
    g.Answers[r] = g.Idiom[g.AnswerIdiom[r]];
    g.GoldPos[r] = s[r][kGoldPosColumn];
  }
  g.CycleCount = s[0][kCycleCountColumn];
  g.DrawCount = s[0][kDrawCountColumn];
  for (int r = 0; r < game::kIdiomCount; ++r) g.Drawn[r] = game::ToFlag(s[r][kDrawnColumn] != 0);
  for (int r = 0; r < game::kCandidateCount; ++r) g.Candidates[r] = s[r][kCandidatesColumn];
  if (s[0][kGoldBonusColumn] == 1) {
    g.GoldBonus = kSet;
    p.PlayEffect(game::kBonusSound, game::kCentre);
  }
  g.RoundWords = s[0][kRoundWordsColumn];
  for (int r = 0; r < game::kLetterCount; ++r) {
    game::Actor& letter = g.Letters[r];
    letter.X = s[r][kLetterXColumn];
    letter.Y = s[r][kLetterYColumn];
    letter.DX = s[r][kLetterDXColumn];
    letter.Active = game::ToFlag(s[r][kLetterActiveColumn] == 1);
    letter.Caught = game::ToFlag(s[r][kLetterCaughtColumn] == 1);
  }
  g.SlotX = s[kSlotXRow][kAnswerRowColumn];
  g.RowY = s[kRowYRow][kAnswerRowColumn];
  const int16_t hintMode = s[kHintModeRow][kHintColumn];
  g.HintMode = hintMode != 0 ? hintMode : 2;
  if (g.HintMode == 1) {
    g.HintIdiom = s[kHintIdiomRow][kHintColumn];
    g.HintText = g.Meaning[g.HintIdiom];
  }
  for (int r = 0; r < game::kIdiomCount; ++r) g.Solved[r] = game::ToFlag(s[r][kSolvedColumn] != 0);
  g.LetterText = saved.letters;
  if (g.WordCount < game::kAnswerRows) g.Answers[g.WordCount] = saved.row;
}

}  // namespace

int16_t NarrowScore(int32_t score) {
  return static_cast<int16_t>(std::clamp<int32_t>(score, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

std::string EncodeSaveGrid(const Grid& grid) {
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

std::string CheckLetterPlace(int r, int x, int y, int dx, int active, int caught) {
  if (!InRange(active, 0, 1) || !InRange(caught, 0, 1)) return Describe("the flags of a letter are not 0 or 1: letter", r);
  // Only a caught block ever leaves play.
  const bool fits = caught == 1 ? CaughtLetterFits(x, y, dx) : active == 1 && ScrollingLetterFits(r, x, y, dx);
  if (fits) return {};
  return "letter " + std::to_string(r) + " is where no game puts it: x " + std::to_string(x) + ", y " +
         std::to_string(y) + ", step " + std::to_string(dx);
}

std::string CheckSavedGame(const Grid& grid, size_t fileBytes, const SavedLetters* letters) {
  if (fileBytes != kSaveGridBytes) return SizeProblem(fileBytes);
  for (auto check : {CheckCounters, CheckDrawPool, CheckLetterPlaces, CheckProgress}) {
    std::string reason = check(grid);
    if (!reason.empty()) return reason;
  }
  return letters != nullptr ? CheckLetters(grid, *letters) : std::string();
}

void ReadSaveGrid(game::Game& g, media::Platform& p) {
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
  StoreSavedGame(g);
  std::string error;
  switch (WriteSavedGame(g, p, error)) {
    case media::WriteOutcome::Written: return SaveOutcome::Saved;
    case media::WriteOutcome::FinishedAtNextStart:
      Warn(error + "; the game is saved, and the next start finishes the save");
      return SaveOutcome::SavedToFinishAtNextStart;
    case media::WriteOutcome::NotWritten: break;
  }
  Warn(error + "; the game was not saved");
  return SaveOutcome::NotSaved;
}

void ResumeGame(game::Game& g, media::Platform& p) {
  SavedLetters saved;
  std::string reason;
  if (ReadLetters(g, p, saved, reason)) reason = CheckSavedGame(g.SaveGrid, kSaveGridBytes, &saved);
  if (!reason.empty()) {
    Warn("the saved game cannot be continued (" + reason + ")");
    g.SaveGrid[kScoreRow][kScoresColumn] = 0;  // the title now asks for a new game instead
    return;
  }
  RestoreSavedGame(g, p, saved);
  for (int r = g.WordCount; r < game::kAnswerRows; ++r) g.AnswerIdiom[r] = -1;
  ContinueSavedGame(g, p);
}

void ContinueSavedGame(game::Game& g, media::Platform& p) {
  g.TitleShown = kClear;
  const int16_t last = g.AnswerIdiom[g.WordCount - 1];
  g.LastReading = g.Reading[last];
  if (g.HintMode == 2) g.HintText = g.Meaning[last];
  g.Cannon.Active = kSet;
  g.Cannon.Y = game::kCannonY;
  g.HazardTick = game::AsTick(p.Now());
}

}  // namespace save

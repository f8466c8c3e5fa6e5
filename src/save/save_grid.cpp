#include "save/save_grid.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "frame/run_game.h"
#include "game/effects.h"
#include "game/idiom_table.h"
#include "game/letters.h"
#include "game/paths.h"
#include "game/text.h"
#include "media/draw.h"
#include "save/cp932.h"

namespace save {

namespace {

using game::kClear;
using game::kSet;
using Grid = game::SaveGridCells;

constexpr int kLetterLines = game::kLetterCount + 1;

int16_t AsCell(game::Flag flag) { return flag != 0 ? 1 : 0; }
int16_t AsExactCell(game::Flag flag) { return flag == kSet ? 1 : 0; }

bool InRange(int value, int low, int high) { return value >= low && value <= high; }
bool IsIdiomIndex(int value) { return InRange(value, 0, game::kIdiomCount - 1); }

std::string Describe(const char* what, int value) { return std::string(what) + " " + std::to_string(value); }

std::string CheckCounters(const Grid& grid) {
  const int words = grid[0][2];
  if (grid[0][0] < 0) return Describe("its score is negative:", grid[0][0]);
  if (!InRange(grid[0][1], 1, 20)) return Describe("its energy is out of range:", grid[0][1]);
  if (!InRange(words, 1, game::kAnswerRows - 1)) return Describe("its count of solved rows is out of range:", words);
  for (int r = 0; r < words; ++r) {
    if (!IsIdiomIndex(grid[r][3])) return Describe("a solved row names no idiom:", grid[r][3]);
    if (!InRange(grid[r][4], 0, 4)) return Describe("a gold slot is out of range:", grid[r][4]);
  }
  if (!InRange(grid[0][10], 0, 3)) return Describe("its count of words this round is out of range:", grid[0][10]);
  if (!InRange(grid[0][16], 420, 570) || grid[0][16] % 50 != 20) return Describe("its answer slot is invalid:", grid[0][16]);
  if (grid[1][16] != game::RowYFor(words)) return Describe("its answer row does not follow its solved rows:", grid[1][16]);
  if (!InRange(grid[0][17], 0, 2)) return Describe("its hint mode is invalid:", grid[0][17]);
  if (grid[0][17] == 1 && !IsIdiomIndex(grid[1][17])) return Describe("its hint names no idiom:", grid[1][17]);
  return {};
}

// The draw pool must allow the rest of the game to be drawn.
std::string CheckDrawPool(const Grid& grid) {
  const int cycles = grid[0][5], draws = grid[0][6];
  if (!InRange(cycles, 0, 2) || !InRange(draws, 0, 102) || draws % 3 != 0 || (cycles == 2) != (draws == 102))
    return "its draw counters are inconsistent: cycle " + std::to_string(cycles) + ", draw " + std::to_string(draws);
  int drawn = 0;
  for (int r = 0; r < game::kIdiomCount; ++r)
    if (grid[r][7] != 0) ++drawn;
  if (drawn != (cycles == 2 ? 0 : draws)) return Describe("its drawn idioms do not match its draw count:", drawn);
  for (int r = 0; r < game::kCandidateCount; ++r)
    if (!IsIdiomIndex(grid[r][8])) return Describe("a candidate names no idiom:", grid[r][8]);
  if (grid[0][8] == grid[1][8] || grid[0][8] == grid[2][8] || grid[1][8] == grid[2][8])
    return "its candidates repeat an idiom";
  return {};
}

// The twelve letters must be the candidates' characters, each used once.
std::string CheckLetters(const Grid& grid, const SavedLetters& saved) {
  std::vector<std::string> expected, found;
  for (int r = 0; r < game::kCandidateCount; ++r) {
    const std::string_view idiom = game::kIdiomTable[grid[r][8]].idiom;
    for (int k = 0; k < 4; ++k) expected.emplace_back(game::CharAt(idiom, k));
  }
  for (const std::string& letter : saved.letters) {
    if (game::CharCount(letter) != 1) return "a letter in data/kiroku.txt is not one character: \"" + letter + "\"";
    found.push_back(letter);
  }
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  if (expected != found) return "the letters in data/kiroku.txt do not belong to the saved round";
  if (game::CharCount(saved.row) != (grid[0][16] - 420) / 50)
    return "the unfinished row in data/kiroku.txt does not match the saved answer slot";
  return {};
}

void Warn(const std::string& message) { std::fprintf(stderr, "yojishot: %s\n", message.c_str()); }

std::string FilePath(const game::Game& g, const char* name) { return g.SaveFolder + name; }

// The letters file, read and decoded; false with a reason when unusable.
bool ReadLetters(const game::Game& g, media::Platform& p, SavedLetters& saved, std::string& reason) {
  std::string bytes;
  switch (p.ReadFile(FilePath(g, game::kLettersFile), bytes, reason)) {
    case media::FileStatus::Missing: reason = "data/kiroku.txt is missing"; return false;
    case media::FileStatus::Failed: return false;
    case media::FileStatus::Ok: return DecodeLettersFile(bytes, saved, reason);
  }
  return false;
}

void StoreSavedGame(game::Game& g) {
  Grid& s = g.SaveGrid;
  s[0][0] = NarrowScore(g.Score);
  s[1][0] = NarrowScore(g.HighScore);
  s[2][0] = NarrowScore(g.LifeMark);
  s[0][1] = g.Lives;
  s[0][2] = g.WordCount;
  for (int r = 0; r < g.WordCount; ++r) {
    s[r][3] = g.AnswerIdiom[r];
    s[r][4] = g.GoldPos[r];
  }
  s[0][5] = g.CycleCount;
  s[0][6] = g.DrawCount;
  for (int r = 0; r < game::kIdiomCount; ++r) s[r][7] = AsCell(g.Drawn[r]);
  for (int r = 0; r < game::kCandidateCount; ++r) s[r][8] = g.Candidates[r];
  s[0][9] = AsCell(g.GoldBonus);
  s[0][10] = g.RoundWords;
  for (int r = 0; r < game::kLetterCount; ++r) {
    const game::Actor& letter = g.Letters[r];
    s[r][11] = letter.X;
    s[r][12] = letter.Y;
    s[r][13] = letter.DX;
    s[r][14] = AsExactCell(letter.Active);
    s[r][15] = AsExactCell(letter.Caught);
  }
  s[0][16] = g.SlotX;
  s[1][16] = g.RowY;
  s[0][17] = g.HintMode;
  if (g.HintMode == 1) s[1][17] = g.HintIdiom;
  for (int r = 0; r < game::kIdiomCount; ++r) s[r][18] = AsCell(g.Solved[r]);
}

void RestoreSavedGame(game::Game& g, media::Platform& p, const SavedLetters& saved) {
  const Grid& s = g.SaveGrid;
  g.Score = s[0][0];
  g.LifeMark = s[2][0];
  g.Lives = s[0][1];
  g.WordCount = s[0][2];
  for (int r = 0; r < g.WordCount; ++r) {
    g.AnswerIdiom[r] = s[r][3];
    g.Answers[r] = g.Idiom[g.AnswerIdiom[r]];
    g.GoldPos[r] = s[r][4];
  }
  g.CycleCount = s[0][5];
  g.DrawCount = s[0][6];
  for (int r = 0; r < game::kIdiomCount; ++r) g.Drawn[r] = game::ToFlag(s[r][7] != 0);
  for (int r = 0; r < game::kCandidateCount; ++r) g.Candidates[r] = s[r][8];
  if (s[0][9] == 1) {
    g.GoldBonus = kSet;
    p.PlayEffect(game::kBonusSound, game::kCentre);
  }
  g.RoundWords = s[0][10];
  for (int r = 0; r < game::kLetterCount; ++r) {
    game::Actor& letter = g.Letters[r];
    letter.X = s[r][11];
    letter.Y = s[r][12];
    letter.DX = s[r][13];
    letter.Active = game::ToFlag(s[r][14] == 1);
    letter.Caught = game::ToFlag(s[r][15] == 1);
  }
  g.SlotX = s[0][16];
  g.RowY = s[1][16];
  g.HintMode = s[0][17] != 0 ? s[0][17] : 2;
  if (g.HintMode == 1) {
    g.HintIdiom = s[1][17];
    g.HintText = g.Meaning[g.HintIdiom];
  }
  for (int r = 0; r < game::kIdiomCount; ++r) g.Solved[r] = game::ToFlag(s[r][18] != 0);
  g.LetterText = saved.letters;
  g.Answers[g.WordCount] = saved.row;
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
    error = "data/kiroku.txt has " + std::to_string(lines.size()) + " lines, not 13";
    return false;
  }
  for (int i = 0; i < kLetterLines; ++i) {
    std::string& text = i < game::kLetterCount ? saved.letters[i] : saved.row;
    if (!Cp932ToUtf8(lines[i], text)) {
      error = "line " + std::to_string(i + 1) + " of data/kiroku.txt is not Shift_JIS text";
      return false;
    }
  }
  return true;
}

std::string CheckSavedGame(const Grid& grid, size_t fileBytes, const SavedLetters* letters) {
  if (fileBytes != kSaveGridBytes)
    return "data/record2.dat is " + std::to_string(fileBytes) + " bytes long, not " + std::to_string(kSaveGridBytes);
  std::string reason = CheckCounters(grid);
  if (reason.empty()) reason = CheckDrawPool(grid);
  if (reason.empty() && letters != nullptr) reason = CheckLetters(grid, *letters);
  return reason;
}

void ReadSaveGrid(game::Game& g, media::Platform& p) {
  g.HighScore = kDefaultHighScore;
  std::string bytes, error;
  const media::FileStatus status = p.ReadFile(FilePath(g, game::kSaveGridFile), bytes, error);
  if (status == media::FileStatus::Missing) return;
  if (status == media::FileStatus::Failed) {
    Warn(error + "; starting with the best score " + std::to_string(kDefaultHighScore));
    return;
  }
  g.SaveGrid = DecodeSaveGrid(bytes);
  constexpr size_t kHighScoreEnd = (1 * game::kSaveFields + 1) * 2;
  if (bytes.size() >= kHighScoreEnd && g.SaveGrid[1][0] >= 0)
    g.HighScore = g.SaveGrid[1][0];
  else
    Warn("data/record2.dat holds no usable best score; starting with " + std::to_string(kDefaultHighScore));
  if (g.SaveGrid[0][0] == 0) return;
  SavedLetters saved;
  std::string reason = CheckSavedGame(g.SaveGrid, bytes.size(), nullptr);
  if (reason.empty() && ReadLetters(g, p, saved, reason)) reason = CheckSavedGame(g.SaveGrid, bytes.size(), &saved);
  if (reason.empty()) return;
  Warn("the saved game cannot be continued (" + reason + "); it is not offered");
  g.SaveGrid[0][0] = 0;
}

bool WriteSaveGrid(game::Game& g, media::Platform& p) {
  std::string error;
  if (p.WriteFile(FilePath(g, game::kSaveGridFile), EncodeSaveGrid(g.SaveGrid), error)) return true;
  Warn(error);
  return false;
}

void SaveAndQuit(game::Game& g, media::Platform& p) {
  // A game cleared while the question was up has nothing left to continue,
  // and the file already holds its result (a record included).
  if (g.ClearShown == kSet) return frame::QuitProgram(p);
  StoreSavedGame(g);
  if (!WriteSaveGrid(g, p)) return;
  SavedLetters saved{g.LetterText, std::string(game::RowBeingAssembled(g))};
  std::string error;
  const std::string letters = EncodeLettersFile(saved, error);
  if (letters.empty() || !p.WriteFile(FilePath(g, game::kLettersFile), letters, error)) {
    Warn(error + "; the game was not saved");
    return;
  }
  frame::QuitProgram(p);
}

void ResumeGame(game::Game& g, media::Platform& p) {
  SavedLetters saved;
  std::string reason;
  if (ReadLetters(g, p, saved, reason)) reason = CheckSavedGame(g.SaveGrid, kSaveGridBytes, &saved);
  if (!reason.empty()) {
    Warn("the saved game cannot be continued (" + reason + ")");
    g.SaveGrid[0][0] = 0;  // the title now asks for a new game instead
    return;
  }
  RestoreSavedGame(g, p, saved);
  g.TitleShown = kClear;
  const int16_t last = g.AnswerIdiom[g.WordCount - 1];
  g.LastReading = g.Reading[last];
  if (g.HintMode == 2) g.HintText = g.Meaning[last];
  for (int r = g.WordCount; r < game::kAnswerRows; ++r) g.AnswerIdiom[r] = -1;
  g.Cannon.Active = kSet;
  g.Cannon.Y = 369;
  g.HazardTick = game::AsTick(p.Now());
}

}  // namespace save

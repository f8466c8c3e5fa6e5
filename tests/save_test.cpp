// The saved game and the best score: the layout of data/record2.dat and
// data/kiroku.txt, saving on the way out and resuming at the next start, and
// damaged files (save_hostile_test.cpp has hostile files and failed saves).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "autoplay.h"
#include "game/flow.h"
#include "game/hazards.h"
#include "game/idiom_table.h"
#include "media/utf8.h"
#include "input/dispatch.h"
#include "input/keyboard.h"
#include "save/cp932.h"
#include "save/save_grid.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using testing_support::FixtureDir;
using testing_support::HeadlessGame;
using testing_support::ReadBytes;
using testing_support::RunSim;
using testing_support::SavedCell;
namespace fs = std::filesystem;

// The two question texts are matched against what the headless game drew. The resume question
// shows only when a usable saved game was loaded at start-up. Otherwise the title asks the hint
// question instead.
constexpr const char* kResumeQuestion = "前回の続きからゲームを始めますか？";
constexpr const char* kHintQuestion = "ヒントを表示しますか？";

// Creates the parent folders first, because a fresh HeadlessGame may have no data folder yet. The
// stream is a temporary, so it is flushed and closed before the next statement, and the game sees
// the whole file.
void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The two save files sit under h.dir.path, joined by plain string concatenation.
std::string GridPath(const HeadlessGame& h) { return h.dir.path + "data/record2.dat"; }
std::string LettersPath(const HeadlessGame& h) { return h.dir.path + "data/kiroku.txt"; }

// A cell of the grid file written straight into its bytes.
void SetSavedCell(std::string& bytes, int row, save::GridColumn column, int16_t value) {
  // Each cell is two bytes, and rows are kSaveFields cells wide. The offsets checked below (row 1
  // column 0 at 38, row 203 column 18 at 7750) fit 19 fields, so row 1 of the scores column gives
  // 2 * (19 * 1 + 0) = 38.
  const size_t at = 2 * (game::kSaveFields * row + column);
  // Low byte first, then high byte. The value goes through uint16_t so that negatives keep their
  // two's-complement bits: -5 becomes 0xFFFB, written FB FF, as checked at offset 26.
  bytes[at] = static_cast<char>(static_cast<uint16_t>(value) & 0xFF);
  bytes[at + 1] = static_cast<char>(static_cast<uint16_t>(value) >> 8);
}

// The saved game in tests/fixtures/save_record2.dat and save_kiroku.txt, built
// by hand: hint mode 1, four solved rows (the second with the gold letter in
// slot 3), round candidates 余裕綽々, 以心伝心 (solved) and 興味津々, 興 already
// in the unfinished row, 味 flying towards it and the gold letter 綽 in play.
struct Cell {
  // One cell of the grid fixture: its row, its column and the 16-bit value stored there.
  int row;
  save::GridColumn column;
  int16_t value;
};
// Built once by an immediately invoked lambda, so the drawn and solved flag rows can be added in
// loops after the named cells.
const std::vector<Cell> kFixtureCells = [] {
  using namespace save;
  std::vector<Cell> cells = {
      {kScoreRow, kScoresColumn, 650},     {kHighScoreRow, kScoresColumn, 15000},
      {kLifeMarkRow, kScoresColumn, 8450}, {0, kLivesColumn, 12},
      {0, kWordCountColumn, 4},            {0, kAnswerIdiomColumn, 10},
      {1, kAnswerIdiomColumn, 20},         {2, kAnswerIdiomColumn, 30},
      {3, kAnswerIdiomColumn, 40},         {1, kGoldPosColumn, 3},
      {0, kDrawCountColumn, 12},  // cycle 0
      {0, kCandidatesColumn, 17},          {1, kCandidatesColumn, 40},
      {2, kCandidatesColumn, 61},          {0, kGoldBonusColumn, 1},
      {0, kRoundWordsColumn, 1},           {kSlotXRow, kAnswerRowColumn, 470},
      {kRowYRow, kAnswerRowColumn, 320},   {kHintModeRow, kHintColumn, 1},
      {kHintIdiomRow, kHintColumn, 17},
      // Cells nothing reads.
      {100, kAnswerIdiomColumn, 77},       {5, kScoresColumn, 999},
      {203, kSolvedColumn, -1},
  };
  // Twelve drawn flags, matching the draw count of 12 above. A resume with a flag missing or a
  // higher count is refused with "draw count" in kDamaged.
  for (int idiom : {5, 6, 7, 8, 9, 10, 11, 17, 20, 30, 40, 61}) cells.push_back({idiom, kDrawnColumn, 1});
  // Solved flags for exactly the four idioms named by the solved rows 0 to 3.
  for (int idiom : {10, 20, 30, 40}) cells.push_back({idiom, kSolvedColumn, 1});
  return cells;
}();

// One letter's stored text and its X, Y and DX with its two flags. DY has no column in the grid,
// so a resumed letter always gets DY 0.
struct SavedLetter {
  const char* text;
  int16_t x, y, dx;
  game::Flag active, caught;
};
// Letters at Y 5 and Y 40 scroll with DX -5. The four at Y 350 are the letters of the solved 以心伝心,
// caught and no longer active. 興 stands in the unfinished row at x 420, y 320, and 味 is caught but
// still flying with DX 8.
const SavedLetter kFixtureLetters[game::kLetterCount] = {
    {"余", 100, 5, -5, kSet, kClear},   {"以", 420, 350, 0, kClear, kSet}, {"興", 420, 320, 0, kSet, kSet},
    {"裕", 220, 5, -5, kSet, kClear},   {"心", 470, 350, 0, kClear, kSet}, {"津", 340, 5, -5, kSet, kClear},
    {"綽", 160, 40, -5, kSet, kClear},  {"伝", 520, 350, 0, kClear, kSet}, {"味", 300, 150, 8, kSet, kSet},
    {"々", 400, 40, -5, kSet, kClear},  {"心", 570, 350, 0, kClear, kSet}, {"々", 520, 40, -5, kSet, kClear},
};

std::string FixtureGrid() { return ReadBytes(FixtureDir() + "save_record2.dat"); }
std::string FixtureLetters() { return ReadBytes(FixtureDir() + "save_kiroku.txt"); }

// Writes both files together. The callers that damage only one of them write the files one by one
// instead.
void PutSavedGame(const HeadlessGame& h, const std::string& grid, const std::string& letters) {
  WriteBytes(GridPath(h), grid);
  WriteBytes(LettersPath(h), letters);
}

// Lines of kiroku.txt from UTF-8 texts, each ended by CR LF.
std::string LettersFile(const std::vector<std::string>& lines) {
  // Converts each UTF-8 line to CP932 and appends CR LF, so an edited list gives a file in the
  // same format as save_kiroku.txt.
  std::string out, line;
  for (const std::string& text : lines) {
    EXPECT_TRUE(save::Utf8ToCp932(text, line)) << text;
    out += line + "\r\n";
  }
  return out;
}

// Thirteen lines: the twelve letter texts in letter order, then 興 as the unfinished row. This is
// the same content as save_kiroku.txt, for cases that edit single lines.
std::vector<std::string> FixtureLetterLines() {
  std::vector<std::string> lines;
  for (const SavedLetter& l : kFixtureLetters) lines.emplace_back(l.text);
  lines.emplace_back("興");
  return lines;
}

// ---------------------------------------------------------------------------
// The file layout

TEST(SaveGridLayout, FixtureCellsSitAtTheirByteOffsetsLittleEndian) {
  const std::string bytes = FixtureGrid();
  // 7752 bytes is 204 rows of 19 two-byte cells.
  ASSERT_EQ(bytes.size(), 7752u);
  // The expected file starts from zeros, so any cell that neither list names must be zero in the
  // fixture.
  std::string expected(7752, '\0');
  for (const Cell& c : kFixtureCells) SetSavedCell(expected, c.row, c.column, c.value);
  for (int r = 0; r < game::kLetterCount; ++r) {
    const SavedLetter& l = kFixtureLetters[r];
    SetSavedCell(expected, r, save::kLetterXColumn, l.x);
    SetSavedCell(expected, r, save::kLetterYColumn, l.y);
    SetSavedCell(expected, r, save::kLetterDXColumn, l.dx);
    SetSavedCell(expected, r, save::kLetterActiveColumn, l.active ? 1 : 0);
    SetSavedCell(expected, r, save::kLetterCaughtColumn, l.caught ? 1 : 0);
  }
  EXPECT_EQ(bytes, expected);
  // A few cells spelled out byte by byte.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x8a\x02", 2));      // score 650
  // Offset 38 is row 1 column 0; offset 76 below is row 2 column 0.
  EXPECT_EQ(bytes.substr(38, 2), std::string("\x98\x3a", 2));     // best 15000
  EXPECT_EQ(bytes.substr(76, 2), std::string("\x02\x21", 2));     // LifeMark 8450
  // RowY is row 1 of the answer-row column (column 16): 2 * (19 + 16) = 70.
  EXPECT_EQ(bytes.substr(70, 2), std::string("\x40\x01", 2));     // RowY 320
  EXPECT_EQ(bytes.substr(26, 2), std::string("\xfb\xff", 2));     // DX -5 of letter 0
  // The last cell is row 203 of the solved column, one of the cells nothing reads, holding -1.
  EXPECT_EQ(bytes.substr(7750, 2), std::string("\xff\xff", 2));   // the last cell
}

// Each column's first cell, and the second and third rows of the columns
// that hold more than one value, at their byte offsets in the file.
TEST(SaveGridLayout, EveryNamedCellSitsAtItsByteOffset) {
  using namespace save;
  // Each case gives the byte offset a single named cell must land at.
  const struct {
    int row;
    GridColumn column;
    size_t offset;
  } cases[] = {
      {kScoreRow, kScoresColumn, 0},       {kHighScoreRow, kScoresColumn, 38}, {kLifeMarkRow, kScoresColumn, 76},
      {0, kLivesColumn, 2},                {0, kWordCountColumn, 4},           {0, kAnswerIdiomColumn, 6},
      {0, kGoldPosColumn, 8},              {0, kCycleCountColumn, 10},         {0, kDrawCountColumn, 12},
      {0, kDrawnColumn, 14},               {0, kCandidatesColumn, 16},         {0, kGoldBonusColumn, 18},
      {0, kRoundWordsColumn, 20},          {0, kLetterXColumn, 22},            {0, kLetterYColumn, 24},
      {0, kLetterDXColumn, 26},            {0, kLetterActiveColumn, 28},       {0, kLetterCaughtColumn, 30},
      {kSlotXRow, kAnswerRowColumn, 32},   {kRowYRow, kAnswerRowColumn, 70},   {kHintModeRow, kHintColumn, 34},
      {kHintIdiomRow, kHintColumn, 72},    {0, kSolvedColumn, 36},             {203, kSolvedColumn, 7750},
  };
  for (const auto& c : cases) {
    // A fresh all-zero grid per case means the only 34 12 byte pair in the output is the marked
    // cell. find therefore returns its offset: kHintIdiomRow of the hint column gives 2 * (19 +
    // 17) = 72.
    game::SaveGridCells grid{};
    grid[c.row][c.column] = 0x1234;
    const std::string bytes = save::EncodeSaveGrid(grid);
    EXPECT_EQ(bytes.find("\x34\x12"), c.offset) << "row " << c.row << ", column " << c.column;
  }
}

TEST(SaveGridLayout, DecodeAndEncodeAgreeWithTheFixture) {
  // Decoding is checked against SavedCell cell by cell, and then encoding the decoded grid must
  // give back the same 7752 bytes.
  const std::string bytes = FixtureGrid();
  const game::SaveGridCells grid = save::DecodeSaveGrid(bytes);
  for (int r = 0; r < game::kSaveRows; ++r)
    for (int c = 0; c < game::kSaveFields; ++c)
      ASSERT_EQ(grid[r][c], SavedCell(bytes, r, static_cast<save::GridColumn>(c))) << r << "," << c;
  EXPECT_EQ(grid[save::kHighScoreRow][save::kScoresColumn], 15000);
  EXPECT_EQ(grid[203][save::kSolvedColumn], -1);
  EXPECT_EQ(save::EncodeSaveGrid(grid), bytes);
}

TEST(SaveGridLayout, ShortFileDecodesWithTheMissingCellsZero) {
  // Cell (1, 1) starts at byte 2 * (19 + 1) = 40, so 41 bytes keep only its low byte. Cells that
  // are only partly present or entirely missing decode as 0.
  std::string bytes = FixtureGrid().substr(0, 41);  // half of cell (1, 1)
  const game::SaveGridCells grid = save::DecodeSaveGrid(bytes);
  EXPECT_EQ(grid[save::kScoreRow][save::kScoresColumn], 650);
  EXPECT_EQ(grid[save::kHighScoreRow][save::kScoresColumn], 15000);
  // Row 1 lives is exactly the cell cut in half, and it reads 0 rather than its low byte.
  EXPECT_EQ(grid[1][save::kLivesColumn], 0);
  // Lives at offset 2 survives as 12, while LifeMark at offset 76 lies past the cut and reads 0,
  // so the sum is 12.
  EXPECT_EQ(grid[0][save::kLivesColumn] + grid[save::kLifeMarkRow][save::kScoresColumn], 12);
}

TEST(SaveGridLayout, ScoresBeyondSixteenBitsAreStoredAsTheNearestValueThatFits) {
  // NarrowScore clamps to the int16 range instead of wrapping: 32768 becomes 32767, not -32768,
  // and -32769 becomes -32768.
  const std::pair<int32_t, int16_t> cases[] = {
      {0, 0},           {12345, 12345},   {32767, 32767},   {32768, 32767},  {100000, 32767},
      {-32768, -32768}, {-32769, -32768}, {-100000, -32768}, {INT32_MAX, 32767}, {INT32_MIN, -32768},
  };
  for (const auto& [score, cell] : cases) EXPECT_EQ(save::NarrowScore(score), cell) << score;
}

// ---------------------------------------------------------------------------
// kiroku.txt

TEST(SaveLettersFile, WritesThirteenShiftJisLinesEndedByCrLf) {
  save::SavedLetters saved;
  for (int i = 0; i < game::kLetterCount; ++i) saved.letters[i] = kFixtureLetters[i].text;
  // The thirteenth line is the unfinished row, stored as text rather than as letter indices.
  saved.row = "興";
  std::string error;
  const std::string bytes = save::EncodeLettersFile(saved, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(bytes, FixtureLetters());
  // 々 is line 10; 心 line 5; 興 lines 3 and 13.
  EXPECT_EQ(bytes.substr(4 * 9, 4), std::string("\x81\x58\r\n", 4));
  EXPECT_EQ(bytes.substr(4 * 4, 4), std::string("\x90\x53\r\n", 4));
  // The substring runs to the end of the file, which also proves that nothing follows the last CR
  // LF.
  EXPECT_EQ(bytes.substr(4 * 12), std::string("\x8b\xbb\r\n", 4));
}

TEST(SaveLettersFile, EmptyUnfinishedRowIsAnEmptyLastLine) {
  save::SavedLetters saved;
  // saved.row is left default-constructed, so the unfinished row is written as a bare CR LF: 12 *
  // 4 + 2 = 50 bytes.
  saved.letters.fill("心");
  std::string error;
  const std::string bytes = save::EncodeLettersFile(saved, error);
  ASSERT_EQ(bytes.size(), 12u * 4 + 2);
  EXPECT_EQ(bytes.substr(48), "\r\n");
  save::SavedLetters back;
  // Decoding takes the empty last line as an empty row rather than as a missing line.
  ASSERT_TRUE(save::DecodeLettersFile(bytes, back, error)) << error;
  EXPECT_EQ(back.row, "");
  EXPECT_EQ(back.letters[11], "心");
}

TEST(SaveLettersFile, ReadsTheFixtureBack) {
  save::SavedLetters saved;
  std::string error;
  ASSERT_TRUE(save::DecodeLettersFile(FixtureLetters(), saved, error)) << error;
  for (int i = 0; i < game::kLetterCount; ++i) EXPECT_EQ(saved.letters[i], kFixtureLetters[i].text) << i;
  EXPECT_EQ(saved.row, "興");
}

TEST(SaveLettersFile, EveryIdiomCharacterConvertsToShiftJisAndBack) {
  // Every letter of every table idiom must have a two-byte CP932 form that converts back
  // unchanged. Otherwise a letter in play could not be saved.
  for (const game::IdiomRow& row : game::kIdiomTable) {
    for (size_t k = 0; k < media::CodePointCount(row.idiom); ++k) {
      const std::string letter(media::CodePointAt(row.idiom, k));
      std::string sjis, back;
      ASSERT_TRUE(save::Utf8ToCp932(letter, sjis)) << row.idiom << " " << letter;
      EXPECT_EQ(sjis.size(), 2u) << letter;
      ASSERT_TRUE(save::Cp932ToUtf8(sjis, back)) << letter;
      EXPECT_EQ(back, letter);
    }
  }
}

TEST(SaveLettersFile, TextsOutsideShiftJisAreRefused) {
  std::string out;
  EXPECT_FALSE(save::Utf8ToCp932("😀", out));
  // 81 7F is not a valid pair, and a lone lead byte at the end is refused instead of being read
  // past.
  EXPECT_FALSE(save::Cp932ToUtf8("\x81\x7f", out));
  EXPECT_FALSE(save::Cp932ToUtf8("\x88", out));  // a lead byte without its trail
  save::SavedLetters saved;
  saved.letters.fill("心");
  saved.letters[3] = "😀";
  std::string error;
  // On a letter that does not convert, EncodeLettersFile returns an empty string and fills error.
  EXPECT_EQ(save::EncodeLettersFile(saved, error), "");
  EXPECT_NE(error, "");
}

// ---------------------------------------------------------------------------
// Resuming the hand-built saved game

struct SaveResumed : ::testing::Test {
  HeadlessGame h;
  // Writes the fixture before Start, so start-up reads it as the saved game.
  void SetUp() override {
    PutSavedGame(h, FixtureGrid(), FixtureLetters());
    h.Start();
    // The clock is set after Start. The resume copies it into HazardTick, which the test for Y
    // expects to be 5000.
    h.p.clock = 5000;
  }
};

TEST_F(SaveResumed, StartUpOffersTheSavedGameAndTakesTheBestScore) {
  // Start-up already loads the grid: the best score comes from row 1, and the saved score is kept
  // in SaveGrid until the player answers.
  EXPECT_EQ(h.g.HighScore, 15000);
  EXPECT_EQ(h.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 650);
  // 95 frames is long enough in these tests for the title to reach its question.
  h.Frames(95);
  EXPECT_TRUE(h.DrewText(kResumeQuestion));
}

TEST_F(SaveResumed, YRestoresEveryStoredVariable) {
  h.p.effects.clear();
  // The sound effects are cleared first so that only those played by the resume are counted.
  input::KeyDown(h.play, h.p, media::kKeyY);
  const game::Game& g = h.g;
  // TitleShown turns to kClear once the saved game is taken, which is how these tests recognise a
  // resume.
  EXPECT_EQ(g.TitleShown, kClear);
  EXPECT_EQ(g.Score, 650);
  EXPECT_EQ(g.HighScore, 15000);
  EXPECT_EQ(g.LifeMark, 8450);
  EXPECT_EQ(g.Lives, 12);
  EXPECT_EQ(g.WordCount, 4);
  const char* solved[] = {"勢力伯仲", "急転直下", "雲散霧消", "以心伝心"};
  const int16_t idioms[] = {10, 20, 30, 40}, gold[] = {0, 3, 0, 0};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(g.AnswerIdiom[r], idioms[r]);
    EXPECT_EQ(g.Answers[r], solved[r]);
    EXPECT_EQ(g.GoldPos[r], gold[r]);
  }
  EXPECT_EQ(g.Answers[4], "興");
  // Rows past WordCount come back as -1 even where the file holds a value, as row 100 does with
  // 77.
  for (int r = 4; r < game::kAnswerRows; ++r) ASSERT_EQ(g.AnswerIdiom[r], -1) << r;  // also row 100
  EXPECT_EQ(g.CycleCount, 0);
  EXPECT_EQ(g.DrawCount, 12);
  const std::set<int> drawn = {5, 6, 7, 8, 9, 10, 11, 17, 20, 30, 40, 61}, done = {10, 20, 30, 40};
  for (int i = 0; i < game::kIdiomCount; ++i) {
    // Drawn and Solved are restored through ToFlag, so a stored 1 becomes the game's flag value.
    EXPECT_EQ(g.Drawn[i], game::ToFlag(drawn.count(i) > 0)) << i;
    EXPECT_EQ(g.Solved[i], game::ToFlag(done.count(i) > 0)) << i;
  }
  EXPECT_EQ(g.Candidates, (std::array<int16_t, 3>{17, 40, 61}));
  EXPECT_EQ(g.GoldBonus, kSet);
  // The resume plays exactly one effect, index 3 with pan 0; the round trip checks for the same
  // index.
  ASSERT_EQ(h.p.effects.size(), 1u);
  EXPECT_EQ(h.p.effects[0].index, 3);
  EXPECT_EQ(h.p.effects[0].pan, 0);
  EXPECT_EQ(g.RoundWords, 1);
  for (int i = 0; i < game::kLetterCount; ++i) {
    const SavedLetter& want = kFixtureLetters[i];
    const game::Actor& got = g.Letters[i];
    EXPECT_EQ(g.LetterText[i], want.text) << i;
    EXPECT_EQ(got.X, want.x) << i;
    EXPECT_EQ(got.Y, want.y) << i;
    EXPECT_EQ(got.DX, want.dx) << i;
    EXPECT_EQ(got.DY, 0) << i;
    EXPECT_EQ(got.Active, want.active) << i;
    EXPECT_EQ(got.Caught, want.caught) << i;
  }
  EXPECT_EQ(g.SlotX, 470);
  EXPECT_EQ(g.RowY, 320);
  EXPECT_EQ(g.HintMode, 1);
  EXPECT_EQ(g.HintIdiom, 17);
  EXPECT_EQ(g.HintText, game::kIdiomTable[17].meaning);
  // LastReading is the reading of the idiom of the last solved row, here 40 in row 3.
  EXPECT_EQ(g.LastReading, game::kIdiomTable[40].reading);
  EXPECT_EQ(g.Cannon.Active, kSet);
  // The cannon is not stored. The resume brings it back active at Y 369 and X 0.
  EXPECT_EQ(g.Cannon.Y, 369);
  EXPECT_EQ(g.Cannon.X, 0);
  // HazardTick takes the clock at the moment of the resume (5000 from SetUp).
  EXPECT_EQ(g.HazardTick, 5000);
}

TEST_F(SaveResumed, FlyingLetterComesBackMovingOnlySideways) {
  // Sixty frames pass without the game ending, and the flying 味 has not reached the unfinished
  // row.
  input::KeyDown(h.play, h.p, media::kKeyY);
  h.Frames(60);
  EXPECT_FALSE(h.p.Ended());
  // DY is not saved: 味 comes back with its DX and no fall.
  EXPECT_EQ(h.g.Letters[8].Y, 150);
  EXPECT_EQ(h.g.Answers[4], "興");
}

// Esc raises the save question and Y answers it. Both files must then equal the fixture, which
// shows that decoding and encoding lose no stored cell.
TEST_F(SaveResumed, SavingAgainWritesBothFilesByteForByte) {
  input::KeyDown(h.play, h.p, media::kKeyY);
  input::KeyDown(h.play, h.p, media::kKeyEsc);
  ASSERT_EQ(h.g.SavePrompt, kSet);
  input::KeyDown(h.play, h.p, media::kKeyY);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.ExitStatus(), 0);
  EXPECT_EQ(ReadBytes(GridPath(h)), FixtureGrid());
  EXPECT_EQ(ReadBytes(LettersPath(h)), FixtureLetters());
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(h.dir.path + "data")) left.insert(entry.path().filename().string());
  // The directory listing proves the save ended with exactly the two named files in data.
  EXPECT_EQ(left, (std::set<std::string>{"kiroku.txt", "record2.dat"}));  // no temporary file remains
}

TEST(SaveHintMode, StoredModeDecidesTheHintOnResume) {
  // cell is the stored hint mode, mode and hintIdiom are the values after the resume, and
  // meaningOf is the idiom whose meaning becomes the hint text.
  struct Case {
    int16_t cell;
    int16_t mode;
    int16_t hintIdiom;
    int meaningOf;
  } cases[] = {{1, 1, 17, 17}, {2, 2, 0, 40}, {0, 2, 0, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    HeadlessGame h;
    std::string grid = FixtureGrid();
    SetSavedCell(grid, save::kHintModeRow, save::kHintColumn, c.cell);
    PutSavedGame(h, grid, FixtureLetters());
    h.Start();
    input::KeyDown(h.play, h.p, media::kKeyY);
    EXPECT_EQ(h.g.HintMode, c.mode);
    EXPECT_EQ(h.g.HintIdiom, c.hintIdiom);
    EXPECT_EQ(h.g.HintText, game::kIdiomTable[c.meaningOf].meaning);
  }
}

TEST(SaveHintMode, HintIdiomCellIsWrittenOnlyInHintModeOne) {
  for (int16_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    HeadlessGame h;
    std::string grid = FixtureGrid();
    SetSavedCell(grid, save::kHintModeRow, save::kHintColumn, mode);
    // 55 is planted in the file, and 61 is set in the running game, so the saved cell shows which
    // value the save wrote.
    SetSavedCell(grid, save::kHintIdiomRow, save::kHintColumn, 55);
    PutSavedGame(h, grid, FixtureLetters());
    h.Start();
    input::KeyDown(h.play, h.p, media::kKeyY);
    h.g.HintIdiom = 61;
    input::KeyDown(h.play, h.p, media::kKeyEsc);
    input::KeyDown(h.play, h.p, media::kKeyY);
    ASSERT_TRUE(h.p.Ended());
    // Mode 1 writes the running HintIdiom (61). In mode 2 the cell keeps the 55 read from the
    // file.
    EXPECT_EQ(SavedCell(ReadBytes(GridPath(h)), save::kHintIdiomRow, save::kHintColumn), mode == 1 ? 61 : 55);
  }
}

TEST(SaveFlags, FlagsAreStoredAsOneOrZero) {
  HeadlessGame h;
  PutSavedGame(h, FixtureGrid(), FixtureLetters());
  h.Start();
  input::KeyDown(h.play, h.p, media::kKeyY);
  // These values are set after the resume and before Esc and Y, so the save sees them as they are
  // here.
  h.g.Drawn[50] = 5;   // any non-zero value counts as drawn
  h.g.Letters[0].Active = 1;  // only exactly -1 counts as active
  h.g.Score = 70000;
  h.g.HighScore = 40000;
  // The scores go through NarrowScore, giving 32767, 32767 and -32768 in the cells checked below.
  h.g.LifeMark = -40000;
  input::KeyDown(h.play, h.p, media::kKeyEsc);
  input::KeyDown(h.play, h.p, media::kKeyY);
  const std::string bytes = ReadBytes(GridPath(h));
  EXPECT_EQ(SavedCell(bytes, 50, save::kDrawnColumn), 1);
  EXPECT_EQ(SavedCell(bytes, 40, save::kDrawnColumn), 1);
  // Active 1 is not the set value, so it is stored as 0, while Drawn 5 is stored as 1.
  EXPECT_EQ(SavedCell(bytes, 0, save::kLetterActiveColumn), 0);
  // Letter 8 (the flying 味) is still caught, so its caught cell is 1.
  EXPECT_EQ(SavedCell(bytes, 8, save::kLetterCaughtColumn), 1);
  EXPECT_EQ(SavedCell(bytes, 0, save::kGoldBonusColumn), 1);
  EXPECT_EQ(SavedCell(bytes, save::kScoreRow, save::kScoresColumn), 32767);
  EXPECT_EQ(SavedCell(bytes, save::kHighScoreRow, save::kScoresColumn), 32767);
  EXPECT_EQ(SavedCell(bytes, save::kLifeMarkRow, save::kScoresColumn), -32768);
}

// ---------------------------------------------------------------------------
// A whole game saved and resumed

// Plays with the built-in player until a round has at least two solved
// rows, a letter in the unfinished row, and the letter in slot 6 unused.
void PlayToAMidRoundSave(HeadlessGame& h) {
  // Capped at 20000 frames, so a player that never gets there fails the test instead of hanging.
  for (int frame = 0; frame < 20000 && !h.p.Ended(); ++frame) {
    const game::Game& g = h.g;
    // WordCount of 2 or more gives two solved rows. The fixture pairs SlotX 470 with one letter at
    // x 420, so SlotX above 420 means a letter already stands in the row. Letter 6 must be in play
    // and uncaught so that LaunchLetter leaves it and the test keeps one free letter.
    if (g.WordCount >= 2 && g.SlotX > 420 && g.Letters[6].Active == kSet && g.Letters[6].Caught == kClear)
      return;
    // The player's input for this frame is dispatched before the frame runs, as keys would be.
    input::DispatchAll(h.play, h.p, sim::AutoplayStep(h.play));
    h.Frames(1);
  }
  // Reached only when the loop ran out or the game ended; callers check HasFatalFailure.
  FAIL() << "the built-in player never reached a mid-round state";
}

// Sends an uncaught letter flying to the free slot as a hit does.
int LaunchLetter(game::Game& g) {
  // Takes the first active, uncaught letter other than 6, so one letter is always left unused.
  for (int b = 0; b < game::kLetterCount; ++b) {
    game::Actor& l = g.Letters[b];
    if (b == 6 || l.Active != kSet || l.Caught != kClear) continue;
    l.Caught = kSet;
    // Floor of the distance over 20 gives the step a hit gives. For SlotX 470 and X 100: 370 / 20
    // = 18.5, so DX is 18. A negative distance of -18.5 floors to -19.
    l.DX = static_cast<int16_t>(std::floor((g.SlotX - l.X) / 20.0));
    l.DY = static_cast<int16_t>(std::floor((g.RowY - l.Y) / 20.0));
    return b;
  }
  // Returns 0 after the failure so that callers still get a valid index.
  ADD_FAILURE() << "no letter left to launch";
  return 0;
}

// Compares a resumed game with the one that was saved, field by field, leaving out what the save
// does not carry.
void ExpectSameGame(const game::Game& saved, const game::Game& g) {
  EXPECT_EQ(g.Score, saved.Score);
  EXPECT_EQ(g.HighScore, saved.HighScore);
  EXPECT_EQ(g.LifeMark, saved.LifeMark);
  EXPECT_EQ(g.Lives, saved.Lives);
  ASSERT_EQ(g.WordCount, saved.WordCount);
  for (int r = 0; r < saved.WordCount; ++r) {
    EXPECT_EQ(g.AnswerIdiom[r], saved.AnswerIdiom[r]) << r;
    EXPECT_EQ(g.GoldPos[r], saved.GoldPos[r]) << r;
  }
  // The loop runs up to and including WordCount, so the unfinished row's letters are compared too.
  for (int r = 0; r <= saved.WordCount; ++r) EXPECT_EQ(g.Answers[r], saved.Answers[r]) << r;
  EXPECT_EQ(g.CycleCount, saved.CycleCount);
  EXPECT_EQ(g.DrawCount, saved.DrawCount);
  EXPECT_EQ(g.Drawn, saved.Drawn);
  EXPECT_EQ(g.Solved, saved.Solved);
  EXPECT_EQ(g.Candidates, saved.Candidates);
  EXPECT_EQ(g.GoldBonus, saved.GoldBonus);
  EXPECT_EQ(g.RoundWords, saved.RoundWords);
  EXPECT_EQ(g.LetterText, saved.LetterText);
  for (int i = 0; i < game::kLetterCount; ++i) {
    const game::Actor &a = saved.Letters[i], &b = g.Letters[i];
    EXPECT_EQ(b.X, a.X) << i;
    EXPECT_EQ(b.Y, a.Y) << i;
    EXPECT_EQ(b.DX, a.DX) << i;
    // DY is not stored, so every resumed letter has DY 0 whatever it was when saved.
    EXPECT_EQ(b.DY, 0) << i;
    EXPECT_EQ(b.Active, a.Active) << i;
    EXPECT_EQ(b.Caught, a.Caught) << i;
  }
  EXPECT_EQ(g.SlotX, saved.SlotX);
  EXPECT_EQ(g.RowY, saved.RowY);
  EXPECT_EQ(g.HintMode, saved.HintMode);
  EXPECT_EQ(g.HintText, saved.HintText);
  // HintIdiom is written only in hint mode 1, so other modes leave nothing to compare.
  if (saved.HintMode == 1) {
    EXPECT_EQ(g.HintIdiom, saved.HintIdiom);
  }
  // The resume sets LastReading from the last solved row. Comparing against the saved game's
  // Reading table needs WordCount of at least 1, which PlayToAMidRoundSave ensures.
  EXPECT_EQ(g.LastReading, saved.Reading[saved.AnswerIdiom[saved.WordCount - 1]]);
}

// Parameterised over the hint mode the new game is started with.
class SaveRoundTrip : public ::testing::TestWithParam<int16_t> {};

TEST_P(SaveRoundTrip, ResumedGameEqualsTheSavedOne) {
  // Saving runs with seed 3 and resuming with seed 9, so matching state comes from the files and
  // not from a shared random sequence.
  HeadlessGame a(3);
  a.Start();
  a.StartPlaying(GetParam());
  PlayToAMidRoundSave(a);
  ASSERT_FALSE(HasFatalFailure());
  // A letter in flight at save time checks that its DX survives and its DY is dropped.
  const int flying = LaunchLetter(a.g);
  a.g.GoldBonus = kSet;
  // A best score and life mark the player could not have reached make sure these cells are read
  // back from the file.
  a.g.HighScore = 12345;
  a.g.LifeMark = 4321;
  input::KeyDown(a.play, a.p, media::kKeyEsc);
  input::KeyDown(a.play, a.p, media::kKeyY);
  ASSERT_TRUE(a.p.Ended());
  // A save writes the grid, then kiroku.txt, then the study record and review schedule, in that
  // order.
  EXPECT_EQ(a.p.files,
            (std::vector<std::string>{"data/record2.dat", "data/kiroku.txt", "data/study.txt", "data/review.txt"}));

  HeadlessGame b(9);
  PutSavedGame(b, ReadBytes(GridPath(a)), ReadBytes(LettersPath(a)));
  b.Start();
  EXPECT_EQ(b.g.HighScore, 12345);
  b.Frames(95);
  EXPECT_TRUE(b.DrewText(kResumeQuestion));
  b.p.effects.clear();
  input::KeyDown(b.play, b.p, media::kKeyY);
  EXPECT_EQ(b.g.TitleShown, kClear);
  ExpectSameGame(a.g, b.g);
  // The saved letter really was falling, so DY 0 after the resume comes from the load and not from
  // the letter.
  EXPECT_NE(a.g.Letters[flying].DY, 0);
  ASSERT_FALSE(b.p.effects.empty());
  EXPECT_EQ(b.p.effects[0].index, 3);
}

// Both hint modes; only mode 1 also stores HintIdiom.
INSTANTIATE_TEST_SUITE_P(SaveHintModes, SaveRoundTrip, ::testing::Values(1, 2));

TEST(SaveRoundTripSim, SavedInOneRunResumedInTheNext) {
  testing_support::TempDir app;
  // The two runs share this folder, so the second run finds what the first saved.
  const std::string save =
      "seed 3\nstart\nkey Y\ndblclick\nautoplay 1000\n"
      "set Letters(0).Caught -1\nset Letters(0).DX 13\nset Letters(0).DY 12\n"
      "set GoldBonus -1\nset HighScore 12345\n"
      "dump\n"
      "writes fail\nkey Esc\nkey Y\nevents\n"
      "writes ok\nkey Y\nevents\n";
  const auto first = RunSim(save, app.path);
  ASSERT_EQ(first.status, 0) << first.errors;
  // One output line each for the dump and the two events commands.
  ASSERT_EQ(first.lines.size(), 3u);
  const nlohmann::json& saved = first.lines[0];
  // With no solved word, Esc quits without asking, so the save question this script needs would
  // not come.
  ASSERT_GT(saved["WordCount"], 0) << "the player solved nothing; the save question would not come";
  EXPECT_EQ(first.lines[1]["ended"], false);
  // The failed save stops after the grid file and does not end the program.
  EXPECT_EQ(first.lines[1]["files"], nlohmann::json::array({"data/record2.dat"}));
  EXPECT_EQ(first.lines[2]["ended"], true);
  EXPECT_EQ(first.lines[2]["status"], 0);
  EXPECT_EQ(first.lines[2]["files"],
            nlohmann::json::array({"data/record2.dat", "data/kiroku.txt", "data/study.txt", "data/review.txt"}));

  // A different seed again. Frame 95 is where the title's question is drawn, so draws captures it.
  const auto second = RunSim("seed 8\nstart\nframe 95\ndraws\nkey Y\ndump\n", app.path);
  ASSERT_EQ(second.status, 0) << second.errors;
  ASSERT_EQ(second.lines.size(), 2u);
  std::vector<std::string> texts;
  for (const auto& t : second.lines[0]["texts"]) texts.push_back(t["text"]);
  EXPECT_NE(std::find(texts.begin(), texts.end(), kResumeQuestion), texts.end());
  nlohmann::json resumed = second.lines[1];
  EXPECT_EQ(resumed["TitleShown"], 0);
  // DY is not saved, so the resumed letter 0 has DY 0 although the first run set it to 12. DY is
  // then removed on both sides before the letters are compared.
  EXPECT_EQ(resumed["Letters"][0]["DY"], 0);
  for (auto& letter : resumed["Letters"]) letter.erase("DY");
  nlohmann::json expected = saved;
  for (auto& letter : expected["Letters"]) letter.erase("DY");
  const int words = saved["WordCount"];
  for (const char* name : {"Score", "HighScore", "LifeMark", "Lives", "WordCount", "CycleCount", "DrawCount",
                           "Drawn", "Solved", "Candidates", "GoldBonus", "RoundWords", "Letters", "LetterText",
                           "SlotX", "RowY", "HintMode", "HintIdiom", "HintText"})
    EXPECT_EQ(resumed[name], expected[name]) << name;
  // The rows compared stop at WordCount, and the row after the last solved one is the unfinished
  // row.
  for (int r = 0; r <= words; ++r) EXPECT_EQ(resumed["Answers"][r], expected["Answers"][r]) << r;
  for (int r = 0; r < words; ++r) {
    EXPECT_EQ(resumed["AnswerIdiom"][r], expected["AnswerIdiom"][r]) << r;
    EXPECT_EQ(resumed["GoldPos"][r], expected["GoldPos"][r]) << r;
  }
  // The row that has no solved idiom yet comes back as -1.
  EXPECT_EQ(resumed["AnswerIdiom"][words], -1);
}

// ---------------------------------------------------------------------------
// Every saved game the game writes is offered again

// The gold letter was flying when the game was saved, standing exactly at
// the answer row. It comes back without its fall and drifts along the row;
// when another letter completes the row, the gold award's slot is wherever
// it stands, far left of the stack. That game saves and resumes again.
TEST(SaveDriftingGold, AGoldSlotLeftOfTheStackIsSavedAndResumed) {
  HeadlessGame h;
  std::string grid = FixtureGrid();
  // Letter 6 (the gold letter 綽) is stored caught and active, standing at Y 320, which equals
  // RowY, with DX -5 and no fall.
  SetSavedCell(grid, 6, save::kLetterXColumn, 100);
  SetSavedCell(grid, 6, save::kLetterYColumn, 320);  // RowY
  SetSavedCell(grid, 6, save::kLetterDXColumn, -5);
  SetSavedCell(grid, 6, save::kLetterActiveColumn, 1);
  SetSavedCell(grid, 6, save::kLetterCaughtColumn, 1);
  PutSavedGame(h, grid, FixtureLetters());
  h.Start();
  input::KeyDown(h.play, h.p, media::kKeyY);
  ASSERT_EQ(h.g.TitleShown, kClear);
  // The drop of DY leaves it drifting left along the answer row.
  ASSERT_EQ(h.g.Letters[6].DY, 0);
  // 味, 津 and 々 arrive in this order, one frame apart: 興味津々.
  for (const auto& [letter, y] : {std::pair{8, 300}, {5, 280}, {9, 260}}) {
    // Placed 20, 40 and 60 above RowY and falling 30 a frame, these letters reach the row in three
    // successive frames.
    game::Actor& l = h.g.Letters[letter];
    l.Caught = kSet;
    l.DX = 0;
    l.Y = static_cast<int16_t>(y);
    l.DY = 30;
  }
  // Three frames of DX -5 move the gold letter from 100 to 85, where the slot recorded for it is
  // taken.
  h.Frames(3);
  ASSERT_EQ(h.g.WordCount, 5);
  // A slot of -6 lies left of the first slot, and the resume checks below show such a slot is
  // accepted; kDamaged refuses -10 and 7.
  EXPECT_EQ(h.g.GoldPos[4], -6) << "the gold letter stood at x 85";
  // Completing the row adds 500 to the 650 from the fixture.
  EXPECT_EQ(h.g.Score, 650 + 500);
  input::KeyDown(h.play, h.p, media::kKeyEsc);
  input::KeyDown(h.play, h.p, media::kKeyY);
  ASSERT_TRUE(h.p.Ended());

  HeadlessGame next;
  PutSavedGame(next, ReadBytes(GridPath(h)), ReadBytes(LettersPath(h)));
  // An empty stderr shows the new save passed every load check.
  testing::internal::CaptureStderr();
  next.Start();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // 1150 is 650 + 500, the score stored by the second save.
  EXPECT_EQ(next.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 1150);
  input::KeyDown(next.play, next.p, media::kKeyY);
  EXPECT_EQ(next.g.TitleShown, kClear);
  EXPECT_EQ(next.g.GoldPos[4], -6);
  next.Frames(2);
  EXPECT_FALSE(next.p.Ended());
}

// The frame after the last row of the game was solved: every row, both
// passes drawn, every letter gone with its row.
void SolveEveryRow(game::Game& g) {
  g.WordCount = game::kAnswerRows;
  for (int r = 0; r < game::kAnswerRows; ++r) {
    // Cycling through the idiom indices gives every row a valid idiom for any kAnswerRows.
    g.AnswerIdiom[r] = static_cast<int16_t>(r % game::kIdiomCount);
    g.Answers[r] = g.Idiom[g.AnswerIdiom[r]];
  }
  // No drawn flags, with CycleCount 2 and DrawCount 102, is the counters' state after both passes.
  std::fill(g.Drawn.begin(), g.Drawn.end(), kClear);
  g.CycleCount = 2;
  g.DrawCount = 102;
  g.RoundWords = 3;
  g.SlotX = 420;
  g.RowY = 140;
  // Every letter is caught and inactive at the row start, the state of letters that left with
  // their solved row; kDamaged refuses a removed letter that was never caught.
  for (game::Actor& letter : g.Letters) letter = {420, 140, 0, 0, kClear, kSet};
}

// Esc and Y in the one frame between the last solved row and the game clear
// save a game with every row solved; it resumes straight into the clear.
TEST(SaveAllRowsSolved, ResumesIntoTheGameClear) {
  HeadlessGame h;
  PutSavedGame(h);
  // Start-up finds the fixture, and Y resumes it before the state is overwritten.
  h.Start();
  input::KeyDown(h.play, h.p, media::kKeyY);
  game::Game& g = h.g;
  SolveEveryRow(g);
  input::KeyDown(h.play, h.p, media::kKeyEsc);
  // Esc and Y come before any frame runs, so the game is saved before it can reach the clear.
  input::KeyDown(h.play, h.p, media::kKeyY);
  ASSERT_TRUE(h.p.Ended());

  HeadlessGame next;
  PutSavedGame(next, ReadBytes(GridPath(h)), ReadBytes(LettersPath(h)));
  next.Start();
  // A saved score above 0 means start-up accepted the all-rows game as a saved game.
  ASSERT_GT(next.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 0);
  input::KeyDown(next.play, next.p, media::kKeyY);
  ASSERT_EQ(next.g.TitleShown, kClear);
  EXPECT_EQ(next.g.WordCount, game::kAnswerRows);
  // One frame after the resume, the clear is shown and the score cell is rewritten as 0.
  next.Frames(1);
  EXPECT_EQ(next.g.ClearShown, kSet);
  EXPECT_EQ(SavedCell(ReadBytes(GridPath(next)), save::kScoreRow, save::kScoresColumn), 0);
}

// ---------------------------------------------------------------------------
// Files that cannot be used

struct SaveFiles {
  // nullopt leaves the file unwritten; an empty string writes an empty file.
  std::optional<std::string> grid;     // nullopt: no file
  std::optional<std::string> letters;  // nullopt: no file
  // When set, a folder is created at the grid path so that the grid cannot be read as a file.
  bool gridIsFolder = false;
};

struct DamagedCase {
  const char* name;
  std::function<void(SaveFiles&)> damage;
  // The best score expected after start-up: 15000 while the cell at offset 38 is still usable,
  // 10000 otherwise.
  int32_t highScore;
  const char* why;  // part of the line on standard error
};

// The lambda captures by value and edits the grid bytes of the SaveFiles it is given.
std::function<void(SaveFiles&)> WithCell(int row, save::GridColumn column, int16_t value) {
  return [=](SaveFiles& files) { SetSavedCell(*files.grid, row, column, value); };
}

// Rebuilds kiroku.txt from the fixture's lines after the edit, so each case differs from a valid
// file only in that edit.
std::function<void(SaveFiles&)> LetterLines(std::function<void(std::vector<std::string>&)> edit) {
  return [=](SaveFiles& files) {
    std::vector<std::string> lines = FixtureLetterLines();
    edit(lines);
    files.letters = LettersFile(lines);
  };
}

// Each case damages one thing in an otherwise valid fixture and gives the text expected on stderr.
const DamagedCase kDamaged[] = {
    {"negative score cell", WithCell(save::kScoreRow, save::kScoresColumn, -5), 15000, "negative"},
    {"no solved row", WithCell(0, save::kWordCountColumn, 0), 15000, "solved rows"},
    {"205 solved rows", WithCell(0, save::kWordCountColumn, 205), 15000, "solved rows"},
    {"500 solved rows", WithCell(0, save::kWordCountColumn, 500), 15000, "solved rows"},
    {"solved row names idiom 102", WithCell(2, save::kAnswerIdiomColumn, 102), 15000, "names no idiom"},
    {"solved row names idiom -1", WithCell(0, save::kAnswerIdiomColumn, -1), 15000, "names no idiom"},
    {"draw count beyond the drawn flags", WithCell(0, save::kDrawCountColumn, 15), 15000, "draw count"},
    {"a drawn flag missing", WithCell(6, save::kDrawnColumn, 0), 15000, "draw count"},
    {"cycle count 3", WithCell(0, save::kCycleCountColumn, 3), 15000, "draw counters"},
    {"candidate 102", WithCell(1, save::kCandidatesColumn, 102), 15000, "candidate"},
    {"candidate -3", WithCell(2, save::kCandidatesColumn, -3), 15000, "candidate"},
    {"hint names idiom 300", WithCell(save::kHintIdiomRow, save::kHintColumn, 300), 15000, "hint"},
    {"energy 0", WithCell(0, save::kLivesColumn, 0), 15000, "energy"},
    {"gold slot 7", WithCell(1, save::kGoldPosColumn, 7), 15000, "gold slot"},
    {"gold slot -10", WithCell(1, save::kGoldPosColumn, -10), 15000, "gold slot"},
    {"a letter flag of 2", WithCell(0, save::kLetterActiveColumn, 2), 15000, "flags of a letter"},
    {"a scrolling letter off its row", WithCell(0, save::kLetterYColumn, 40), 15000, "letter 0 is where"},
    {"a scrolling letter standing still", WithCell(3, save::kLetterDXColumn, 0), 15000, "letter 3 is where"},
    {"a scrolling letter faster than any round", WithCell(3, save::kLetterDXColumn, -7), 15000, "letter 3 is where"},
    {"a scrolling letter beyond its wrap", WithCell(5, save::kLetterXColumn, -51), 15000, "letter 5 is where"},
    {"a flying letter beyond its wrap", WithCell(8, save::kLetterXColumn, 641), 15000, "letter 8 is where"},
    {"a flying letter below the lowest row", WithCell(8, save::kLetterYColumn, 441), 15000, "letter 8 is where"},
    {"a flying letter with a step no hit gives", WithCell(8, save::kLetterDXColumn, 31), 15000, "letter 8 is where"},
    {"a standing letter left of every slot", WithCell(2, save::kLetterXColumn, 400), 15000, "letter 2 is where"},
    {"a removed letter that was never caught", WithCell(1, save::kLetterCaughtColumn, 0), 15000, "letter 1 is where"},
    {"more words this round than letters used", WithCell(0, save::kRoundWordsColumn, 2), 15000, "words this round"},
    {"more solved rows than rounds drawn",
     [](SaveFiles& f) {
       // WordCount 11 goes with RowY 140, so the grid differs from the fixture in these two cells.
       SetSavedCell(*f.grid, 0, save::kWordCountColumn, 11);
       SetSavedCell(*f.grid, save::kRowYRow, save::kAnswerRowColumn, 140);
     },
     15000, "outnumber its rounds"},
    {"answer slot 433", WithCell(save::kSlotXRow, save::kAnswerRowColumn, 433), 15000, "slot"},
    {"answer row off its solved rows", WithCell(save::kRowYRow, save::kAnswerRowColumn, 440), 15000, "answer row"},
    {"kiroku.txt missing", [](SaveFiles& f) { f.letters.reset(); }, 15000, "kiroku.txt is missing"},
    {"kiroku.txt with 12 lines", LetterLines([](auto& l) { l.pop_back(); }), 15000, "12 lines"},
    {"kiroku.txt empty", [](SaveFiles& f) { f.letters = ""; }, 15000, "0 lines"},
    {"a letter of two characters", LetterLines([](auto& l) { l[0] = "余裕"; }), 15000, "not one character"},
    {"an empty letter", LetterLines([](auto& l) { l[4] = ""; }), 15000, "not one character"},
    {"a letter of another idiom", LetterLines([](auto& l) { l[0] = "勢"; }), 15000, "do not belong"},
    {"unfinished row longer than the slot says", LetterLines([](auto& l) { l[12] = "興味"; }), 15000,
     "unfinished row"},
    {"invalid Shift_JIS", [](SaveFiles& f) { f.letters->replace(0, 2, "\x81\x7f"); }, 15000, "Shift_JIS"},
    {"cut Shift_JIS", [](SaveFiles& f) { f.letters->replace(0, 2, "\x88"); }, 15000, "Shift_JIS"},
    {"record2.dat of 100 bytes", [](SaveFiles& f) { f.grid->resize(100); }, 15000, "100 bytes"},
    {"record2.dat of 30 bytes", [](SaveFiles& f) { f.grid->resize(30); }, 10000, "best score"},
    {"empty record2.dat", [](SaveFiles& f) { f.grid = ""; }, 10000, "best score"},
    {"record2.dat unreadable", [](SaveFiles& f) { f.gridIsFolder = true; }, 10000, "record2.dat"},
};

TEST(SaveDamaged, UnusableSavedGameIsNotOfferedAndEscStillQuits) {
  // Each case uses a fresh HeadlessGame, and SCOPED_TRACE names the failing case.
  for (const DamagedCase& c : kDamaged) {
    SCOPED_TRACE(c.name);
    HeadlessGame h;
    // Both files start as the fixture before the case changes them.
    SaveFiles files{FixtureGrid(), FixtureLetters()};
    c.damage(files);
    if (files.gridIsFolder) fs::create_directories(GridPath(h));
    if (files.grid) WriteBytes(GridPath(h), *files.grid);
    if (files.letters) WriteBytes(LettersPath(h), *files.letters);

    // Only start-up is captured, since that is where the saved game is checked.
    testing::internal::CaptureStderr();
    h.Start();
    const std::string errors = testing::internal::GetCapturedStderr();
    // Each report starts with the program name, then names the reason.
    EXPECT_NE(errors.find("yojishot: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.why), std::string::npos) << errors;
    EXPECT_EQ(h.g.HighScore, c.highScore);
    // A refused saved game leaves a score cell of 0 in SaveGrid.
    EXPECT_EQ(h.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 0);

    h.Frames(95);
    // Without a saved game, the title asks the hint question instead of the resume question.
    EXPECT_TRUE(h.DrewText(kHintQuestion));
    EXPECT_FALSE(h.DrewText(kResumeQuestion));
    input::KeyDown(h.play, h.p, media::kKeyY);  // the hint question of a title without a saved game
    EXPECT_EQ(h.g.ModeChosen, kSet);
    EXPECT_EQ(h.g.TitleShown, kSet);
    input::KeyDown(h.play, h.p, media::kKeyEsc);
    // Esc on the title ends the program with status 0 and writes no file, so the damaged files
    // stay as they are.
    EXPECT_TRUE(h.p.Ended());
    EXPECT_EQ(h.p.ExitStatus(), 0);
    EXPECT_TRUE(h.p.files.empty());
  }
}

TEST(SaveDamaged, NegativeBestScoreFallsBackButKeepsASaneSavedGame) {
  HeadlessGame h;
  std::string grid = FixtureGrid();
  // Only the best score is damaged: it falls back to 10000 while the saved game still loads and
  // resumes.
  SetSavedCell(grid, save::kHighScoreRow, save::kScoresColumn, -100);
  PutSavedGame(h, grid, FixtureLetters());
  testing::internal::CaptureStderr();
  h.Start();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("best score"), std::string::npos) << errors;
  EXPECT_EQ(h.g.HighScore, 10000);
  EXPECT_EQ(h.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 650);
  input::KeyDown(h.play, h.p, media::kKeyY);
  EXPECT_EQ(h.g.TitleShown, kClear);
  EXPECT_EQ(h.g.WordCount, 4);
}

TEST(SaveDamaged, LettersFileLostAfterStartUpTurnsTheTitleIntoANewGameTitle) {
  HeadlessGame h;
  PutSavedGame(h, FixtureGrid(), FixtureLetters());
  h.Start();
  // The letters file is removed after start-up accepted both files, so Y reads kiroku.txt again at
  // the moment of resuming.
  fs::remove(LettersPath(h));
  testing::internal::CaptureStderr();
  input::KeyDown(h.play, h.p, media::kKeyY);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("kiroku.txt"), std::string::npos);
  EXPECT_EQ(h.g.TitleShown, kSet);
  // The failed resume drops the saved game and the title falls back to the new-game question.
  EXPECT_EQ(h.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 0);
  h.Frames(95);
  EXPECT_TRUE(h.DrewText(kHintQuestion));
}

TEST(SaveDamaged, NoFileMeansBestScore10000AndNothingWrittenOnQuit) {
  HeadlessGame h;
  testing::internal::CaptureStderr();
  h.Start();
  // A missing save is not an error: stderr stays empty and the best score is 10000.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(h.g.HighScore, 10000);
  input::KeyDown(h.play, h.p, media::kKeyEsc);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_TRUE(h.p.files.empty());
  // Quitting with nothing to save does not even create the data folder.
  EXPECT_FALSE(fs::exists(h.dir.path + "data"));
}

// Every idiom of both passes solved: Esc in the one frame between the last
// solved row and the game clear leaves the save question up over the
// game-clear screen. Y there has nothing left to continue: it ends the
// program and keeps what the clear wrote, the new record included, instead
// of saving the finished game over it.
TEST(SaveAtTheEnd, YesAfterTheGameWasClearedUnderTheQuestionKeepsTheRecord) {
  HeadlessGame h;
  PutSavedGame(h, FixtureGrid(), FixtureLetters());
  h.Start();
  input::KeyDown(h.play, h.p, media::kKeyY);
  game::Game& g = h.g;
  SolveEveryRow(g);
  // A score above the best makes the clear write a new record.
  g.Score = g.HighScore + 500;
  input::KeyDown(h.play, h.p, media::kKeyEsc);
  ASSERT_EQ(g.SavePrompt, kSet);
  // The frame runs under the open save question and reaches the game clear, which rewrites the
  // grid.
  h.Frames(1);  // the game is cleared under the question
  ASSERT_EQ(g.ClearShown, kSet);
  const std::string cleared = ReadBytes(GridPath(h));
  // Writes made so far are cleared, so the check below sees only what Y writes.
  h.p.files.clear();
  input::KeyDown(h.play, h.p, media::kKeyY);
  ASSERT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.ExitStatus(), 0);
  EXPECT_TRUE(h.p.files.empty()) << "nothing is saved over the cleared game";
  const std::string grid = ReadBytes(GridPath(h));
  EXPECT_EQ(grid, cleared);
  EXPECT_EQ(SavedCell(grid, save::kScoreRow, save::kScoresColumn), 0);
  // The clear stored score 0 and the new record as the best score in the grid.
  EXPECT_EQ(SavedCell(grid, save::kHighScoreRow, save::kScoresColumn), g.Score);

  HeadlessGame next;
  PutSavedGame(next, grid, ReadBytes(LettersPath(h)));
  next.Start();
  EXPECT_EQ(next.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 0);
  // The next start finds no saved game but takes the new best score.
  EXPECT_EQ(next.g.HighScore, g.Score);
}

// ---------------------------------------------------------------------------
// The saved game's life across later games

TEST(SaveLifetime, GameOverAfterResumingLeavesTheSavedGameForTheNextStart) {
  HeadlessGame h;
  PutSavedGame(h, FixtureGrid(), FixtureLetters());
  h.Start();
  input::KeyDown(h.play, h.p, media::kKeyY);
  // The debris and Lives 0 stand in for the last stone hitting the cannon, so DestroyCannon leads
  // to a game over.
  game::SpawnDebris(h.g);  // the last stone hits the cannon
  h.g.Lives = 0;
  game::DestroyCannon(h.g, h.p);
  // Capped at 200 frames so that a game over which never shows fails instead of hanging.
  for (int i = 0; i < 200 && h.g.GameOverShown != kSet; ++i) h.Frames(1);
  ASSERT_EQ(h.g.GameOverShown, kSet);
  // Shift then Y at the game over starts a new game, leaving Dying clear.
  input::KeyDown(h.play, h.p, media::kKeyShift);
  input::KeyDown(h.play, h.p, media::kKeyY);
  EXPECT_EQ(h.g.Dying, kClear);
  input::KeyDown(h.play, h.p, media::kKeyEsc);  // no word yet: quits
  ASSERT_TRUE(h.p.Ended());
  // Only the study record and its review schedule, at the game over;
  // quitting writes nothing.
  EXPECT_EQ(h.p.files, (std::vector<std::string>{"data/study.txt", "data/review.txt"}));
  // The grid still equals the fixture, so the saved game is offered again at the next start.
  EXPECT_EQ(ReadBytes(GridPath(h)), FixtureGrid());
}

TEST(SaveLifetime, GameClearCancelsTheSavedGameAndKeepsTheOtherCells) {
  HeadlessGame h;
  PutSavedGame(h, FixtureGrid(), FixtureLetters());
  h.Start();
  input::KeyDown(h.play, h.p, media::kKeyY);
  // ClearGame writes the grid at once; only the score cell changes, to 0.
  game::ClearGame(h.g, h.p);
  std::string expected = FixtureGrid();
  SetSavedCell(expected, save::kScoreRow, save::kScoresColumn, 0);
  EXPECT_EQ(ReadBytes(GridPath(h)), expected);

  HeadlessGame next;
  PutSavedGame(next, ReadBytes(GridPath(h)), FixtureLetters());
  next.Start();
  // The best score cell is kept, so the next start reads 15000 and offers no saved game.
  EXPECT_EQ(next.g.HighScore, 15000);
  next.Frames(95);
  EXPECT_TRUE(next.DrewText(kHintQuestion));
  EXPECT_FALSE(next.DrewText(kResumeQuestion));
}

}  // namespace

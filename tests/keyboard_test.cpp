// The keys and the double click in every screen state: each does exactly
// what its row says, and nothing where no row matches. Up, Down and Enter
// play without a mouse: Up shoots, Down throws away, Enter starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "game/flow.h"
#include "game/round.h"
#include "input/keyboard.h"
#include "test_support.h"

namespace {

using game::Flag;
using game::kClear;
using game::kSet;
using testing_support::FramesUntilGameOver;
using testing_support::HeadlessGame;
using testing_support::LoseCannon;
using namespace testing_support::screens;

// Press turns this value into a double click instead of a key press, so the table can hold it in
// the same int column as the key codes; it must stay a value that no real key code can take.
constexpr int kDoubleClick = -1;  // stands for the double click in the table
// Every row gives this column Nothing(), so the table also checks that a key with no handler
// leaves all observed state as it was.
constexpr int kKeyA = 65;         // a key the game does not handle

// Both paths get the same game and platform objects, so a table cell for the double click is
// checked exactly like a key cell.
void Press(HeadlessGame& h, int key) {
  if (key == kDoubleClick)
    input::DblClick(h.play, h.p);
  else
    input::KeyDown(h.play, h.p, key);
}

// ---------------------------------------------------------------------------
// Screen states

using Setup = std::function<void(HeadlessGame&)>;

// A damaged file's negative cell as the handlers would see it unvalidated.
void TitleNegativeCell(HeadlessGame& h) {
  // Built on the plain title, so the only difference from the no-saved-game row is the -1 cell;
  // the table expects Y and N to do nothing here, where on the plain title they choose hints.
  Title(h);
  h.g.SaveGrid[save::kScoreRow][save::kScoresColumn] = -1;
}
// The first letter of the round shot into the row.
void PlayLetterInRow(HeadlessGame& h) {
  // Does by hand what placing a letter leaves behind: one caught letter at the first slot, the
  // slot pointer one 50-pixel slot further, and its text in the current answer. ThrowRowAway(1)
  // then expects one letter fewer and SlotX back at the first slot.
  PlayNoWord(h);
  game::Actor& letter = h.g.Letters[0];
  letter.Caught = kSet;
  letter.X = game::kFirstSlotX;
  letter.Y = h.g.RowY;
  h.g.SlotX = game::kFirstSlotX + 50;
  h.g.Answers[h.g.WordCount] = h.g.LetterText[0];
}

// ---------------------------------------------------------------------------
// What a key may change

struct Observed {
  // Everything a key is allowed to change; the default == compares every field, so a key that
  // touches a field its Action does not name fails the cell.
  Flag TitleShown, ModeChosen, AskHint, SavePrompt, Paused, MusicOn, Dying, GameOverShown, ClearShown;
  int16_t HintMode, WordCount, Lives, SlotX, bullets, letters;
  int32_t Score, HighScore;
  bool bold, ended;
  int status;
  std::vector<std::string> music, files;
  bool operator==(const Observed&) const = default;
};

// Lets gtest print both snapshots in full when a cell's comparison fails.
std::ostream& operator<<(std::ostream& out, const Observed& o) {
  out << "{TitleShown " << o.TitleShown << ", ModeChosen " << o.ModeChosen << ", AskHint " << o.AskHint
      << ", SavePrompt " << o.SavePrompt << ", Paused " << o.Paused << ", MusicOn " << o.MusicOn << ", Dying "
      << o.Dying << ", GameOverShown " << o.GameOverShown << ", ClearShown " << o.ClearShown << ", HintMode "
      << o.HintMode << ", WordCount " << o.WordCount << ", Lives " << o.Lives << ", SlotX " << o.SlotX
      << ", bullets " << o.bullets << ", letters " << o.letters << ", Score " << o.Score
      << ", HighScore " << o.HighScore << ", bold " << o.bold << ", ended " << o.ended << " (" << o.status
      << "), music [";
  for (const std::string& m : o.music) out << m << "; ";
  out << "], files [";
  for (const std::string& f : o.files) out << f << "; ";
  return out << "]}";
}

// Counts only actors whose Active is kSet, so Observed holds how many bullets and letters are live
// rather than where they are. The auto parameter lets one helper serve both the Bullets and the
// Letters arrays.
int16_t ActiveCount(const auto& actors) {
  return static_cast<int16_t>(
      std::count_if(actors.begin(), actors.end(), [](const game::Actor& a) { return a.Active == kSet; }));
}

// Takes a snapshot of the game flags and counters together with the platform side: window font
// weight, whether the program ended and its status, and the music commands and files recorded
// since they were last cleared.
Observed Observe(const HeadlessGame& h) {
  const game::Game& g = h.g;
  return {g.TitleShown, g.ModeChosen,    g.AskHint,    g.SavePrompt, g.Paused,    g.MusicOn,
          g.Dying,      g.GameOverShown, g.ClearShown, g.HintMode,   g.WordCount, g.Lives,
          g.SlotX,      ActiveCount(g.Bullets),        ActiveCount(g.Letters),    g.Score,
          g.HighScore,  h.p.draw.windowFont.bold,      h.p.Ended(),  h.p.ExitStatus(),        h.p.music,
          h.p.files};
}

// The change a key should make, applied to what was observed before it.
using Action = std::function<void(Observed&, const std::string& appPath)>;

// The four music commands that restart the game tune; the path is built from the game's own
// AppPath, so the expected value matches wherever the test runs.
std::vector<std::string> GameTune(const std::string& appPath) {
  return {"stop song", "close song", "open \"" + appPath + "data/bgm2.mid\" alias song", "play song"};
}

// Leaves the expected snapshot untouched, so the key must change nothing that Observed compares.
Action Nothing() {
  return [](Observed&, const std::string&) {};
}
// Ending stops and closes the song and writes no files; status 0 is the exit status the platform
// reports.
Action Quit() {
  return [](Observed& o, const std::string&) {
    o.ended = true;
    o.status = 0;
    o.music = {"stop song", "close song"};
  };
}
// Same as Quit, plus the two files written in this order; the order matters because files is
// compared as a vector.
Action SaveAndQuit() {
  return [](Observed& o, const std::string& appPath) {
    Quit()(o, appPath);
    o.files = {"data/record2.dat", "data/kiroku.txt"};
  };
}
Action Shoot() {
  return [](Observed& o, const std::string&) { ++o.bullets; };
}
// The letters placed in the row and those on their way to it go.
Action ThrowRowAway(int16_t caught) {
  return [=](Observed& o, const std::string&) {
    o.SlotX = game::kFirstSlotX;
    o.letters = static_cast<int16_t>(o.letters - caught);
  };
}
// The save question also pauses play, so both flags are set together.
Action AskToSave() {
  return [](Observed& o, const std::string&) { o.SavePrompt = o.Paused = kSet; };
}
Action TogglePause() {
  return [](Observed& o, const std::string&) { o.Paused = o.Paused == kSet ? kClear : kSet; };
}
// Clears the question and the pause together, and expects the window font back in regular weight,
// since the question's last line is drawn bold.
Action CloseQuestion() {
  return [](Observed& o, const std::string&) {
    o.SavePrompt = o.Paused = kClear;
    o.bold = false;
  };
}
// Only records the choice; TitleShown stays set, so the title remains until a start input.
Action ChooseHints(int16_t mode) {
  return [=](Observed& o, const std::string&) {
    o.HintMode = mode;
    o.ModeChosen = kSet;
  };
}
// These values must match the saved game that the TitleSaved setup writes: Y restores score, word
// count, lives, hint mode and the round in progress.
Action Resume() {
  return [](Observed& o, const std::string&) {
    o.TitleShown = kClear;
    o.Score = 650, o.WordCount = 4, o.Lives = 12, o.HintMode = 1;
    o.SlotX = game::kFirstSlotX + 50, o.letters = 8;  // as the saved game left the round
  };
}
// N on a saved game only raises the hint question; the next Y or N then starts a new game, as the
// declined row shows.
Action Decline() {
  return [](Observed& o, const std::string&) { o.AskHint = kSet; };
}
// Shift after game over or game clear raises the hint question and stops the music with a single
// stop command.
Action AskHints() {
  return [](Observed& o, const std::string&) {
    o.AskHint = kSet;
    o.MusicOn = kClear;
    o.music = {"stop song"};
  };
}
Action MusicOff() {
  return [](Observed& o, const std::string&) {
    o.MusicOn = kClear;
    o.music = {"stop song"};
  };
}
Action MusicOn() {
  return [](Observed& o, const std::string& appPath) {
    o.MusicOn = kSet;
    o.music = GameTune(appPath);
  };
}

// How a new game treats the music: the title leaves it playing, game over replays the current song
// from 0, and game clear reloads the game tune in place of the record tune.
enum class NextMusic { Untouched, Replayed, GameTune };

// A new game; after a record the best score is raised to the record.
Action Start(int16_t mode, NextMusic music, int32_t newBest = 0) {
  // Resets the game to its first round; newBest 0 means the best score is left alone, while the
  // game clear rows pass 650 to expect the record to be raised.
  return [=](Observed& o, const std::string& appPath) {
    o.HintMode = mode;
    o.AskHint = o.TitleShown = o.Dying = o.GameOverShown = o.ClearShown = kClear;
    o.Score = 0, o.WordCount = 0, o.Lives = 10;
    o.SlotX = game::kFirstSlotX, o.letters = game::kLetterCount;  // the first round
    if (newBest != 0) o.HighScore = newBest;
    if (music != NextMusic::Untouched) o.MusicOn = kSet;
    if (music == NextMusic::Replayed) o.music = {"seek song to 0", "play song"};
    if (music == NextMusic::GameTune) o.music = GameTune(appPath);
  };
}
// A start from the title also sets ModeChosen, which a start after game over leaves as it was.
Action StartFromTitle(int16_t mode) {
  return [=](Observed& o, const std::string& appPath) {
    Start(mode, NextMusic::Untouched)(o, appPath);
    o.ModeChosen = kSet;
  };
}

// ---------------------------------------------------------------------------
// The table: one line per screen state, one column per input.

constexpr int kInputs[] = {media::kKeyEsc, media::kKeySpace, media::kKeyY,  media::kKeyN,    media::kKeyC,
                           media::kKeyShift, media::kKeyZ, kKeyA, kDoubleClick, media::kKeyUp,
                           media::kKeyDown, media::kKeyEnter};
// Must stay in the same order as kInputs; the names only label each cell in the SCOPED_TRACE
// output.
constexpr const char* kInputNames[] = {"Esc", "Space", "Y",  "N",    "C",     "Shift",
                                       "Z",   "A",     "double click", "Up", "Down", "Enter"};
// Sizes every row's actions array; an input added to kInputs needs a column in every row of the
// table.
constexpr int kInputCount = std::size(kInputs);

// One screen state: how to reach it and what each input should then do. A row listing fewer
// actions than kInputCount leaves empty std::function entries, and calling one throws
// std::bad_function_call.
struct StateRow {
  const char* name;
  Setup setup;
  Action actions[kInputCount];  // Esc, Space, Y, N, C, Shift, Z, A, double click, Up, Down, Enter
};

// `_` marks cells where the input must do nothing. Across the rows: Enter and the double click
// start only after the hint choice, Esc asks to save only once a word is solved, and Z is inert
// while the record tune plays.
std::vector<StateRow> Table() {
  const Action _ = Nothing();
  const NextMusic kUntouched = NextMusic::Untouched;
  return {
      {"title, no saved game", Title, {Quit(), _, ChooseHints(1), ChooseHints(2), _, _, MusicOff(), _, _, _, _, _}},
      {"title, hints chosen",
       TitleChosen,
       {Quit(), _, _, _, _, _, MusicOff(), _, Start(1, kUntouched), _, _, Start(1, kUntouched)}},
      {"title, saved game", TitleSaved, {Quit(), _, Resume(), Decline(), _, _, MusicOff(), _, _, _, _, _}},
      {"title, saved game declined",
       TitleSavedDeclined,
       {Quit(), _, StartFromTitle(1), StartFromTitle(2), _, _, MusicOff(), _, _, _, _, _}},
      {"title, negative saved-game cell", TitleNegativeCell, {Quit(), _, _, _, _, _, MusicOff(), _, _, _, _, _}},
      {"play, no word yet", PlayNoWord, {Quit(), TogglePause(), _, _, _, _, MusicOff(), _, _, Shoot(), _, _}},
      {"play, a letter in the row",
       PlayLetterInRow,
       {Quit(), TogglePause(), _, _, _, _, MusicOff(), _, _, Shoot(), ThrowRowAway(1), _}},
      {"play, words solved",
       PlayWithWords,
       {AskToSave(), TogglePause(), _, _, _, _, MusicOff(), _, _, Shoot(), ThrowRowAway(2), _}},
      {"paused", PlayPaused, {AskToSave(), TogglePause(), _, _, _, _, MusicOff(), _, _, _, _, _}},
      {"save question",
       SaveQuestion,
       {_, _, SaveAndQuit(), Quit(), CloseQuestion(), _, MusicOff(), _, _, _, _, _}},
      {"dying", Dying, {Quit(), _, _, _, _, _, MusicOn(), _, _, _, _, _}},
      {"game over", GameOver, {Quit(), _, _, _, _, AskHints(), MusicOn(), _, _, _, _, _}},
      {"game over, after Shift",
       GameOverAsked,
       {Quit(), _, Start(1, NextMusic::Replayed), Start(2, NextMusic::Replayed), _, AskHints(), MusicOn(), _, _, _,
        _, _}},
      {"game clear with the record tune", GameClear, {Quit(), _, _, _, _, AskHints(), _, _, _, _, _, _}},
      {"game clear, after Shift",
       GameClearAsked,
       {Quit(), _, Start(1, NextMusic::GameTune, 650), Start(2, NextMusic::GameTune, 650), _, AskHints(), MusicOn(),
        _, _, _, _, _}},
  };
}

// Each of the 15 × 12 cells gets a fresh game, so no cell's key affects another.
TEST(KeyboardTable, EachInputDoesItsRowsActionInEachScreenState) {
  for (const StateRow& row : Table()) {
    for (int i = 0; i < kInputCount; ++i) {
      SCOPED_TRACE(std::string(row.name) + ", " + kInputNames[i]);
      HeadlessGame h;
      row.setup(h);
      // Setup helpers may fail with ASSERT, which only returns from the helper; this stops the
      // cell before it compares against a half-built state.
      ASSERT_FALSE(HasFatalFailure());
      // Music commands and files recorded during setup are dropped first, so the comparison sees
      // only what the one input sends.
      h.p.music.clear();
      h.p.files.clear();
      Observed expected = Observe(h);
      // The expected snapshot is the one taken before the press, changed by the row's action for
      // this input.
      row.actions[i](expected, h.g.AppPath);
      Press(h, kInputs[i]);
      EXPECT_EQ(Observe(h), expected);
    }
  }
}

// ---------------------------------------------------------------------------
// Sequences

TEST(Keyboard, TitleKeysActBeforeTheQuestionIsDrawn) {
  // Only ten frames pass, so the title has not finished drawing; N and the double click must still
  // choose hint mode 2 and start.
  HeadlessGame h;
  h.Start();
  h.Frames(10);  // the pictures are still flying in
  Press(h, media::kKeyN);
  Press(h, kDoubleClick);
  EXPECT_EQ(h.g.TitleShown, kClear);
  EXPECT_EQ(h.g.HintMode, 2);
}

// A double click before any choice does not start; after N, the following Y must not replace mode
// 2.
TEST(Keyboard, TheFirstHintChoiceIsFinal) {
  HeadlessGame h;
  h.Start();
  Press(h, kDoubleClick);
  EXPECT_EQ(h.g.TitleShown, kSet);
  Press(h, media::kKeyN);
  Press(h, media::kKeyY);
  EXPECT_EQ(h.g.HintMode, 2);
  Press(h, kDoubleClick);
  EXPECT_EQ(h.g.TitleShown, kClear);
  EXPECT_EQ(h.g.HintMode, 2);
}

// C must restore regular weight both on the window font and on the back buffer's font, and leave
// the two equal.
TEST(Keyboard, CClosesTheSaveQuestionInRegularWeight) {
  HeadlessGame h;
  SaveQuestion(h);
  EXPECT_TRUE(h.p.draw.windowFont.bold);  // the question's last line is bold
  Press(h, media::kKeyC);
  EXPECT_FALSE(h.p.draw.windowFont.bold);
  EXPECT_FALSE(h.p.draw.font.bold);  // the font is handed to the back buffer again
  EXPECT_EQ(h.p.draw.font, h.p.draw.windowFont);
}

// Esc opens the save question on top of an existing pause; C must still clear Paused, not return
// to the pause.
TEST(Keyboard, SaveQuestionAskedWhilePausedResumesPlayOnC) {
  HeadlessGame h;
  PlayPaused(h);
  Press(h, media::kKeyEsc);
  Press(h, media::kKeySpace);  // Space does not leave the question
  EXPECT_EQ(h.g.SavePrompt, kSet);
  EXPECT_EQ(h.g.Paused, kSet);
  Press(h, media::kKeyC);
  EXPECT_EQ(h.g.Paused, kClear);
}

// During game clear, Z sends nothing while the record tune plays; once Shift has stopped it, Z
// loads the game tune.
TEST(Keyboard, RecordTuneStopsOnlyWithShiftThenZBringsTheGameTune) {
  HeadlessGame h;
  GameClear(h);
  h.p.music.clear();
  Press(h, media::kKeyZ);
  EXPECT_TRUE(h.p.music.empty());
  EXPECT_EQ(h.g.MusicOn, kSet);
  Press(h, media::kKeyShift);
  EXPECT_EQ(h.p.music, (std::vector<std::string>{"stop song"}));
  h.p.music.clear();
  Press(h, media::kKeyZ);
  EXPECT_EQ(h.p.music, GameTune(h.g.AppPath));
  EXPECT_EQ(h.g.MusicOn, kSet);
}

// The first Z only stops the song; the second reloads the game tune from its start with the full
// four commands.
TEST(Keyboard, ZSwitchesTheMusicOffAndOnAgainFromTheStart) {
  HeadlessGame h;
  h.Start();
  h.p.music.clear();
  Press(h, media::kKeyZ);
  Press(h, media::kKeyZ);
  std::vector<std::string> expected = {"stop song"};
  for (const std::string& m : GameTune(h.g.AppPath)) expected.push_back(m);
  EXPECT_EQ(h.p.music, expected);
  EXPECT_EQ(h.g.MusicOn, kSet);
}

// Shift during the debris is ignored, so after game over appears (at most 200 frames later) Y
// still finds no hint question and does not start.
TEST(Keyboard, ShiftWhileTheDebrisStillFliesDoesNothing) {
  HeadlessGame h;
  Dying(h);
  Press(h, media::kKeyShift);
  EXPECT_EQ(h.g.AskHint, kClear);
  for (int i = 0; i < 200 && h.g.GameOverShown != kSet; ++i) h.Frames(1);
  Press(h, media::kKeyY);
  EXPECT_EQ(h.g.Dying, kSet);  // Y waits for Shift
}

}  // namespace

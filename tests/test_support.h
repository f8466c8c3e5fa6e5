// Shared helpers for the tests: a fresh game on the headless back end, the
// hand-built saved game, the files the game writes, and the sim run
// in-process on a script.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "frame/run_game.h"
#include "game/state.h"
#include "lists/play.h"
#include "media/headless_platform.h"
#include "save/grid_columns.h"

namespace testing_support {

// A folder that is removed when the value goes out of scope.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;  // ends in '/'
};

// Sets an environment variable for as long as it lives, then puts back
// what was there, so later tests in the same process see the usual value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The build's data/ folder with the generated pictures and sounds.
std::string AssetDir();
std::string BuildDir();
// tests/fixtures/ in the source tree, and the tree itself.
std::string FixtureDir();
std::string SourceDir();

// A whole file as bytes; empty if it cannot be read.
std::string ReadBytes(const std::string& path);
// A cell of a record2.dat file, read straight from its bytes.
int16_t SavedCell(const std::string& bytes, int row, save::GridColumn column);

// Every drawing operation of one kind in the platform's last frame, in order.
template <typename Op>
std::vector<Op> OpsOfLastFrame(const media::HeadlessPlatform& p) {
  std::vector<Op> out;
  for (const media::DrawOp& op : p.LastFrame())
    if (const auto* o = std::get_if<Op>(&op)) out.push_back(*o);
  return out;
}

// A game on the headless back end, started up to the title screen.
struct HeadlessGame {
  explicit HeadlessGame(uint64_t seed = 1);
  TempDir dir;  // the program's folder; save files go under dir.path + "data/"
  lists::Play play;
  game::Game& g = play.game;
  media::HeadlessPlatform p;
  frame::Loop loop;

  void Start();            // the start-up steps
  void Frames(int n = 1);  // main-loop passes
  // Starts a game from the title as a player would: hint mode, double click.
  void StartPlaying(int16_t hintMode = 1);
  // Drawing operations of the last frame.
  std::vector<media::CopyOp> Copies() const;
  std::vector<media::RecordedText> Texts() const;
  // Whether the last frame has a text of exactly these characters.
  bool DrewText(const std::string& text) const;
};

// Puts the hand-built saved game of tests/fixtures/ (save_record2.dat and
// save_kiroku.txt: score 650, best score 15000, four solved rows, 12 energy,
// hints on, music on) in the game's data folder, for its next start.
void PutSavedGame(const HeadlessGame& h);

// The cannon lost to a stone taking the last energy point.
void LoseCannon(HeadlessGame& h);
// Frames (200 at the most) until the game-over screen shows, which it must.
void FramesUntilGameOver(HeadlessGame& h);

// The rounds of a game as a player watching the screen would note them: the
// three candidates of every round in the order drawn, and the idioms that
// correct rows spelt in it. Look after every input and every frame.
struct WatchedRound {
  int16_t round = 0;
  std::array<int16_t, game::kCandidateCount> idioms{};
  std::set<int16_t> answered;
};
class RoundWatcher {
 public:
  // Starts with the round in play, numbered `round`.
  RoundWatcher(const game::Game& g, int16_t round);
  void Look(const game::Game& g);
  std::vector<WatchedRound> rounds;

 private:
  int16_t drawCount_, cycleCount_, wordCount_;
};

// Frames of play by the sim's built-in player, watched after its input and
// after each frame.
void AutoplayWatched(HeadlessGame& h, RoundWatcher& watcher, int frames);

// Standard MIDI Files for the music tests. A delta time as a variable-length
// quantity; a file of format 1 whose tracks hold these events (delta times
// included, no end of track added); a tune of `beats` legato quarter notes
// at 120 beats a minute (half a second each) that ends with its last note.
std::string MidiDelta(uint32_t ticks);
std::string MidiFile(uint16_t division, const std::vector<std::string>& tracks, uint16_t declaredTracks = 0);
std::string LegatoTune(int beats);
// Every variable of the game but its folder and the device used last, and
// the drawing settings, as
// one JSON object; Changes gives what differs between two as a JSON patch,
// "[]" when nothing.
nlohmann::ordered_json Snapshot(const HeadlessGame& h);
std::string Changes(const nlohmann::ordered_json& before, const nlohmann::ordered_json& after);

// The screen states of a game, each reached from a fresh game as a player
// would reach it.
namespace screens {
void Title(HeadlessGame& h);          // no saved game
void TitleSaved(HeadlessGame& h);     // the saved game of PutSavedGame offered
void PlayNoWord(HeadlessGame& h);     // a new game, no word solved yet
void PlayWithWords(HeadlessGame& h);  // the saved game continued: four words solved
void PlayPaused(HeadlessGame& h);
void SaveQuestion(HeadlessGame& h);
void Dying(HeadlessGame& h);  // the debris still flying
void GameOver(HeadlessGame& h);
void GameClear(HeadlessGame& h);  // with a new record, so the record tune plays
// The questions that follow: hints chosen with Y; the saved game declined
// with N; the hint question after Shift on the end screens.
void TitleChosen(HeadlessGame& h);
void TitleSavedDeclined(HeadlessGame& h);
void GameOverAsked(HeadlessGame& h);
void GameClearAsked(HeadlessGame& h);
// The review of a game of a few rounds, longer than the screen.
void Review(HeadlessGame& h);
// The title offering a word list of five words with forty lines skipped:
// enough messages to scroll and to page (list_test_support.cpp).
void TitleWithList(HeadlessGame& h);
// That list chosen with hints, so that a double click would start it, and
// its messages up at their top.
void ListMessages(HeadlessGame& h);
}  // namespace screens

// The permission bits of a file or folder.
unsigned FileMode(const std::string& path);

struct SimResult {
  int status = 0;
  std::vector<nlohmann::json> lines;  // one per output line
  std::string errors;                 // what the sim wrote on standard error
};

// Runs the sim in-process on a script; `appDir` empty: a fresh temporary
// one; `lists` as the sim's --list options.
SimResult RunSim(const std::string& script, const std::string& appDir = "",
                 const std::vector<std::string>& lists = {});

}  // namespace testing_support

// The whole state of the game: one plain struct that lives from start-up to
// exit. Every rule takes it by reference, so a test builds a fresh game per
// case. Names and widths are the game's own: Int16 fields are int16_t, Long
// fields and times int32_t, flags int16_t holding -1 (set) or 0 (clear).
// Everything starts at zero or empty; start-up and the rules set the rest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/history.h"
#include "media/draw_types.h"
#include "media/pad_faces.h"

namespace game {

using Flag = int16_t;
inline constexpr Flag kSet = -1;
inline constexpr Flag kClear = 0;
inline constexpr Flag ToFlag(bool b) { return b ? kSet : kClear; }

// Everything that moves: cannon, letters, bullets, stones, bombs, debris,
// blast marks and title pictures.
struct Actor {
  int16_t X = 0;   // left edge
  int16_t Y = 0;   // top edge
  int16_t DX = 0;  // step per frame
  int16_t DY = 0;
  Flag Active = kClear;
  Flag Caught = kClear;  // letters only: hit, and now belongs to the answer row
};

inline constexpr int kLetterCount = 12;
inline constexpr int kBulletCount = 50;
inline constexpr int kHazardCount = 12;  // stones, bombs and blast marks
inline constexpr int kFragmentCount = 10;
inline constexpr int kTitleCount = 5;
inline constexpr int kIdiomCount = 102;  // the built-in table
inline constexpr int kCandidateCount = 3;
inline constexpr int kAnswerRows = 204;  // the built-in game's: two passes of 102
inline constexpr int kSaveRows = 204;
inline constexpr int kSaveFields = 19;
// Energy never rises above this.
inline constexpr int16_t kMaxLives = 20;

using SaveGridCells = std::array<std::array<int16_t, kSaveFields>, kSaveRows>;

// The kind of device the player used last. While it is the pad, the texts
// that name keys name the pad's buttons and the mouse pointer hides.
enum class Device : int16_t { Mouse, Keyboard, Pad };

struct EndListener;  // game/ending.h

// What the keys and the pads hold down now, as their events told; the
// cannon moves from it once a frame.
struct HeldControls {
  bool keyLeft = false, keyRight = false;  // the arrow keys
  bool padLeft = false, padRight = false;  // the D-pad
  int16_t stickX = 0;                      // the left stick, -32768..32767
  int16_t frames = 0;  // frames the cannon has gone one way by a held key or D-pad, without a break
  bool operator==(const HeldControls&) const = default;
};
// Word indices 0..n-1, in order.
inline std::vector<int16_t> EveryWord(int n) {
  std::vector<int16_t> words(n);
  for (int i = 0; i < n; ++i) words[i] = static_cast<int16_t>(i);
  return words;
}

inline constexpr int16_t kGamePasses = 2;

struct Game {
  // Moving things.
  Actor Cannon;
  std::array<Actor, kLetterCount> Letters;
  std::array<Actor, kBulletCount> Bullets;
  std::array<Actor, kHazardCount> Stones;
  std::array<Actor, kHazardCount> Bombs;
  std::array<Actor, kFragmentCount> Fragments;
  std::array<Actor, kHazardCount> Blasts;
  std::array<Actor, kTitleCount> TitleLetters;

  // The words in play and the draw pool: the built-in table of 102 idioms
  // unless the title chose a player's list. Pool holds the words a pass
  // draws: all of them, or those of a practice game.
  std::vector<std::string> Meaning = std::vector<std::string>(kIdiomCount);
  std::vector<std::string> Idiom = std::vector<std::string>(kIdiomCount);
  std::vector<std::string> Reading = std::vector<std::string>(kIdiomCount);
  std::vector<Flag> Drawn = std::vector<Flag>(kIdiomCount);
  std::vector<Flag> Solved = std::vector<Flag>(kIdiomCount);
  std::vector<int16_t> Pool = EveryWord(kIdiomCount);
  int16_t DrawCount = 0;
  int16_t CycleCount = 0;
  // The passes a game makes through its pool: two, or one for the spaced
  // review, whose due words come once each.
  int16_t Passes = kGamePasses;
  std::array<int16_t, kCandidateCount> Candidates{};
  std::array<std::string, kLetterCount> LetterText;

  // Answer rows: one for every draw of the game.
  std::vector<std::string> Answers = std::vector<std::string>(kAnswerRows);
  std::vector<int16_t> AnswerIdiom = std::vector<int16_t>(kAnswerRows);
  std::vector<int16_t> GoldPos = std::vector<int16_t>(kAnswerRows);
  int16_t WordCount = 0;
  int16_t SlotX = 0;
  int16_t RowY = 0;

  // Score and energy.
  int32_t Score = 0;
  int32_t HighScore = 0;
  int32_t LifeMark = 0;
  int16_t Lives = 0;
  int16_t RoundWords = 0;
  Flag GoldBonus = kClear;

  // Hints.
  int16_t HintMode = 0;
  std::string HintText;
  int16_t HintIdiom = 0;
  std::string LastReading;

  // Screen and control flags.
  Flag TitleShown = kClear;
  Flag ModeChosen = kClear;
  Flag AskHint = kClear;
  Flag Dying = kClear;
  Flag GameOverShown = kClear;
  Flag ClearShown = kClear;
  Flag SavePrompt = kClear;
  Flag Paused = kClear;
  Flag MusicOn = kClear;
  Flag MusicWasOn = kClear;
  Flag Running = kClear;

  // Timers and animation.
  int32_t HazardTick = 0;
  std::array<int32_t, kHazardCount> BlastTick{};
  int32_t MusicTick = 0;
  int32_t BlinkTick = 0;
  Flag BlinkOn = kClear;
  int16_t ClearY = 0;
  int16_t ClearStep = 0;

  // Other.
  std::string AppPath;     // the folder that holds data/, ending in one '/'
  std::string SaveFolder;  // the folder of record2.dat and kiroku.txt, ending in one '/'
  SaveGridCells SaveGrid{};
  // The saved files in this run: record2.dat was there but could not be
  // read, so nothing is written over it; the last Y on the save question
  // could not save.
  bool RecordUnreadable = false;
  bool SaveFailed = false;
  media::Rect ClipRect;
  int16_t ClipX = 0;
  int16_t ClipY = 0;

  // Beside the game's own variables, for the player who wants to learn from
  // it: the idioms of this game, and the review of them on the end screens.
  DrawHistory History;
  Flag ReviewShown = kClear;
  int16_t ReviewScroll = 0;  // the first item of the review's list on screen
  // Where the Page Down and Page Up since the last other move began, so
  // that Page Up goes back through the very screens Page Down showed.
  int16_t ReviewPageOrigin = 0;
  Flag ReviewMissedOnly = kClear;

  // Beside the mouse: the keyboard alone and game pads.
  HeldControls Held;
  Device LastDevice = Device::Mouse;
  media::PadFaces PadFaces = media::PadFaces::Xbox;  // the names on the buttons of the pad used last
  int16_t PadsConnected = 0;

  // Not a variable of the game: who hears of its end (the play layer,
  // lists/play.h); none in a game on its own.
  const EndListener* Ends = nullptr;
};

// Milliseconds since `tick`, safe across a wrap of the clock.
inline uint32_t Elapsed(uint32_t now, int32_t tick) { return now - static_cast<uint32_t>(tick); }
inline int32_t AsTick(uint32_t now) { return static_cast<int32_t>(now); }

}  // namespace game

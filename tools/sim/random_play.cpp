#include "random_play.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "autoplay.h"
#include "frame/run_game.h"
#include "game/idiom_table.h"
#include "input/dispatch.h"
#include "invariants.h"
#include "media/headless_platform.h"

namespace sim {

namespace {

using media::InputEvent;
using media::InputKind;

constexpr int kKeys[] = {media::kKeyEsc, media::kKeySpace, media::kKeyY, media::kKeyN, media::kKeyC,
                         media::kKeyShift, media::kKeyZ, media::kKeyR, media::kKeyL, media::kKeyM};
// The review's keys, once it is up.
constexpr int kReviewKeys[] = {media::kKeyUp,   media::kKeyDown, media::kKeyPageUp, media::kKeyPageDown,
                               media::kKeyHome, media::kKeyEnd,  media::kKeyTab};

struct Dice {
  media::Rng rng;
  bool Chance(double p) { return rng.Next() < p; }
  int Below(int n) { return static_cast<int>(rng.Next() * n); }
};

// The keys that play without a mouse, held and let go.
constexpr int kPlayKeys[] = {media::kKeyLeft, media::kKeyRight, media::kKeyUp, media::kKeyDown, media::kKeyEnter};

// Keys held down and repeated, and let go; keys let go that were never down.
void RandomKeys(Dice& dice, std::vector<InputEvent>& events) {
  const int key = kPlayKeys[dice.Below(std::size(kPlayKeys))];
  if (dice.Chance(0.03)) events.push_back({InputKind::KeyDown, key, 0.0});
  if (dice.Chance(0.02)) events.push_back({InputKind::KeyRepeat, key, 0.0});
  if (dice.Chance(0.04)) events.push_back({InputKind::KeyUp, key, 0.0});
}

// Pads plugged in and out (also one too many out), any button down and up,
// codes no pad has, the stick anywhere and past its ends.
void RandomPad(Dice& dice, std::vector<InputEvent>& events) {
  if (dice.Chance(0.002)) events.push_back({InputKind::PadAdded, 0, 0.0});
  if (dice.Chance(0.001)) events.push_back({InputKind::PadRemoved, 0, 0.0});
  const int button = dice.Chance(0.02) ? dice.Below(40) - 5 : dice.Below(media::kPadRight + 1);
  // Back is Esc: rare, as Esc is, so runs get somewhere.
  if (dice.Chance(0.04) && (button != media::kPadBack || dice.Chance(0.1)))
    events.push_back({InputKind::PadDown, button, 0.0});
  if (dice.Chance(0.05)) events.push_back({InputKind::PadUp, button, 0.0});
  if (dice.Chance(0.03)) events.push_back({InputKind::PadAxis, dice.Below(3), dice.rng.Next() * 80000.0 - 40000.0});
}

// One frame's worth of random input.
std::vector<InputEvent> RandomInput(Dice& dice) {
  std::vector<InputEvent> events;
  if (dice.Chance(0.3)) events.push_back({InputKind::MouseMove, 0, dice.rng.Next() * 760.0 - 60.0});
  if (dice.Chance(0.12)) events.push_back({InputKind::MouseDown, media::kButtonLeft, 0.0});
  if (dice.Chance(0.03)) events.push_back({InputKind::MouseDown, media::kButtonRight, 0.0});
  if (dice.Chance(0.01)) events.push_back({InputKind::MouseDown, media::kButtonMiddle, 0.0});
  if (dice.Chance(0.003)) events.push_back({InputKind::MouseDown, dice.Below(9), 0.0});
  if (dice.Chance(0.01)) events.push_back({InputKind::DblClick, 0, 0.0});
  if (dice.Chance(0.02)) {
    const int key = kKeys[dice.Below(std::size(kKeys))];
    // Esc quits from most screens: keep it rare so runs get somewhere.
    if (key != media::kKeyEsc || dice.Chance(0.2)) events.push_back({InputKind::KeyDown, key, 0.0});
  }
  if (dice.Chance(0.003)) events.push_back({InputKind::KeyDown, dice.Below(256), 0.0});
  if (dice.Chance(0.02)) events.push_back({InputKind::KeyDown, kReviewKeys[dice.Below(std::size(kReviewKeys))], 0.0});
  if (dice.Chance(0.02)) events.push_back({InputKind::Wheel, dice.Below(11) - 5, 0.0});
  RandomKeys(dice, events);
  RandomPad(dice, events);
  if (dice.Chance(0.002)) events.push_back({InputKind::FocusLost, 0, 0.0});
  return events;
}

// The cannon moved under the first stone or bomb that falls, if any.
std::vector<InputEvent> IntoTheHazards(const game::Game& g) {
  for (const auto* hazards : {&g.Stones, &g.Bombs})
    for (const game::Actor& hazard : *hazards)
      if (hazard.Active == game::kSet) return {{InputKind::MouseMove, 0, double(hazard.X)}};
  return {};
}

// Whatever random input left held (a key, the D-pad, the stick) would drive
// the cannon on by itself: a burst of play lets it go first.
std::vector<InputEvent> LetGo() {
  return {{InputKind::KeyUp, media::kKeyLeft, 0.0},   {InputKind::KeyUp, media::kKeyRight, 0.0},
          {InputKind::PadUp, media::kPadLeft, 0.0},   {InputKind::PadUp, media::kPadRight, 0.0},
          {InputKind::PadAxis, media::kPadLeftX, 0.0}};
}

// What the player does for a while: play as the built-in player does, press
// and move at random, or stand under whatever falls, so that games are also
// lost.
enum class Burst : uint8_t { Autoplay, Random, Reckless };

std::vector<InputEvent> BurstInput(Burst burst, const lists::Play& play, Dice& dice) {
  const game::Game& g = play.game;
  // Playing on, one way or the other, begins with ending a pause.
  const bool paused = g.Paused == game::kSet && g.SavePrompt == game::kClear && g.TitleShown == game::kClear;
  if (burst != Burst::Random && paused) return {{InputKind::KeyDown, media::kKeySpace, 0.0}};
  switch (burst) {
    case Burst::Autoplay: return AutoplayStep(play);
    case Burst::Random: return RandomInput(dice);
    case Burst::Reckless: return IntoTheHazards(g);
  }
  return {};
}

// Players' lists beside the built-in game: seven words, whose passes end
// in rounds filled up, and four with a line the reader skips.
void PutLists(const std::string& appDir) {
  namespace fs = std::filesystem;
  const std::string folder = appDir + "data/lists/";
  fs::create_directories(folder);
  const auto rows = [](int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i)
      text += std::string(game::kIdiomTable[i].idiom) + "\t" + game::kIdiomTable[i].reading + "\t" +
              game::kIdiomTable[i].meaning + "\n";
    return text;
  };
  std::ofstream(folder + "seven.tsv") << "#title: 七語\n" << rows(70, 7);
  std::ofstream(folder + "four.tsv") << rows(80, 4) << "一二三\tいちにさん\t数\n";
}

struct Run {
  explicit Run(const std::string& appDir, uint64_t seed) : platform(appDir, "") { platform.rng.state = seed; }
  lists::Play play;
  media::HeadlessPlatform platform;
  frame::Loop loop;
};

// Only a save on the way out writes the letters file, and a save that
// fails here (a full disk) fails at the first file, before it.
bool EndedBySaving(const media::HeadlessPlatform& p) {
  return p.Ended() && std::find(p.files.begin(), p.files.end(), "data/kiroku.txt") != p.files.end();
}

}  // namespace

RandomPlayResult RandomPlay(uint64_t seed, long frames, const std::string& appDir) {
  RandomPlayResult result;
  Dice dice{{seed * 7919 + 17}};
  std::unique_ptr<Run> run;
  int burstLeft = 0;
  Burst burst = Burst::Random;
  bool wasStarting = true, wasOver = false, wasCleared = false;
  PutLists(appDir);
  while (result.frames < frames) {
    if (!run || run->platform.Ended()) {
      run = std::make_unique<Run>(appDir, seed + 1000003ULL * result.runs);
      // Every other run starts with a list chosen from the command line.
      if (result.runs % 2 == 1) run->play.offer.requested = {appDir + "data/lists/seven.tsv"};
      ++result.runs;
      frame::StartUp(run->play, run->platform, run->loop);
      run->platform.songLength = static_cast<uint32_t>(dice.Below(3) * 5000);
    }
    lists::Play& play = run->play;
    const game::Game& g = play.game;
    media::HeadlessPlatform& p = run->platform;
    if (burstLeft-- <= 0) {
      const double kind = dice.rng.Next();
      burst = kind < 0.4 ? Burst::Autoplay : kind < 0.8 ? Burst::Random : Burst::Reckless;
      burstLeft = dice.Below(burst == Burst::Autoplay ? 3000 : burst == Burst::Reckless ? 1500 : 400);
      p.failWrites = dice.Chance(0.1);
      if (burst != Burst::Random) input::DispatchAll(play, p, LetGo());
    }
    input::DispatchAll(play, p, BurstInput(burst, play, dice));
    if (dice.Chance(0.01)) p.clock += static_cast<uint32_t>(dice.Below(200));  // a slow frame
    if (!p.Ended()) frame::LoopPass(play, p, run->loop);
    if (EndedBySaving(p)) ++result.gamesSaved;
    ++result.frames;
    // A game starts when play leaves the title or an end screen.
    const bool starting = g.TitleShown || g.GameOverShown || g.ClearShown;
    if (wasStarting && !starting) ++result.gamesStarted;
    if (!wasOver && g.GameOverShown) ++result.gamesOver;
    if (!wasCleared && g.ClearShown) ++result.gamesCleared;
    wasStarting = starting;
    wasOver = g.GameOverShown;
    wasCleared = g.ClearShown;
    for (const std::string& problem : CheckInvariants(play)) {
      result.problems.push_back("seed " + std::to_string(seed) + ", frame " + std::to_string(result.frames) + ": " +
                                problem);
    }
    if (!result.problems.empty()) break;
  }
  return result;
}

}  // namespace sim

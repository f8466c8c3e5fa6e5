#include "random_play.h"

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
  return events;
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
  game::Game game;
  media::HeadlessPlatform platform;
  frame::Loop loop;
};

}  // namespace

RandomPlayResult RandomPlay(uint64_t seed, long frames, const std::string& appDir) {
  RandomPlayResult result;
  Dice dice{{seed * 7919 + 17}};
  std::unique_ptr<Run> run;
  int burst = 0;
  bool autoplaying = false;
  bool wasStarting = true, wasOver = false, wasCleared = false;
  PutLists(appDir);
  while (result.frames < frames) {
    if (!run || run->platform.Ended()) {
      run = std::make_unique<Run>(appDir, seed + 1000003ULL * result.runs);
      // Every other run starts with a list chosen from the command line.
      if (result.runs % 2 == 1) run->game.Offer.requested = {appDir + "data/lists/seven.tsv"};
      ++result.runs;
      frame::StartUp(run->game, run->platform, run->loop);
      run->platform.songLength = static_cast<uint32_t>(dice.Below(3) * 5000);
    }
    game::Game& g = run->game;
    media::HeadlessPlatform& p = run->platform;
    if (burst-- <= 0) {
      autoplaying = dice.Chance(0.5);
      burst = autoplaying ? dice.Below(3000) : dice.Below(400);
      p.failWrites = dice.Chance(0.1);
    }
    input::DispatchAll(g, p, autoplaying ? AutoplayStep(g) : RandomInput(dice));
    if (dice.Chance(0.01)) p.clock += static_cast<uint32_t>(dice.Below(200));  // a slow frame
    if (!p.Ended()) frame::LoopPass(g, p, run->loop);
    ++result.frames;
    // A game starts when play leaves the title or an end screen.
    const bool starting = g.TitleShown || g.GameOverShown || g.ClearShown;
    if (wasStarting && !starting) ++result.gamesStarted;
    if (!wasOver && g.GameOverShown) ++result.gamesOver;
    if (!wasCleared && g.ClearShown) ++result.gamesCleared;
    wasStarting = starting;
    wasOver = g.GameOverShown;
    wasCleared = g.ClearShown;
    for (const std::string& problem : CheckInvariants(g)) {
      result.problems.push_back("seed " + std::to_string(seed) + ", frame " + std::to_string(result.frames) + ": " +
                                problem);
    }
    if (!result.problems.empty()) break;
  }
  return result;
}

}  // namespace sim

// Shared helpers for the tests: a fresh game on the headless back end, and
// the sim run in-process on a script.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/run_game.h"
#include "game/state.h"
#include "media/headless_platform.h"

namespace testing_support {

// A folder that is removed when the value goes out of scope.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;  // ends in '/'
};

// The build's data/ folder with the generated pictures and sounds.
std::string AssetDir();
std::string BuildDir();

// A game on the headless back end, started up to the title screen.
struct HeadlessGame {
  explicit HeadlessGame(uint64_t seed = 1);
  TempDir dir;  // the program's folder; save files go under dir.path + "data/"
  game::Game g;
  media::HeadlessPlatform p;
  frame::Loop loop;

  void Start();            // the start-up steps
  void Frames(int n = 1);  // main-loop passes
  // Starts a game from the title as a player would: hint mode, double click.
  void StartPlaying(int16_t hintMode = 1);
  // Drawing operations of the last frame.
  std::vector<media::CopyOp> Copies() const;
  std::vector<media::RecordedText> Texts() const;
};

struct SimResult {
  int status = 0;
  std::vector<nlohmann::json> lines;  // one per output line
  std::string errors;                 // what the sim wrote on standard error
};

// Runs the sim in-process on a script; `appDir` empty: a fresh temporary one.
SimResult RunSim(const std::string& script, const std::string& appDir = "");

}  // namespace testing_support

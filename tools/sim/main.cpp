// yojishot-sim [--app-dir DIR] [--list FILE]... [--timedemo | --random-play FRAMES] [--seed N] < script
// yojishot-sim [--app-dir DIR] --replay FILE [--any-version]
// yojishot-sim --time-list FILE [--runs N]
// Runs the game headless: one command a line on standard input, JSON lines
// on standard output; or replays a recorded game as fast as it can.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "list_timing.h"
#include "media/game_folders.h"
#include "media/headless_platform.h"
#include "replay/checkpoint.h"
#include "replay/replay_file.h"
#include "random_play.h"
#include "sim.h"

namespace {

int Usage() {
  std::cerr << "usage: yojishot-sim [--app-dir DIR] [--list FILE]... [--timedemo | --random-play FRAMES] [--seed N] "
               "< script\n"
               "       yojishot-sim [--app-dir DIR] --replay FILE [--any-version]\n"
               "       yojishot-sim --time-list FILE [--runs N]\n";
  return 2;
}

// Exit status 0: identical; 1: differs or damaged; 2: refused.
int Replay(const sim::Options& options, const std::string& file, bool anyVersion) {
  const replay::ThisGame self{YOJISHOT_VERSION, replay::BuiltInMaterial(), anyVersion};
  const auto makeHeadless = [&]() -> std::unique_ptr<media::Platform> {
    return std::make_unique<media::HeadlessPlatform>(options.appDir, options.assetDir);
  };
  return replay::ReplayFile(file, self, replay::Pace::Fastest, makeHeadless, std::cout, std::cerr, "yojishot-sim");
}

}  // namespace

int main(int argc, char** argv) {
  sim::Options options;
  const std::string programFolder = media::RunningProgramFolder();
  options.assetDir = (programFolder.empty() ? std::string("./") : programFolder) + "data/";
  bool timedemo = false;
  long randomFrames = 0;
  uint64_t seed = 1;
  std::string replayFile;
  bool anyVersion = false;
  std::string timedList;
  int runs = 21;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--app-dir" && i + 1 < argc) {
      options.appDir = argv[++i];
    } else if (arg == "--list" && i + 1 < argc) {
      options.lists.push_back(argv[++i]);
    } else if (arg == "--timedemo") {
      timedemo = true;
    } else if (arg == "--random-play" && i + 1 < argc) {
      randomFrames = std::atol(argv[++i]);
    } else if (arg == "--time-list" && i + 1 < argc) {
      timedList = argv[++i];
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--replay" && i + 1 < argc) {
      replayFile = argv[++i];
    } else if (arg == "--any-version") {
      anyVersion = true;
    } else {
      return Usage();
    }
  }
  if (anyVersion && replayFile.empty()) return Usage();
  if (!replayFile.empty() && (timedemo || randomFrames > 0)) return Usage();
  if (!timedList.empty()) return sim::TimeListReading(timedList, runs, std::cout, std::cerr);
  std::string madeDir;
  if (options.appDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "yojishot-sim-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::cerr << "yojishot-sim: cannot make a temporary folder: " << std::strerror(errno) << '\n';
      return 1;
    }
    options.appDir = madeDir = pattern;
  }
  if (options.appDir.back() != '/') options.appDir += '/';
  int status;
  if (!replayFile.empty()) {
    status = Replay(options, replayFile, anyVersion);
  } else if (timedemo) {
    status = sim::RunTimedemo(std::cout, std::cerr, options, seed);
  } else if (randomFrames > 0) {
    const sim::RandomPlayResult r = sim::RandomPlay(seed, randomFrames, options.appDir);
    std::cout << "{\"frames\": " << r.frames << ", \"runs\": " << r.runs << ", \"games\": " << r.gamesStarted
              << ", \"game_overs\": " << r.gamesOver << ", \"clears\": " << r.gamesCleared
              << ", \"saves\": " << r.gamesSaved
              << ", \"problems\": " << r.problems.size() << "}\n";
    for (const std::string& problem : r.problems) std::cerr << "yojishot-sim: " << problem << '\n';
    status = r.problems.empty() ? 0 : 1;
  } else {
    status = sim::RunScript(std::cin, std::cout, std::cerr, options);
  }
  if (!madeDir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(madeDir, ec);
  }
  return status;
}

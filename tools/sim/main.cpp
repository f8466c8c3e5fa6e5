// yojishot-sim [--app-dir DIR] [--list FILE]... [--timedemo | --random-play FRAMES] [--seed N] < script
// yojishot-sim [--app-dir DIR] --replay FILE [--any-version]
// yojishot-sim --time-list FILE [--runs N]
// Runs the game headless: one command a line on standard input, JSON lines
// on standard output; or replays a recorded game as fast as it can.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "line_source.h"
#include "list_timing.h"
#include "media/system.h"
#include "media/headless_platform.h"
#include "replay/checkpoint.h"
#include "replay/replay_file.h"
#include "random_play.h"
#include "sim.h"

namespace {

// Prints the three accepted forms of the command line and returns 2, the status for a refused
// invocation.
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
  // Each call builds a new headless platform on the same app and asset folders.
  const auto makeHeadless = [&]() -> std::unique_ptr<media::Platform> {
    return std::make_unique<media::HeadlessPlatform>(options.appDir, options.assetDir);
  };
  return replay::ReplayFile(file, self, replay::Pace::Fastest, makeHeadless, std::cout, std::cerr, "yojishot-sim");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = media::ProgramArguments(argc, argv);
  sim::Options options;
  const std::string programFolder = media::RunningProgramFolder();
  // An empty program folder falls back to the current directory, which gives ./data/.
  options.assetDir = (programFolder.empty() ? std::string("./") : programFolder) + "data/";
  bool timedemo = false;
  long randomFrames = 0;
  uint64_t seed = 1;
  std::string replayFile;
  bool anyVersion = false;
  std::string timedList;
  int runs = 21;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option that takes a value matches only when another argument follows; a trailing --seed,
    // for example, falls through to the usage message.
    const bool valued = i + 1 < args.size();
    if (arg == "--app-dir" && valued) {
      options.appDir = args[++i];
    } else if (arg == "--list" && valued) {
      options.lists.push_back(args[++i]);
    } else if (arg == "--timedemo") {
      timedemo = true;
    } else if (arg == "--random-play" && valued) {
      // atol gives 0 for text that is not a number. Zero frames leave random play unchosen, so the
      // script mode runs instead.
      randomFrames = std::atol(args[++i].c_str());
    } else if (arg == "--time-list" && valued) {
      timedList = args[++i];
    } else if (arg == "--runs" && valued) {
      runs = std::atoi(args[++i].c_str());
    } else if (arg == "--seed" && valued) {
      seed = std::strtoull(args[++i].c_str(), nullptr, 10);
    } else if (arg == "--replay" && valued) {
      replayFile = args[++i];
    } else if (arg == "--any-version") {
      anyVersion = true;
    } else {
      return Usage();
    }
  }
  // --any-version means something only with --replay, and a replay cannot be combined with the
  // timedemo or with random play.
  if (anyVersion && replayFile.empty()) return Usage();
  if (!replayFile.empty() && (timedemo || randomFrames > 0)) return Usage();
  // Timing a list happens before any app folder is made, and it ignores the other modes.
  if (!timedList.empty()) return sim::TimeListReading(timedList, runs, std::cout, std::cerr);
  std::string madeDir;
  // Without --app-dir, a temporary folder serves as the app folder and is removed at the end.
  if (options.appDir.empty()) {
    std::string error;
    madeDir = media::MakeTemporaryFolder("yojishot-sim", error);
    if (madeDir.empty()) {
      std::cerr << "yojishot-sim: " << error << '\n';
      return 1;
    }
    options.appDir = madeDir;
  }
  if (options.appDir.back() != '/') options.appDir += '/';
  int status;
  // The modes are tried in order: replay, timedemo, random play, and then the command script from
  // standard input.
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
    // Random play exits with 1 when it reports any problem, after each problem has been printed to
    // standard error.
    status = r.problems.empty() ? 0 : 1;
  } else {
    status = sim::RunScript(sim::StandardInputLines(), std::cout, std::cerr, options);
  }
  if (!madeDir.empty()) {
    std::error_code ec;
    // Only a folder this run made is removed; a failure to remove it is kept in ec and does not
    // change the exit status.
    std::filesystem::remove_all(media::PathOf(madeDir), ec);
  }
  return status;
}

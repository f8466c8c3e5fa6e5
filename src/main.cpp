// The game: reads its command line, finds its data and its save folder, and
// runs on the SDL back end.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "cli/command_line.h"
#include "input/keyboard.h"
#include "input/screens.h"
#include "frame/run_game.h"
#include "media/error_box.h"
#include "media/files.h"
#include "media/game_folders.h"
#include "media/system.h"
#include "game/paths.h"
#include "media/sdl_platform.h"
#include "replay/checkpoint.h"
#include "replay/recording_platform.h"
#include "replay/replay_file.h"
#include "state/vars.h"
#include "media/virtual_pad.h"
#include "media/warn.h"

namespace {

// Tests of the real game read its state: with YOJISHOT_STATE_FILE=FILE set,
// a file FILE.ask makes the game write every variable of the game and what
// the window shows to FILE, as one JSON object, and remove FILE.ask.
void OfferStateToTests(media::SdlPlatform& platform, const lists::Play& play) {
  const std::string path = media::EnvironmentVariable("YOJISHOT_STATE_FILE");
  if (path.empty()) return;
  platform.AnswerRequestFile(path + ".ask", [&platform, &play, path](const std::string&) {
    nlohmann::ordered_json told = state::DumpVars(play, {});
    const media::SdlPlatform::DisplayFacts facts = platform.Facts();
    told["Display"] = {{"fullscreen", facts.fullscreen},
                       {"width", facts.width},
                       {"height", facts.height},
                       {"cursorShown", facts.cursorShown},
                       {"frames", facts.frames}};
    const std::string bytes = told.dump() + "\n";
    const media::FileWrite file[] = {{path, bytes}};
    std::string error;
    if (media::ReplaceFiles(file, error) == media::WriteOutcome::NotWritten) media::Warn(error);
  });
}

// The tests of the real game play with a virtual pad: with
// YOJISHOT_TEST_PAD=FILE set, the game follows the commands in FILE
// (media::VirtualPad), one a line, once it is there, and removes it first.
void OfferVirtualPadToTests(media::SdlPlatform& platform, media::VirtualPad& pad) {
  const std::string path = media::EnvironmentVariable("YOJISHOT_TEST_PAD");
  if (path.empty()) return;
  platform.AnswerRequestFile(path, [&pad](const std::string& commands) {
    std::istringstream in(commands);
    std::string error;
    for (std::string line; std::getline(in, line);)
      if (!pad.Apply(line, error)) media::Warn(error);
  });
}

std::optional<media::GameFolders> FindFolders() {
  std::string error;
  std::optional<media::GameFolders> folders =
      media::FindGameFolders(media::RunningProgramFolder(), media::UserDirsOfThisProcess(), error);
  if (!folders) {
    media::Warn(error);
    media::ShowErrorBox(media::WarningLine(error));
  }
  return folders;
}

media::DisplayOptions Display(const cli::CommandLine& command) { return {command.windowed, command.scale}; }
media::Sound Sound(const cli::CommandLine& command) { return command.sound ? media::Sound::On : media::Sound::Off; }

// The game on the SDL back end with the hooks its tests use.
struct RealGame {
  RealGame(const cli::CommandLine& command, const media::GameFolders& folders)
      : platform(std::make_unique<media::SdlPlatform>(folders, Display(command), Sound(command))),
        play(std::make_unique<lists::Play>()) {
    play->offer.requested = command.lists;
    OfferStateToTests(*platform, *play);
    OfferVirtualPadToTests(*platform, pad);
  }
  std::unique_ptr<media::SdlPlatform> platform;
  std::unique_ptr<lists::Play> play;
  media::VirtualPad pad;  // declared last: detached before the platform ends SDL
};

#ifdef __EMSCRIPTEN__
// The web page asks between two frames what the game shows: the one game
// of the page, set while it runs.
const lists::Play* pagePlay = nullptr;

// The game's loop waits for the browser (Asyncify), and a main that returns
// after such a wait returns to no one: the runtime never calls the page's
// Module.onExit. The page is told here instead.
EM_JS(void, TellThePageTheGameEnded, (int status), {
  if (Module.onExit) Module.onExit(status);
});
#endif

int Play(const cli::CommandLine& command, const media::GameFolders& folders) {
  RealGame real(command, folders);
#ifdef __EMSCRIPTEN__
  pagePlay = real.play.get();
  const int status = frame::RunGame(*real.play, *real.platform);
  pagePlay = nullptr;
  TellThePageTheGameEnded(status);
  return status;
#else
  return frame::RunGame(*real.play, *real.platform);
#endif
}

// A recording written over one of the saved files would lose it, or be
// read back as one.
bool IsSavedFile(const std::string& file, const std::string& saveFolder) {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::weakly_canonical(media::PathOf(file), ec);
  for (const char* name : {game::kSaveGridFile, game::kLettersFile, game::kStudyFile})
    for (const char* suffix : {"", media::kTempSuffix}) {
      std::error_code saveEc;
      const std::filesystem::path saved =
          std::filesystem::weakly_canonical(media::PathOf(game::MakeAppPath(saveFolder) + name + suffix), saveEc);
      if (!ec && !saveEc && target == saved) return true;
    }
  return false;
}

uint64_t FreshSeed() {
  std::random_device device;
  return (uint64_t{device()} << 32 | device()) ^ static_cast<uint64_t>(std::time(nullptr));
}

int Record(const cli::CommandLine& command, const media::GameFolders& folders) {
  if (IsSavedFile(command.record, folders.saves)) {
    media::Warn("the recording " + command.record + " would take the place of a saved file");
    return 1;
  }
  std::ofstream out(media::PathOf(command.record), std::ios::binary | std::ios::trunc);
  if (!out) {
    media::Warn("cannot write the recording " + command.record + ": " + std::strerror(errno));
    return 1;
  }
  RealGame real(command, folders);
  const replay::Header header{replay::kFormatVersion, YOJISHOT_VERSION, replay::BuiltInMaterial(), FreshSeed(),
                              replay::kCheckpointEvery, command.lists};
  replay::RecordingPlatform recorder(*real.platform, *real.play, out, header, command.record);
  const int status = frame::RunGame(*real.play, recorder);
  recorder.Finish(status);
  return status;
}

int ReplayInWindow(const cli::CommandLine& command) {
  const auto makeWindow = [&]() -> std::unique_ptr<media::Platform> {
    const std::optional<media::GameFolders> folders = FindFolders();
    if (!folders) return nullptr;
    return std::make_unique<media::SdlPlatform>(*folders, Display(command), Sound(command));
  };
  const replay::ThisGame self{YOJISHOT_VERSION, replay::BuiltInMaterial(), false};
  return replay::ReplayFile(command.replay, self, replay::Pace::Recorded, makeWindow, std::cout, std::cerr,
                            "yojishot");
}

}  // namespace

#ifdef __EMSCRIPTEN__
// For the page: 1 while the title is shown, 2 while closing the page would
// lose solved words (the game would ask its save question).
extern "C" EMSCRIPTEN_KEEPALIVE int yojishot_page_state() {
  if (!pagePlay) return 0;
  return (pagePlay->game.TitleShown == game::kSet ? 1 : 0) | (input::AsksToSave(pagePlay->game) ? 2 : 0);
}

// For the page's touch keys: the key codes the screen takes, as "13,89,78".
extern "C" EMSCRIPTEN_KEEPALIVE const char* yojishot_screen_keys() {
  static std::string told;
  told.clear();
  if (pagePlay)
    for (int key : input::ScreenKeys(*pagePlay)) told += (told.empty() ? "" : ",") + std::to_string(key);
  return told.c_str();
}
#endif

int main(int argc, char** argv) {
  media::UseParentConsole();
  const std::vector<std::string> arguments = media::ProgramArguments(argc, argv);
  std::vector<const char*> words;
  for (const std::string& argument : arguments) words.push_back(argument.c_str());
  const cli::CommandLine command = cli::ParseCommandLine(words);
  switch (command.action) {
    case cli::Action::Help: std::fputs(cli::Usage().c_str(), stdout); return 0;
    case cli::Action::Version: std::printf("yojishot %s\n", YOJISHOT_VERSION); return 0;
    case cli::Action::Fail:
      media::Warn(command.error);
      std::fprintf(stderr, "%s\n", cli::kSeeHelp);
      return 2;
    case cli::Action::Play: break;
  }
  if (!command.replay.empty()) return ReplayInWindow(command);
  const std::optional<media::GameFolders> folders = FindFolders();
  if (!folders) return 1;
  if (!command.record.empty()) return Record(command, *folders);
  return Play(command, *folders);
}

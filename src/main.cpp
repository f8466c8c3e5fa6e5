// The game: reads its command line, finds its data and its save folder, and
// runs on the SDL back end.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/command_line.h"
#include "frame/run_game.h"
#include "media/files.h"
#include "media/game_folders.h"
#include "media/sdl_platform.h"
#include "vars.h"

namespace {

// Tests of the real game read its state: with YOJISHOT_STATE_FILE set, the
// signal SIGUSR1 writes every variable of the game and what the window
// shows to that file, as one JSON object.
void OfferStateToTests(media::SdlPlatform& platform, const game::Game& game) {
  const char* file = std::getenv("YOJISHOT_STATE_FILE");
  if (!file || !*file) return;
  platform.ProbeOnSignal([&platform, &game, path = std::string(file)] {
    nlohmann::ordered_json state = sim::DumpVars(game, frame::Loop{}, {});
    const media::SdlPlatform::DisplayFacts facts = platform.Facts();
    state["Display"] = {{"fullscreen", facts.fullscreen},
                        {"width", facts.width},
                        {"height", facts.height},
                        {"cursorShown", facts.cursorShown}};
    const std::string bytes = state.dump() + "\n";
    const media::FileWrite file[] = {{path, bytes}};
    std::string error;
    if (!media::ReplaceFiles(file, error)) std::fprintf(stderr, "yojishot: %s\n", error.c_str());
  });
}

}  // namespace

int main(int argc, char** argv) {
  const cli::CommandLine command = cli::ParseCommandLine({argv + 1, argv + argc});
  switch (command.action) {
    case cli::Action::Help: std::fputs(cli::Usage().c_str(), stdout); return 0;
    case cli::Action::Version: std::printf("yojishot %s\n", YOJISHOT_VERSION); return 0;
    case cli::Action::Fail:
      std::fprintf(stderr, "yojishot: %s\n%s", command.error.c_str(), cli::Usage().c_str());
      return 2;
    case cli::Action::Play: break;
  }
  std::string error;
  const std::optional<media::GameFolders> folders =
      media::FindGameFolders(media::RunningProgramFolder(), media::UserDirsOfThisProcess(), error);
  if (!folders) {
    std::fprintf(stderr, "yojishot: %s\n", error.c_str());
    return 1;
  }
  auto platform = std::make_unique<media::SdlPlatform>(*folders, media::DisplayOptions{command.windowed, command.scale});
  auto game = std::make_unique<game::Game>();
  game->Offer.requested = command.lists;
  OfferStateToTests(*platform, *game);
  return frame::RunGame(*game, *platform);
}

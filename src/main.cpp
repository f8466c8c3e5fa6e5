// The game. It has no command line: it runs from its folder, beside data/.
#include <memory>

#include "frame/run_game.h"
#include "media/sdl_platform.h"

int main() {
  auto platform = std::make_unique<media::SdlPlatform>();
  auto game = std::make_unique<game::Game>();
  return frame::RunGame(*game, *platform);
}

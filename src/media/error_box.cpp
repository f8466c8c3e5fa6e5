#include "media/error_box.h"

#include <SDL.h>

#include "media/system.h"

namespace media {

void ShowErrorBox(const std::string& line) {
  if (!EnvironmentVariable(kNoErrorBoxVariable).empty()) return;
  // Fails by itself where there is no display: standard error has it all.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "四字熟語砲", line.c_str(), nullptr);
}

}  // namespace media

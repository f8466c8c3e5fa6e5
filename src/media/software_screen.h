// The 640x480 back buffer in memory and the canvas that draws on it. The
// headless back end renders screenshots and the benchmark into it; the real
// back end composes every frame in it and only hands the finished picture
// to the window, so both draw exactly the same pixels.
#pragma once

#include <SDL.h>

#include <memory>

#include "media/sdl_canvas.h"

namespace media {

class SoftwareScreen {
 public:
  SoftwareScreen();  // throws PlatformError
  ~SoftwareScreen();
  SoftwareScreen(const SoftwareScreen&) = delete;
  SoftwareScreen& operator=(const SoftwareScreen&) = delete;

  SdlCanvas& Canvas() { return *canvas_; }
  // The finished picture: XRGB8888, 640x480.
  SDL_Surface* Pixels();

 private:
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace media

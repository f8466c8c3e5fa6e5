/*
 * Owns the 640x480 XRGB8888 back buffer and the canvas that draws on it; a failed allocation
 * throws PlatformError.
 */
#include "media/software_screen.h"

#include <string>

#include "media/platform.h"

namespace media {

SoftwareScreen::SoftwareScreen() {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!surface_) throw PlatformError(std::string("cannot make the back buffer: ") + SDL_GetError());
  canvas_ = std::make_unique<SdlCanvas>(surface_);
}

SoftwareScreen::~SoftwareScreen() {
  // The canvas was made over surface_, so it goes before the surface is freed.
  canvas_.reset();
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* SoftwareScreen::Pixels() { return surface_; }

}  // namespace media

#include "media/software_screen.h"

#include <string>

#include "media/platform.h"

namespace media {

SoftwareScreen::SoftwareScreen() {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!surface_) throw PlatformError(std::string("cannot make the back buffer: ") + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) throw PlatformError(std::string("cannot make a software renderer: ") + SDL_GetError());
  canvas_ = std::make_unique<SdlCanvas>(renderer_);
}

SoftwareScreen::~SoftwareScreen() {
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* SoftwareScreen::Pixels() {
  SDL_RenderPresent(renderer_);  // carries out the batched drawing
  return surface_;
}

}  // namespace media

// Texts are blended onto the back buffer every frame, yet most of a text's
// rectangle is empty. A rendering is kept with the runs of pixels that
// cover anything, row by row, and only those are blended: with exactly the
// arithmetic of SDL's blit of a per-pixel-alpha ARGB8888 surface onto an
// XRGB8888 one, so the pixels come out the same as the plain blit's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace media {

class TextRendering {
 public:
  // `argb`: an ARGB8888 surface with per-pixel alpha (a rendered text).
  explicit TextRendering(const SDL_Surface* argb);

  int Width() const { return w_; }
  int Height() const { return h_; }
  // Blends the rendering with its top-left corner at (x, y) onto an
  // XRGB8888 surface, cut at the surface's edges.
  void BlendOnto(SDL_Surface* target, int x, int y) const;

 private:
  struct Run {
    uint16_t from, to;  // pixels [from, to) of a row, all with some alpha
  };
  int w_ = 0, h_ = 0;
  std::vector<uint32_t> pixels_;     // w_ * h_, ARGB
  std::vector<uint32_t> rowRuns_;    // h_ + 1 indices into runs_
  std::vector<Run> runs_;
};

// One pixel of SDL's ARGB-onto-XRGB alpha blend.
inline uint32_t BlendPixel(uint32_t source, uint32_t under) {
  const uint32_t alpha = source >> 24;
  if (alpha == 0) return under;
  if (alpha == 255) return source;
  // Each byte, the colours weighted by alpha and by 255 - alpha, each
  // product cut to 8 bits; the top byte takes the source's in full. Red and
  // blue share one multiplication: their products never reach 16 bits.
  const uint32_t keep = 255 - alpha;
  constexpr uint32_t kRedBlue = 0x00FF00FF;
  const uint32_t redBlue = (((source & kRedBlue) * alpha >> 8) & kRedBlue) + (((under & kRedBlue) * keep >> 8) & kRedBlue);
  const uint32_t green = (((source >> 8) & 0xFF) * alpha >> 8) + (((under >> 8) & 0xFF) * keep >> 8);
  const uint32_t top = (alpha * 255 >> 8) + ((under >> 24) * keep >> 8);
  return top << 24 | green << 8 | redBlue;
}

}  // namespace media

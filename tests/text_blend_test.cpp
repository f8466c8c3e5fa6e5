// The text blend of the canvas skips the empty pixels of a rendering and
// blends four pixels at a time, and must still give exactly the pixels of
// SDL's own blit of the rendering, at any place on or partly off the
// screen, down to the byte the screen's format leaves unused.
#include <SDL.h>
#include <gtest/gtest.h>

#include <random>

#include "media/text_blend.h"

namespace {

struct Surface {
  explicit Surface(SDL_Surface* s) : s(s) {}
  ~Surface() { SDL_FreeSurface(s); }
  uint32_t& At(int x, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x]; }
  SDL_Surface* s;
};

// A rendering like a text's: runs of nothing, of full cover and of every
// partial cover, in one colour or in many.
Surface MakeRendering(std::mt19937& random, int w, int h) {
  Surface r(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  const uint32_t colour = random() & 0xFFFFFF;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t kind = random() % 4;
      const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
      r.At(x, y) = alpha << 24 | (random() % 2 ? colour : random() & 0xFFFFFF);
    }
  return r;
}

Surface MakeScreen(std::mt19937& random) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_XRGB8888));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) s.At(x, y) = random();  // the unused byte too
  return s;
}

TEST(TextBlend, GivesTheSamePixelsAsSdlsBlitAnywhereOnOrOffTheScreen) {
  std::mt19937 random(7);
  const Surface rendering = MakeRendering(random, 37, 21);
  SDL_SetSurfaceBlendMode(rendering.s, SDL_BLENDMODE_BLEND);
  const media::TextRendering text(rendering.s);
  const int places[][2] = {{5, 7}, {-10, 3}, {40, 30}, {30, -15}, {-36, -20}, {63, 47}, {0, 0}, {27, 27}, {64, 0}};
  for (const auto& [x, y] : places) {
    Surface expected = MakeScreen(random);
    Surface got(SDL_DuplicateSurface(expected.s));
    SDL_Rect at{x, y, 0, 0};
    SDL_BlitSurface(rendering.s, nullptr, expected.s, &at);
    text.BlendOnto(got.s, x, y);
    int differing = 0;
    for (int py = 0; py < 48; ++py)
      for (int px = 0; px < 64; ++px) differing += expected.At(px, py) != got.At(px, py);
    EXPECT_EQ(differing, 0) << "at " << x << "," << y;
  }
}

TEST(TextBlend, EveryAlphaOverEveryByteMatchesSdl) {
  // One row of 256 pixels, one per alpha, over varied screens.
  std::mt19937 random(11);
  Surface rendering(SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_SetSurfaceBlendMode(rendering.s, SDL_BLENDMODE_BLEND);
  Surface expected(SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_XRGB8888));
  for (int round = 0; round < 200; ++round) {
    for (int a = 0; a < 256; ++a) {
      rendering.At(a, 0) = uint32_t(a) << 24 | (random() & 0xFFFFFF);
      expected.At(a, 0) = random();
    }
    Surface got(SDL_DuplicateSurface(expected.s));
    SDL_BlitSurface(rendering.s, nullptr, expected.s, nullptr);
    media::TextRendering(rendering.s).BlendOnto(got.s, 0, 0);
    for (int a = 0; a < 256; ++a) ASSERT_EQ(got.At(a, 0), expected.At(a, 0)) << "alpha " << a;
  }
}

}  // namespace

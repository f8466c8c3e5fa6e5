// Carries out the drawing operations on a 640x480 surface in memory with
// SDL's surface blits: opaque copies as plain row copies, keyed sprites as
// run-length colour-key copies that skip their transparent runs, texts as
// alpha blends of cached renderings (text_blend.h). The real screen, the screenshots and
// the benchmark all draw through it, so they draw the same pixels.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "media/draw_types.h"
#include "media/text_blend.h"

namespace media {

class SdlCanvas {
 public:
  explicit SdlCanvas(SDL_Surface* target);
  ~SdlCanvas();
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Each throws PlatformError naming the picture or font that will not load.
  void LoadSprites(const std::string& pictureDir);
  void LoadFonts(const std::string& fontFile);

  void Copy(const CopyOp& op);
  void Text(const TextOp& op);
  void Box(const BoxOp& op);

 private:
  struct TextKey {
    std::string text;
    int16_t points;
    bool bold;
    Color color;
  };
  struct TextKeyView {
    std::string_view text;
    int16_t points;
    bool bold;
    Color color;
  };
  struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(const TextKeyView& k) const;
    size_t operator()(const TextKey& k) const { return (*this)(View(k)); }
  };
  struct TextKeyEqual {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return a.text == b.text && a.points == b.points && a.bold == b.bold && a.color == b.color;
    }
  };

  static TextKeyView View(const TextKey& k) { return {k.text, k.points, k.bold, k.color}; }
  TTF_Font* FontFor(int16_t points);
  void ForgetTexts();

  SDL_Surface* target_;
  std::array<SDL_Surface*, kSpriteCount> pictures_{};       // in the target's format
  std::array<SDL_Surface*, kSpriteCount> keyedPictures_{};  // black transparent
  std::string fontFile_;
  std::map<int16_t, TTF_Font*> fonts_;
  std::unordered_map<TextKey, TextRendering, TextKeyHash, TextKeyEqual> texts_;
  bool ttfStarted_ = false;
};

}  // namespace media

// Carries out the drawing operations on any SDL renderer: the window's, or a
// software renderer on a 640x480 surface for screenshots and the benchmark.
// Both therefore draw the same pixels.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "media/draw_types.h"

namespace media {

class SdlCanvas {
 public:
  explicit SdlCanvas(SDL_Renderer* renderer);
  ~SdlCanvas();
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Each throws PlatformError naming the picture or font that will not load.
  void LoadSprites(const std::string& pictureDir);
  void LoadFonts(const std::string& fontFile);

  void Copy(const CopyOp& op);
  void Text(const TextOp& op);
  void Box(const BoxOp& op);

  // The renderer lost its textures (a device reset): make them again.
  void RecreateTextures();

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
  struct RenderedText {
    SDL_Texture* texture;
    int w, h;
  };

  static TextKeyView View(const TextKey& k) { return {k.text, k.points, k.bold, k.color}; }
  TTF_Font* FontFor(int16_t points);
  void MakeSpriteTexture(int index);
  void ForgetTexts();

  SDL_Renderer* renderer_;
  std::array<SDL_Surface*, kSpriteCount> pictures_{};
  std::array<SDL_Texture*, kSpriteCount> textures_{};
  std::string fontFile_;
  std::map<int16_t, TTF_Font*> fonts_;
  std::unordered_map<TextKey, RenderedText, TextKeyHash, TextKeyEqual> texts_;
  bool ttfStarted_ = false;
};

}  // namespace media

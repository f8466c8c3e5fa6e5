// The game's face measured exactly as the canvas draws it (sdl_canvas.cpp):
// which characters it has, and how wide a text comes out at a size. Word
// lists are checked with it, so that what they hold fits where it is shown.
#pragma once

#include <SDL_ttf.h>

#include <optional>
#include <string>

#include "media/text_metrics.h"

namespace media {

// The face at a size as the game draws it: 96 dots per inch, so 12 points
// is a 16-pixel em. Null when it will not open. TTF_Init must have run.
TTF_Font* OpenFontAtSize(const std::string& fontFile, int points);

// Bold is the regular rendering written once more a pixel to the right.
inline constexpr int kBoldExtraWidth = 1;

// The metrics of the face in `fontFile`, which stays open for as long as a
// copy of them lives; nullopt, with `error` set, when it will not open. The
// copies share one face: use them from one thread at a time.
std::optional<TextMetrics> FontMetrics(const std::string& fontFile, std::string& error);

// The game's face measured for the list check, as both back ends answer
// for it: opened when first asked for.
struct ListFont {
  std::string dataFolder;  // where the game's own copy of the face may be
  std::optional<TextMetrics> metrics;

  // False, with the cause in `error`, when the face is missing or will not open.
  bool Ready(std::string& error);
  bool Has(char32_t c) const { return metrics && metrics->drawable(c); }
  int Width(std::string_view text, int points, bool bold) const {
    return metrics ? metrics->width(text, points, bold) : 0;
  }
};

}  // namespace media

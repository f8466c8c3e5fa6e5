// Finds the game's text face through fontconfig, the way desktop programs do.
#pragma once

#include <optional>
#include <string>

#include "lists/word_list.h"

namespace media {

inline constexpr const char* kGameFontFamily = "IPAGothic";

// The file of the font family, or empty when fontconfig has no such family
// (fontconfig would offer a substitute; the game wants this face).
std::string FindFontFile(const std::string& family);

// The game's face; throws PlatformError naming the missing font.
std::string FindGameFont();

// The game's face measured for the list check (font_metrics.h), as both
// back ends answer for it: opened when first asked for.
struct ListFont {
  std::optional<lists::TextMetrics> metrics;

  // False, with the cause in `error`, when the face is missing or will not open.
  bool Ready(std::string& error);
  bool Has(char32_t c) const { return metrics && metrics->drawable(c); }
  int Width(std::string_view text, int points, bool bold) const {
    return metrics ? metrics->width(text, points, bold) : 0;
  }
};

}  // namespace media

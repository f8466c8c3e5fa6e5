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

// The game's face measured for the list check (font_metrics.h); nothing,
// with the cause in `error`, when it is missing or will not open.
std::optional<lists::TextMetrics> GameFontMetrics(std::string& error);

}  // namespace media

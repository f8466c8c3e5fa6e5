// Finds the game's text face through fontconfig, the way desktop programs do.
#pragma once

#include <string>

namespace media {

inline constexpr const char* kGameFontFamily = "IPAGothic";

// The file of the font family, or empty when fontconfig has no such family
// (fontconfig would offer a substitute; the game wants this face).
std::string FindFontFile(const std::string& family);

// The game's face; throws PlatformError naming the missing font.
std::string FindGameFont();

}  // namespace media

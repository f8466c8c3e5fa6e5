// Finds the game's text face: the copy the game ships in its data folder
// where it ships one (Windows, the web), else the system's own through
// fontconfig, the way Linux desktop programs do.
#pragma once

#include <string>

namespace media {

inline constexpr const char* kGameFontFamily = "IPAGothic";
// The game's own copy of the face, in data/ beside its pictures.
inline constexpr const char* kGameFontFile = "ipag.ttf";

// The file of the font family, or empty when the system has no such family
// (fontconfig would offer a substitute; the game wants this face) or no
// fontconfig.
std::string FindFontFile(const std::string& family);

// The game's face: `dataFolder` (ending in '/') followed by kGameFontFile
// when that file is there, or the same beside the running program, else the
// system's. Throws PlatformError naming the missing font.
std::string FindGameFont(const std::string& dataFolder);

}  // namespace media

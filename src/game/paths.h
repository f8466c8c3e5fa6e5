// Every file the game reads or writes is the program's folder followed by a
// fixed name in its data folder.
#pragma once

#include <string>

namespace game {

inline constexpr const char* kGameMusic = "data/bgm2.mid";
inline constexpr const char* kRecordMusic = "data/bgm3.mid";
inline constexpr const char* kSaveGridFile = "data/record2.dat";
inline constexpr const char* kLettersFile = "data/kiroku.txt";
// How often each idiom was drawn and answered over all games.
inline constexpr const char* kStudyFile = "data/study.txt";

// The program's folder with exactly one trailing '/': a folder that already
// ends in one (the root) is taken unchanged.
inline std::string MakeAppPath(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace game

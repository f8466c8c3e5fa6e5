// The files the game reads and writes. Pictures, effects and tunes are the
// game's folder followed by a fixed name (media/data_files.h) in its data
// folder; the saved game and the best score are the save folder followed by
// a fixed name.
#pragma once

#include <string>

namespace game {

// In the save folder: data/ beside the program, or the user's data folder
// for an installed copy.
inline constexpr const char* kSaveGridFile = "record2.dat";
inline constexpr const char* kLettersFile = "kiroku.txt";
// How often each idiom was drawn and answered over all games.
inline constexpr const char* kStudyFile = "study.txt";

// A file of the data folder in the game's folder `appPath`.
inline std::string DataFile(const std::string& appPath, const char* name) { return appPath + "data/" + name; }

// A folder with exactly one trailing '/': a folder that already ends in one
// (the root) is taken unchanged.
inline std::string MakeAppPath(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace game

// Where the game finds its pictures, effects and tunes, and where it keeps
// the saved game and the best score.
//
// A copy that has data/ beside the program (the build folder, or a folder a
// player unpacked) keeps everything there. An installed copy finds its data
// in ../share/yojishot/data beside bin/, and keeps the saves in the user's
// own data folder ($XDG_DATA_HOME/yojishot/, by default
// ~/.local/share/yojishot/), never in the install folder.
#pragma once

#include <optional>
#include <string>

namespace media {

struct GameFolders {
  std::string game;   // holds data/; ends in '/'
  std::string saves;  // holds record2.dat and kiroku.txt; ends in '/'
};

// The parts of the environment that choose the user's data folder, as the
// environment gives them (empty when unset).
struct UserDirs {
  std::string xdgDataHome;
  std::string home;
};

// XDG_DATA_HOME and HOME of this process; HOME falls back to the password
// database when it is unset.
UserDirs UserDirsOfThisProcess();

// The folder that holds the running program, ending in '/'; empty when the
// system does not tell.
std::string RunningProgramFolder();

// $XDG_DATA_HOME/yojishot/ when that is an absolute path, else
// $HOME/.local/share/yojishot/; empty when neither is known.
std::string UserSaveFolder(const UserDirs& dirs);

// The folders of a program in `programFolder` (ending in '/'). Returns
// nothing and says why in `error` when no data is found, or when an installed
// copy has no user folder for its saves.
std::optional<GameFolders> FindGameFolders(const std::string& programFolder, const UserDirs& dirs,
                                           std::string& error);

}  // namespace media

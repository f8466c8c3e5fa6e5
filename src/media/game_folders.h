// Where the game finds its pictures, effects and tunes, and where it keeps
// the saved game and the best score.
//
// On every system a copy that has data/ beside the program (the build
// folder, or a folder a player unpacked) reads its data there. Where it
// keeps the saves is the system's custom:
//   - Linux and other Unix systems: in that data/ too. An installed copy
//     finds its data in ../share/yojishot/data beside bin/, and keeps the
//     saves in the user's own data folder ($XDG_DATA_HOME/yojishot/, by
//     default ~/.local/share/yojishot/), never in the install folder.
//   - Windows: in data\ beside the program, as the game always did; an
//     installed copy (its installer leaves kInstalledMarker beside the
//     program), or a copy whose data\ cannot be written, keeps them in the
//     user's %APPDATA%\yojishot\.
#pragma once

#include <optional>
#include <string>

namespace media {

struct GameFolders {
  std::string game;   // holds data/; ends in '/'
  std::string saves;  // holds record2.dat and kiroku.txt; ends in '/'
};

// The parts of the environment that choose the user's data folder, as the
// system gives them (empty when unknown).
struct UserDirs {
  std::string xdgDataHome;
  std::string home;
  std::string appData;  // Windows's roaming application data folder
};

// The customs of a system for an installed game.
enum class Layout { Unix, Windows };
#ifdef _WIN32
inline constexpr Layout kThisSystem = Layout::Windows;
#else
inline constexpr Layout kThisSystem = Layout::Unix;
#endif

// Beside the program of a copy a Windows installer put in place.
inline constexpr const char* kInstalledMarker = "installed.txt";

// This process's user folders: XDG_DATA_HOME and HOME (from the password
// database when unset), and Windows's application data folder.
UserDirs UserDirsOfThisProcess();

// The user's own folder for the game's saves under `layout`'s customs:
// $XDG_DATA_HOME/yojishot/ when that is an absolute path, else
// $HOME/.local/share/yojishot/; %APPDATA%/yojishot/ on Windows. Empty when
// none is known.
std::string UserSaveFolder(const UserDirs& dirs, Layout layout = kThisSystem);

// The folders of a program in `programFolder` (ending in '/'). Returns
// nothing and says why in `error` when no data is found, or when the saves
// must go to a user folder that is not known.
std::optional<GameFolders> FindGameFolders(const std::string& programFolder, const UserDirs& dirs,
                                           std::string& error, Layout layout = kThisSystem);

}  // namespace media

#include "media/game_folders.h"

#include <filesystem>

#include "media/disk.h"
#include "media/draw_types.h"
#include "media/system.h"

namespace media {

namespace {

namespace fs = std::filesystem;

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool IsAbsolute(const std::string& path) { return !path.empty() && PathOf(path).is_absolute(); }

// The background picture marks the game's data folder, so that some other
// folder that happens to be called data does not.
bool HoldsGameData(const std::string& folder) {
  return disk::Look(WithSlash(folder) + "data/" + kSprites[static_cast<int>(Sprite::Haikei)].file, true) ==
         disk::Node::File;
}

// A file made and removed again: a folder may exist and still refuse to be
// written (a copy unpacked under Program Files, a read-only medium).
bool CanWriteIn(const std::string& folder) {
  const std::string probe = folder + ".yojishot-write-test";
  disk::Remove(probe);  // left by a copy that ended in between
  disk::Handle file;
  if (!disk::CreateNew(probe, std::nullopt, file)) return false;
  disk::Close(file);
  disk::Remove(probe);
  return true;
}

std::optional<GameFolders> UnixFolders(const std::string& program, const UserDirs& dirs, std::string& error) {
  if (HoldsGameData(program)) return GameFolders{program, program + "data/"};
  const std::string shared = Utf8Of((PathOf(program) / "../share/yojishot").lexically_normal());
  if (HoldsGameData(shared)) {
    std::string saves = UserSaveFolder(dirs, Layout::Unix);
    if (saves.empty()) {
      error = "no folder for the saved games: set HOME (or XDG_DATA_HOME) to an absolute path";
      return std::nullopt;
    }
    return GameFolders{WithSlash(shared), std::move(saves)};
  }
  error = "the game's data is missing: neither " + program + "data/ nor " + shared + "/data/ holds it";
  return std::nullopt;
}

std::optional<GameFolders> WindowsFolders(const std::string& program, const UserDirs& dirs, std::string& error) {
  if (!HoldsGameData(program)) {
    error = "the game's data is missing: " + program + "data/ does not hold it";
    return std::nullopt;
  }
  const bool installed = disk::Look(program + kInstalledMarker, true) == disk::Node::File;
  if (!installed && CanWriteIn(program + "data/")) return GameFolders{program, program + "data/"};
  std::string saves = UserSaveFolder(dirs, Layout::Windows);
  if (saves.empty()) {
    error = "no folder for the saved games: the user's application data folder (APPDATA) is not known";
    return std::nullopt;
  }
  return GameFolders{program, std::move(saves)};
}

}  // namespace

UserDirs UserDirsOfThisProcess() {
  return {EnvironmentVariable("XDG_DATA_HOME"), HomeFolder(), ApplicationDataFolder()};
}

std::string UserSaveFolder(const UserDirs& dirs, Layout layout) {
  if (layout == Layout::Windows) return IsAbsolute(dirs.appData) ? WithSlash(dirs.appData) + "yojishot/" : "";
  // Relative paths are not valid here and are ignored, as the base
  // directory conventions ask.
  if (dirs.xdgDataHome.starts_with('/')) return WithSlash(dirs.xdgDataHome) + "yojishot/";
  if (dirs.home.starts_with('/')) return WithSlash(dirs.home) + ".local/share/yojishot/";
  return {};
}

std::optional<GameFolders> FindGameFolders(const std::string& programFolder, const UserDirs& dirs,
                                           std::string& error, Layout layout) {
  if (programFolder.empty()) {
    error = "the system does not tell where the program is, so its data cannot be found";
    return std::nullopt;
  }
  const std::string program = WithSlash(programFolder);
  return layout == Layout::Windows ? WindowsFolders(program, dirs, error) : UnixFolders(program, dirs, error);
}

}  // namespace media

#include "media/game_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "media/draw_types.h"

namespace media {

namespace {

namespace fs = std::filesystem;

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The background picture marks the game's data folder, so that some other
// folder that happens to be called data does not.
bool HoldsGameData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "data" / kSprites[static_cast<int>(Sprite::Haikei)].file, ec);
}

std::string HomeFromPasswordDatabase() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return {};
  return found->pw_dir;
}

}  // namespace

UserDirs UserDirsOfThisProcess() {
  UserDirs dirs;
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) dirs.xdgDataHome = xdg;
  if (const char* home = std::getenv("HOME"); home && *home)
    dirs.home = home;
  else
    dirs.home = HomeFromPasswordDatabase();
  return dirs;
}

std::string RunningProgramFolder() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !program.has_parent_path()) return {};
  return WithSlash(program.parent_path().string());
}

std::string UserSaveFolder(const UserDirs& dirs) {
  // Relative paths are not valid here and are ignored, as the base
  // directory conventions ask.
  if (dirs.xdgDataHome.starts_with('/')) return WithSlash(dirs.xdgDataHome) + "yojishot/";
  if (dirs.home.starts_with('/')) return WithSlash(dirs.home) + ".local/share/yojishot/";
  return {};
}

std::optional<GameFolders> FindGameFolders(const std::string& programFolder, const UserDirs& dirs,
                                           std::string& error) {
  if (programFolder.empty()) {
    error = "the system does not tell where the program is, so its data cannot be found";
    return std::nullopt;
  }
  const std::string program = WithSlash(programFolder);
  if (HoldsGameData(program)) return GameFolders{program, program + "data/"};
  const fs::path shared = (fs::path(program) / "../share/yojishot").lexically_normal();
  if (HoldsGameData(shared)) {
    std::string saves = UserSaveFolder(dirs);
    if (saves.empty()) {
      error = "no folder for the saved games: set HOME (or XDG_DATA_HOME) to an absolute path";
      return std::nullopt;
    }
    return GameFolders{WithSlash(shared.string()), std::move(saves)};
  }
  error = "the game's data is missing: neither " + program + "data/ nor " + shared.string() + "/data/ holds it";
  return std::nullopt;
}

}  // namespace media

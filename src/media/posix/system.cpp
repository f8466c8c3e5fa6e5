// The operating system on Linux and other POSIX systems.
#include "media/system.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace media {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) { return fs::path(utf8); }

std::string Utf8Of(const fs::path& path) { return path.string(); }

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

std::string RunningProgramFolder() {
#ifdef __EMSCRIPTEN__
  // A page unpacks the game's data where an installed game keeps it; under
  // node the programs run from their build folder, which the system hides.
  std::error_code missing;
  const bool inPage = fs::is_directory(std::string(kWebProgramFolder) + "../share/yojishot/data", missing);
  return inPage ? kWebProgramFolder : "";
#endif
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !program.has_parent_path()) return {};
  std::string folder = program.parent_path().string();
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return {};
  return found->pw_dir;
}

std::string ApplicationDataFolder() { return {}; }

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string MakeTemporaryFolder(const std::string& prefix, std::string& error) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
  if (ec || !::mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder: " + (ec ? ec.message() : std::string(std::strerror(errno)));
    return {};
  }
  return pattern;
}

void UseParentConsole() {}

#ifndef __EMSCRIPTEN__  // the web's is in web/storage.cpp
bool StoreChanges(std::string&) { return true; }
#endif

// A device node of a graphics card (Mesa's, NVIDIA's, or WSL's); the
// browser always draws with WebGL.
bool HasGraphicsDevice() {
#ifdef __EMSCRIPTEN__
  return true;
#endif
  for (const char* node : {"/dev/dri", "/dev/nvidiactl", "/dev/dxg"})
    if (access(node, F_OK) == 0) return true;
  return false;
}

Date LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace media

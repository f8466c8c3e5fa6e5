// The operating system on Windows: wide calls throughout, so that a user
// folder or a file name in any script works.
#include "media/system.h"

// windows.h (through wide.h) comes before the shell's headers.
#include "media/windows/wide.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>

namespace media {

namespace fs = std::filesystem;
using windows::Utf8;
using windows::Wide;

fs::path PathOf(const std::string& utf8) { return fs::path(Wide(utf8)); }

std::string Utf8Of(const fs::path& path) {
  std::string utf8 = Utf8(path.native());
  // The game writes its paths with '/', which every Windows call takes.
  for (char& c : utf8)
    if (c == '\\') c = '/';
  return utf8;
}

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (!wide) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::string RunningProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const fs::path program(path);
  if (!program.has_parent_path()) return {};
  std::string folder = Utf8Of(program.parent_path());
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string HomeFolder() { return {}; }

std::string ApplicationDataFolder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK)
    folder = Utf8Of(fs::path(path));
  CoTaskMemFree(path);
  return folder.empty() ? EnvironmentVariable("APPDATA") : folder;
}

std::string EnvironmentVariable(const char* name) {
  const std::wstring wideName = Wide(name);
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD n = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  value.resize(n);
  return Utf8(value);
}

std::string MakeTemporaryFolder(const std::string& prefix, std::string& error) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) {
    error = "cannot make a temporary folder: " + ec.message();
    return {};
  }
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder =
        base / (Wide(prefix) + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return Utf8Of(folder);
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  error = "cannot make a temporary folder in " + Utf8Of(base);
  return {};
}

bool HasGraphicsDevice() { return true; }

bool StoreChanges(std::string&) { return true; }

void UseParentConsole() {
  // A handle the starter gave (a pipe, a file, a console) is kept as it is.
  const auto given = [](DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE;
  };
  const bool outGiven = given(STD_OUTPUT_HANDLE), errGiven = given(STD_ERROR_HANDLE);
  if (outGiven && errGiven) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!outGiven) std::freopen("CONOUT$", "w", stdout);
  if (!errGiven) std::freopen("CONOUT$", "w", stderr);
  // The game's lines are UTF-8 (a list's name may be Japanese); the
  // console's own code page comes back when the program ends.
  static const UINT consolePage = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  std::atexit([] { SetConsoleOutputCP(consolePage); });
}

Date LocalDate() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay};
}

}  // namespace media

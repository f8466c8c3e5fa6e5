// yojishot-assets DIR [pictures|sounds|music|icons ...]
// Writes the game's generated assets into DIR: the named kinds, or when none
// is named the game's data (pictures, sounds and music; icons only when
// named).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "assets.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR [pictures|sounds|music|icons ...]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "yojishot-assets: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  auto wanted = [&](const char* kind) {
    if (argc == 2) return std::strcmp(kind, "icons") != 0;
    for (int i = 2; i < argc; ++i)
      if (std::strcmp(argv[i], kind) == 0) return true;
    return false;
  };
  bool ok = true;
  if (wanted("pictures")) ok = assets::WritePictures(dir) && ok;
  if (wanted("sounds")) ok = assets::WriteSounds(dir) && ok;
  if (wanted("music")) ok = assets::WriteMusic(dir) && ok;
  if (wanted("icons")) ok = assets::WriteIcons(dir) && ok;
  return ok ? 0 : 1;
}

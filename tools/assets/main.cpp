// yojishot-assets DIR [pictures|sounds|music|icons ...]
// Writes the game's generated assets into DIR: the named kinds, or when none
// is named the game's data (pictures, sounds and music; icons only when
// named).
// yojishot-assets --render TUNE.mid TUNE.ogg
// Renders another MIDI file as the game's tunes are rendered (the
// measurements play a short tune in place of the game's).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets.h"
#include "render_tune.h"

namespace {

int RenderOne(const std::string& midiPath, const std::string& oggPath) {
  std::ifstream in(midiPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "yojishot-assets: cannot read %s\n", midiPath.c_str());
    return 1;
  }
  const std::string midi((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return assets::WriteRenderedTune(midi, oggPath) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--render") == 0) return RenderOne(argv[2], argv[3]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR [pictures|sounds|music|icons ...]\n       %s --render TUNE.mid TUNE.ogg\n",
                 argv[0], argv[0]);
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

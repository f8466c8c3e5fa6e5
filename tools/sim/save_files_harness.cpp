#include "save_files_harness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "autoplay.h"
#include "frame/run_game.h"
#include "input/dispatch.h"
#include "media/headless_platform.h"

namespace sim {

namespace {

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

void ExerciseSaveFiles(const uint8_t* data, size_t size, const std::string& appDir) {
  if (size < 2) return;
  const size_t recordSize = std::min<size_t>(size - 2, data[0] | data[1] << 8);
  const uint8_t* record = data + 2;
  std::filesystem::create_directories(appDir + "data");
  WriteFile(appDir + "data/record2.dat", record, recordSize);
  WriteFile(appDir + "data/kiroku.txt", record + recordSize, size - 2 - recordSize);

  auto game = std::make_unique<game::Game>();
  media::HeadlessPlatform platform(appDir, "");
  frame::Loop loop;
  frame::StartUp(*game, platform, loop);
  // Yes to whatever the title asks: resume the saved game if one is offered.
  input::DispatchEvent(*game, platform, {media::InputKind::KeyDown, media::kKeyY, 0.0});
  for (int frame = 0; frame < 300 && !platform.Ended(); ++frame) {
    input::DispatchAll(*game, platform, AutoplayStep(*game));
    frame::LoopPass(*game, platform, loop);
  }
}

}  // namespace sim

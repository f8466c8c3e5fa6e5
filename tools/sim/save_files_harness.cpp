/*
 * Splits the bytes into the two save files, starts the game, answers Y at the title and lets the
 * built-in player run up to 300 frames, then quits with Esc and Y. If that quit wrote both files
 * with a positive saved score, a second start in the same folder must offer that game and leave
 * the title when Y resumes it.
 */
#include "save_files_harness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "autoplay.h"
#include "frame/run_game.h"
#include "input/dispatch.h"
#include "media/headless_platform.h"
#include "save/grid_columns.h"

namespace sim {

namespace {

using media::InputEvent;
using media::InputKind;

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

struct Run {
  // StartUp runs in the body, once play, platform and loop are all constructed.
  explicit Run(const std::string& appDir) : platform(appDir, "") { frame::StartUp(play, platform, loop); }
  lists::Play play;
  media::HeadlessPlatform platform;
  frame::Loop loop;

  void Key(int code) {
    if (!platform.Ended()) input::DispatchEvent(play, platform, {InputKind::KeyDown, code, 0.0});
  }
};

}  // namespace

std::string ExerciseSaveFiles(const uint8_t* data, size_t size, const std::string& appDir) {
  if (size < 2) return {};
  // Little-endian length, capped at what is left: with bytes 05 00 followed by 3 more bytes,
  // record2.dat gets all 3 and kiroku.txt gets none.
  const size_t recordSize = std::min<size_t>(size - 2, data[0] | data[1] << 8);
  const uint8_t* record = data + 2;
  std::filesystem::create_directories(appDir + "data");
  WriteFile(appDir + "data/record2.dat", record, recordSize);
  WriteFile(appDir + "data/kiroku.txt", record + recordSize, size - 2 - recordSize);

  auto run = std::make_unique<Run>(appDir);
  // Yes to whatever the title asks: resume the saved game if one is offered.
  run->Key(media::kKeyY);
  for (int frame = 0; frame < 300 && !run->platform.Ended(); ++frame) {
    input::DispatchAll(run->play, run->platform, AutoplayStep(run->play));
    frame::LoopPass(run->play, run->platform, run->loop);
  }
  // Saved on the way out, the game must be offered at the next start.
  run->platform.files.clear();
  run->Key(media::kKeyEsc);
  run->Key(media::kKeyY);
  // Files were cleared just before the quit, so only files written by it count; a quit that wrote
  // fewer or more than two, or kept no score, ends the check without a problem.
  const bool saved = run->platform.files.size() == 2 && save::SavedScore(run->play.game.SaveGrid) > 0;
  if (!saved) return {};
  auto next = std::make_unique<Run>(appDir);
  if (save::SavedScore(next->play.game.SaveGrid) <= 0) return "the game does not offer the saved game it wrote itself";
  next->Key(media::kKeyY);
  if (next->play.game.TitleShown != 0) return "the game does not resume the saved game it wrote itself";
  return {};
}

}  // namespace sim

/*
 * Wraps the bytes in a stream, reads a replay header and, if one is read, replays it at full speed
 * on a headless platform, then names the first broken promise.
 */
#include "recording_harness.h"

#include <filesystem>
#include <memory>
#include <sstream>

#include "media/headless_platform.h"
#include "replay/replay_file.h"

namespace sim {

std::string ExerciseRecording(const uint8_t* data, size_t size, const std::string& appDir) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  replay::Reader reader(in);
  const replay::Opening opening = reader.ReadHeader();
  // With no header, exactly one of refusal or damage must be set; both empty or both set is
  // reported.
  if (!opening.header)
    return opening.refusal.empty() == opening.damage.empty() ? "a header neither read nor refused" : "";
  auto platform = std::make_unique<media::HeadlessPlatform>(appDir, "");
  auto play = std::make_unique<lists::Play>();
  const replay::Verdict verdict = replay::Replay(reader, *opening.header, *play, *platform, replay::Pace::Fastest);
  if (replay::Report(verdict).empty()) return "a replay without a verdict";
  std::error_code ec;
  if (!std::filesystem::is_empty(appDir, ec) || ec) return "the replay wrote into " + appDir;
  return {};
}

}  // namespace sim

/*
 * Stands in for a real screen, clock and disk. Draw calls gather in frame_, and Flip moves them to
 * lastFrame_; the screenshot renderer replays that list on a lazily built SoftwareScreen. Time
 * moves only when a test sets `clock` or WaitEvent finds no pending event. SendMusic runs a small
 * play/stop model of one song against that clock. File writes go through ReplaceFiles with a step
 * hook that applies the test's failure flags and records which files were begun.
 */
#include "media/headless_platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>

#include "media/files.h"
#include "media/font_lookup.h"
#include "media/music_command.h"
#include "media/software_screen.h"

namespace media {

HeadlessPlatform::HeadlessPlatform(std::string appDir, std::string assetDir, std::string saveFolder)
    : appDir_(std::move(appDir)),
      assetDir_(std::move(assetDir)),
      saveFolder_(saveFolder.empty() ? appDir_ + (appDir_.ends_with('/') ? "" : "/") + "data/" : std::move(saveFolder)) {
  listFont_.dataFolder = assetDir_;
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::Text(const TextOp& op) {
  frame_.emplace_back(RecordedText{op.x, op.y, op.points, op.bold, op.color, std::string(op.text)});
}

void HeadlessPlatform::Flip() {
  // After the swap and clear, lastFrame_ holds the frame just drawn and frame_ starts empty.
  lastFrame_.swap(frame_);
  frame_.clear();
}

bool HeadlessPlatform::WaitEvent(InputEvent& event, uint32_t deadline) {
  if (PollEvent(event)) return true;
  // With no event, time jumps to the deadline. The signed difference survives wraparound: clock
  // 4294967290 and deadline 10 differ by 16, so the clock advances. A deadline already past leaves
  // the clock as it is.
  if (static_cast<int32_t>(deadline - clock) > 0) clock = deadline;
  return false;
}

bool HeadlessPlatform::PollEvent(InputEvent& event) {
  if (pending.empty()) return false;
  event = pending.front();
  pending.pop_front();
  return true;
}

int HeadlessPlatform::SendMusic(std::string_view command, std::string* answer) {
  music.emplace_back(command);
  const MusicCommand parsed = ParseMusicCommand(command);
  if (parsed.verb == MusicVerb::Open) {
    // A second open, or an open while a test keeps music files shut, fails with 1.
    if (song.open || !musicFilesOpen) return 1;
    song = SimulatedSong{true, false, 0, 0};
    return 0;
  }
  if (!song.open || parsed.verb == MusicVerb::Unknown) return 1;
  const uint32_t played = clock - song.startedAt;
  // A songLength of 0 never ends; `played` means something only while playing.
  const bool ended = songLength != 0 && played >= songLength;
  switch (parsed.verb) {
    case MusicVerb::Play:
      if (!song.playing) {
        // Back-dating the start keeps `played` continuous: position 500 resumed at clock 2000 sets
        // startedAt 1500.
        song.startedAt = clock - song.position;
        song.playing = true;
      }
      break;
    case MusicVerb::Stop:
      // A song that ran past its end is stopped at its length, not beyond it.
      if (song.playing) song.position = ended ? songLength : played;
      song.playing = false;
      break;
    case MusicVerb::Seek:
      song.playing = false;
      song.position = 0;
      break;
    case MusicVerb::Close: song = SimulatedSong{}; break;
    case MusicVerb::Status:
      if (answer) *answer = song.playing && !ended ? "playing" : "stopped";
      break;
    default: return 1;
  }
  return 0;
}

FileStatus HeadlessPlatform::ReadFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  if (failReads) {
    error = "cannot read " + path + ": " + std::strerror(EIO);
    return FileStatus::Failed;
  }
  return ReadWholeFile(path, limit, bytes, error);
}

WriteOutcome HeadlessPlatform::WriteFiles(std::span<const FileWrite> group, std::string& error) {
  // Creates and renames are counted within this one group write, so the failWritesAfter and
  // failRenamesAfter thresholds restart at each call.
  size_t begun = 0, renamed = 0;
  const auto step = [&](FileStep kind, const std::string& path) {
    if (kind == FileStep::Create) ++begun;
    if (kind == FileStep::Rename) ++renamed;
    if (fileStepHook)
      if (const int err = fileStepHook(kind, path)) return err;
    // The test's hook sees each step first and may fail it itself. With failWritesAfter 1, the
    // first file writes and the second file's Write fails with ENOSPC.
    const bool full = failWrites || (failWritesAfter >= 0 && begun > static_cast<size_t>(failWritesAfter));
    if (kind == FileStep::Write && full) return ENOSPC;
    const bool damaged = failRenamesAfter >= 0 && renamed > static_cast<size_t>(failRenamesAfter);
    return kind == FileStep::Rename && damaged ? EIO : 0;
  };
  const WriteOutcome written = ReplaceFiles(group, error, step);
  // Files are created first file first, so the first `begun` entries of the group are the ones
  // that were started.
  for (size_t i = 0; i < begun && i < group.size(); ++i) {
    const std::string& path = group[i].path;
    files.push_back(path.starts_with(appDir_) ? path.substr(appDir_.size()) : path);
  }
  return written;
}

FileRecovery HeadlessPlatform::RecoverFiles(std::span<const std::string> paths, std::string& error) {
  // Only the hook reaches recovery; the failure flags apply to writes alone.
  return media::RecoverFiles(paths, error, fileStepHook);
}

bool HeadlessPlatform::KeepAside(const std::string& path, std::string& keptAs, std::string& error) {
  return KeepAsideOnDisk(path, keptAs, error);
}

void HeadlessPlatform::EnsureCanvas() {
  // The screen is built once, on the first render. FindGameFont may throw PlatformError here.
  if (screen_) return;
  auto screen = std::make_unique<SoftwareScreen>();
  screen->Canvas().LoadSprites(assetDir_);
  screen->Canvas().LoadFonts(FindGameFont(assetDir_));
  screen_ = std::move(screen);
}

SDL_Surface* HeadlessPlatform::RenderLastFrame() {
  EnsureCanvas();
  SdlCanvas& canvas = screen_->Canvas();
  for (const DrawOp& op : lastFrame_) {
    if (const auto* copy = std::get_if<CopyOp>(&op)) canvas.Copy(*copy);
    if (const auto* text = std::get_if<RecordedText>(&op))
      canvas.Text({text->x, text->y, text->points, text->bold, text->color, text->text});
    if (const auto* box = std::get_if<BoxOp>(&op)) canvas.Box(*box);
  }
  return screen_->Pixels();
}

void HeadlessPlatform::Screenshot(const std::string& file) {
  if (IMG_SavePNG(RenderLastFrame(), file.c_str()) != 0)
    throw PlatformError("cannot write " + file + ": " + IMG_GetError());
}

}  // namespace media

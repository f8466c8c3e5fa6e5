// The headless back end: a virtual clock, a seedable random source, and a
// recorder of everything the game draws, plays, sends and writes. It shows
// nothing and reads no picture or sound, but it can render the last frame
// in memory, as the real back end composes its frames, for a screenshot.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "media/files.h"
#include "media/font_metrics.h"
#include "media/platform.h"
#include "media/rng.h"

struct SDL_Surface;

namespace media {

class SoftwareScreen;

struct RecordedText {
  int32_t x, y;
  int16_t points;
  bool bold;
  Color color;
  std::string text;
};

using DrawOp = std::variant<CopyOp, RecordedText, BoxOp>;

struct EffectEvent {
  bool play;  // false: stopped
  int index;
  int32_t pan;
};

// The simulated song: plays for `lengthMs` (0: never ends) from its start.
struct SimulatedSong {
  bool open = false;
  bool playing = false;
  uint32_t position = 0;   // ms into the song while not playing
  uint32_t startedAt = 0;  // clock reading at which position 0 would have played
};

class HeadlessPlatform final : public Platform {
 public:
  // Saves go to `saveFolder`, or when it is empty to data/ in `appDir`, as
  // for a copy of the game that runs from its own folder.
  HeadlessPlatform(std::string appDir, std::string assetDir, std::string saveFolder = "");
  ~HeadlessPlatform() override;

  uint32_t Now() override { return clock; }
  double Random() override { return rng.Next(); }
  Date Today() override { return today; }

  void OpenDisplay() override {}
  void OpenSound() override {}
  void MakeSprites() override {}
  void LoadFonts() override {}
  void LoadEffects(std::span<const std::string>) override {}
  std::string GameFolder() override { return appDir_; }
  std::string SaveFolder() override { return saveFolder_; }

  void Copy(const CopyOp& op) override { frame_.emplace_back(op); }
  void Text(const TextOp& op) override;
  void Box(const BoxOp& op) override { frame_.emplace_back(op); }
  void Flip() override;
  void RestoreDisplay() override { displayRestored = true; }
  void ShowError(const std::string& line) override { errorShown = line; }

  bool WaitEvent(InputEvent& event, uint32_t deadline) override;
  bool PollEvent(InputEvent& event) override;
  void PadInUse(bool inUse) override { pointerHiddenForPad = inUse; }

  void PlayEffect(int index, int32_t pan) override { effects.push_back({true, index, pan}); }
  void StopEffect(int index) override { effects.push_back({false, index, 0}); }
  int SendMusic(std::string_view command, std::string* answer) override;

  FileStatus ReadFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) override;
  WriteOutcome WriteFiles(std::span<const FileWrite> files, std::string& error) override;
  FileRecovery RecoverFiles(std::span<const std::string> paths, std::string& error) override;
  bool KeepAside(const std::string& path, std::string& keptAs, std::string& error) override;
  FileStatus ListFolder(const std::string& folder, size_t limit, std::vector<std::string>& names,
                        std::string& error) override {
    return ListFolderOnDisk(folder, limit, names, error);
  }
  bool FontReady(std::string& error) override { return listFont_.Ready(error); }
  bool FontHas(char32_t c) override { return listFont_.Has(c); }
  int TextWidth(std::string_view text, int points, bool bold) override { return listFont_.Width(text, points, bold); }

  // What the last flipped frame drew, in drawing order.
  const std::vector<DrawOp>& LastFrame() const { return lastFrame_; }

  // Renders the last frame into a 640x480 PNG; throws PlatformError when a
  // picture or the font cannot be loaded.
  void Screenshot(const std::string& file);
  // Renders the last frame in memory as the real back end does (for the
  // benchmark and the pixel checks of the tests): 640x480 XRGB8888, owned by
  // the platform.
  SDL_Surface* RenderLastFrame();

  uint32_t clock = 0;
  Rng rng;
  // Tests and the sim set the calendar; a fixed day keeps runs the same.
  Date today = kFixedDay;
  std::deque<InputEvent> pending;  // dispatched at the next dispatch point

  // Since the last time the sim read them.
  std::vector<EffectEvent> effects;
  std::vector<std::string> music;
  std::vector<std::string> files;  // begun writes, relative to the program's folder when inside it
  bool displayRestored = false;
  std::string errorShown;  // the line a player would have been shown
  bool pointerHiddenForPad = false;

  // Test controls: the song's length, whether music files open, whether
  // writes fail as on a full disk (all of them, or in every group write the
  // files after the first `failWritesAfter`), whether in every group write
  // the renames after the first `failRenamesAfter` fail as on a damaged
  // disk, whether reads fail so, and a hook that sees every step on the disk.
  uint32_t songLength = 0;
  bool musicFilesOpen = true;
  bool failWrites = false;
  int failWritesAfter = -1;
  int failRenamesAfter = -1;
  bool failReads = false;
  FileStepHook fileStepHook;
  SimulatedSong song;

 private:
  void EnsureCanvas();

  ListFont listFont_;  // opened when a list is first checked
  std::string appDir_;
  std::string assetDir_;
  std::string saveFolder_;
  std::vector<DrawOp> frame_;
  std::vector<DrawOp> lastFrame_;
  std::unique_ptr<SoftwareScreen> screen_;
};

}  // namespace media

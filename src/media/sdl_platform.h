// The real back end: an SDL window, full screen or not, with a letterboxed
// 640x480 picture, SDL_mixer for the effects (one channel each) and the MIDI
// music (sdl_music.h).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "media/files.h"
#include "media/font_metrics.h"
#include "media/game_folders.h"
#include "media/platform.h"
#include "media/rng.h"
#include "media/error_box.h"
#include "media/sdl_music.h"
#include "media/system.h"
#include "media/timing_log.h"
#include "media/window_fit.h"

namespace media {

class SoftwareScreen;

// Sound::Off runs without the sound device: effects and music do nothing,
// and nothing that needs one is made.
enum class Sound : uint8_t { On, Off };

class SdlPlatform final : public Platform {
 public:
  // Without folders (as in the tests of sound and music), pictures and the
  // icon are not found.
  explicit SdlPlatform(GameFolders folders = {}, DisplayOptions display = {}, Sound sound = Sound::On);
  ~SdlPlatform() override;

  uint32_t Now() override { return SDL_GetTicks(); }
  double Random() override { return rng_.Next(); }
  Date Today() override { return LocalDate(); }

  void OpenDisplay() override;
  void OpenSound() override;
  void MakeSprites() override;
  void LoadFonts() override;
  void LoadEffects(std::span<const std::string> files) override;
  std::string GameFolder() override { return folders_.game; }
  std::string SaveFolder() override { return folders_.saves; }

  void Copy(const CopyOp& op) override;
  void Text(const TextOp& op) override;
  void Box(const BoxOp& op) override;
  void Flip() override;
  void RestoreDisplay() override;
  void ShowError(const std::string& line) override { ShowErrorBox(line); }

  bool WaitEvent(InputEvent& event, uint32_t deadline) override;
  bool PollEvent(InputEvent& event) override;
  void PadInUse(bool inUse) override;

  void PlayEffect(int index, int32_t pan) override;
  void StopEffect(int index) override;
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

  // The music back end, for measurements.
  const SdlMusic& Music() const { return music_; }

  // What the window shows now, for tests of the real game.
  struct DisplayFacts {
    bool fullscreen = false;
    int width = 0, height = 0;  // the window's size
    bool cursorShown = false;
    uint64_t frames = 0;  // shown since start-up
  };
  DisplayFacts Facts() const;
  SDL_Window* Window() const { return window_; }

  // For tests of the real game, which ask through files: once a frame,
  // after the flip, when the file `request` is there, it is read and
  // removed, and `answer` runs with what it held. Without this call no file
  // is looked at.
  void AnswerRequestFile(std::string request, std::function<void(const std::string& asked)> answer);

  // How long after a switch between window and full screen, or after the
  // window's new size came, the pointer's reports may still be measured from
  // the window's old place; and how much longer than that the new size is
  // waited for at the most. By the window's clock (SDL's milliseconds, or
  // one a test drives).
  static constexpr uint32_t kSettleTime = 400;
  static constexpr uint32_t kSizeWait = 2000;
  void SetWindowClock(std::function<uint32_t()> clock) { windowClock_ = std::move(clock); }

 private:
  // Turns one SDL event into game events (a double click gives two); the
  // switch between window and full screen stays here.
  void Translate(const SDL_Event& e);
  void TranslateWindowEvent(const SDL_WindowEvent& e);
  void TranslatePointer(const SDL_MouseMotionEvent& e);
  void OpenPads();
  void AddPad(int deviceIndex);
  void RemovePad(SDL_JoystickID id);
  PadFaces PadFacesOf(SDL_JoystickID id) const;
  void SwitchFullscreen();
  void KeepPointerOnItsPixel();
  bool Settling();
  void ShowCursor(bool shown);
  void Present();
  void YieldIfBusy();
  void AnswerRequests();
  void SetWindowIcon();
  void MakeShownTexture();
  void AttachWindowSurface();
  void FlipToWindowSurface(SDL_Surface* frame);
  // Where the picture stands in the window, in window pixels.
  Area PictureInWindow() const;

  Rng rng_;
  GameFolders folders_;
  ListFont listFont_;  // opened when a list is first checked
  DisplayOptions display_;
  Sound sound_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* shown_ = nullptr;  // the finished frame, scaled to the window
  // Without a graphics card: no renderer, the frame is scaled straight into
  // the window's pixels, into this letterboxed rectangle.
  SDL_Surface* windowSurface_ = nullptr;
  SDL_Rect shownRect_{0, 0, kScreenWidth, kScreenHeight};
  std::unique_ptr<SoftwareScreen> screen_;
  std::deque<InputEvent> pending_;
  bool windowed_ = false;
  bool cursorShown_ = true;
  // The pointer's last place in game pixels, kept over a switch between
  // window and full screen so the cannon stays where it was.
  double pointerX_ = 0.0, pointerY_ = 0.0;
  bool pointerOnPicture_ = false;
  bool keepPointer_ = false;
  bool settling_ = false;  // after a switch, until settleUntil_
  bool sizePending_ = false;  // the switch has not yet brought the window's new size
  uint32_t settleUntil_ = 0;
  std::function<uint32_t()> windowClock_ = SDL_GetTicks;
  struct RequestFile {
    std::string request;
    std::function<void(const std::string& asked)> answer;
  };
  std::vector<RequestFile> requestFiles_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;  // every pad plugged in
  uint64_t framesShown_ = 0;
  // On the web: whether the browser had control since the last frame shown.
  bool browserRanSinceShown_ = false;
  uint32_t awakeUntil_ = 0;  // the deadline of a wait that input cut short
  bool videoStarted_ = false;
  bool audioOpen_ = false;
  std::array<Mix_Chunk*, 10> effects_{};
  SdlMusic music_;
  TimingLog timing_{music_};
};

}  // namespace media

// The real back end: a full-screen SDL window with a letterboxed 640x480
// picture, SDL_mixer for the effects (one channel each) and the MIDI music
// (sdl_music.h).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "media/platform.h"
#include "media/rng.h"
#include "media/sdl_music.h"
#include "media/timing_log.h"

namespace media {

class SoftwareScreen;

class SdlPlatform final : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  uint32_t Now() override { return SDL_GetTicks(); }
  double Random() override { return rng_.Next(); }

  void OpenDisplay() override;
  void OpenSound() override;
  void MakeSprites() override;
  void LoadFonts() override;
  void LoadEffects(std::span<const std::string> files) override;
  std::string ProgramFolder() override;

  void Copy(const CopyOp& op) override;
  void Text(const TextOp& op) override;
  void Box(const BoxOp& op) override;
  void Flip() override;
  void RestoreDisplay() override;

  bool WaitEvent(InputEvent& event, uint32_t deadline) override;
  bool PollEvent(InputEvent& event) override;

  void PlayEffect(int index, int32_t pan) override;
  void StopEffect(int index) override;
  int SendMusic(std::string_view command, std::string* answer) override;

  FileStatus ReadFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) override;
  bool WriteFiles(std::span<const FileWrite> files, std::string& error) override;
  FileRecovery RecoverFiles(std::span<const std::string> paths, std::string& error) override;
  bool KeepAside(const std::string& path, std::string& keptAs, std::string& error) override;

  // The music back end, for measurements.
  const SdlMusic& Music() const { return music_; }

 private:
  // Turns one SDL event into game events (a double click gives two).
  void Translate(const SDL_Event& e);
  void MakeShownTexture();
  void AttachWindowSurface();
  void FlipToWindowSurface(SDL_Surface* frame);
  double PointerX(int windowX) const;

  Rng rng_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* shown_ = nullptr;  // the finished frame, scaled to the window
  // Without a graphics card: no renderer, the frame is scaled straight into
  // the window's pixels, into this letterboxed rectangle.
  SDL_Surface* windowSurface_ = nullptr;
  SDL_Rect shownRect_{0, 0, kScreenWidth, kScreenHeight};
  std::unique_ptr<SoftwareScreen> screen_;
  std::deque<InputEvent> pending_;
  bool videoStarted_ = false;
  bool audioOpen_ = false;
  std::array<Mix_Chunk*, 10> effects_{};
  SdlMusic music_;
  TimingLog timing_{music_};
};

}  // namespace media

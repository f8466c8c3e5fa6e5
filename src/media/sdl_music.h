// The real music back end. The game names its MIDI tunes; each was rendered
// when the game was built and lies beside it as Ogg Vorbis (bgm2.mid,
// bgm2.ogg), which SDL_mixer's music stream plays. A song has ended when it
// has played as long as its MIDI file says, not when the rendered release
// tail of its last notes has died away: the game starts it again then.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace media {

class SdlMusic {
 public:
  SdlMusic() = default;
  ~SdlMusic();
  SdlMusic(const SdlMusic&) = delete;
  SdlMusic& operator=(const SdlMusic&) = delete;

  // Once the mixer is open: starts counting the frames it mixes.
  void Start();
  // Before the mixer closes: closes the song and stops counting.
  void Stop();

  // The game's music commands ("open ...", "play song", "status song mode",
  // ...); 0 on success, as the platform seam wants.
  int Send(std::string_view command, std::string* answer);

  // Sample frames the mixer has sent to the sound device since Start: the
  // position in the device's output, for measurements.
  uint64_t MixedFrames() const { return mixedFrames_.load(std::memory_order_relaxed); }

 private:
  enum class SongState { Closed, AtStart, Playing, Paused };

  static void CountMixed(void* self, uint8_t* stream, int bytes);
  int Open(const std::string& midiPath);
  // Says why there is no music, once for each reason: the game opens its
  // tune again at every switch of the music.
  void WarnOnce(const std::string& message);
  void Close();
  bool Ended() const;

  bool started_ = false;
  int frameBytes_ = 4;
  Mix_Music* song_ = nullptr;
  SongState state_ = SongState::Closed;
  double lengthSeconds_ = 0;  // as the MIDI file says
  std::string lastWarning_;
  std::atomic<uint64_t> mixedFrames_{0};
};

// The rendered tune the game plays for the MIDI file it names: the same
// path ending in .ogg instead of .mid.
std::string RenderedTunePath(const std::string& midiPath);

}  // namespace media

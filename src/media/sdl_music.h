// The real music back end. One FluidSynth synthesiser, with the soundfont
// loaded once on a worker thread while the game starts, renders into
// SDL_mixer's music hook; each song is a MIDI player on that synthesiser.
// Starting a song again from its top makes a new player on the loaded
// synthesiser: nothing is read from disk, so the game's frame goes on.
// A song has ended when the time it has played reaches the file's own
// length, not when the synthesiser's last notes have faded.
#pragma once

#include <fluidsynth/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace media {

class SdlMusic {
 public:
  SdlMusic() = default;
  ~SdlMusic();
  SdlMusic(const SdlMusic&) = delete;
  SdlMusic& operator=(const SdlMusic&) = delete;

  // Starts making the synthesiser for this sample rate and loading its
  // soundfont on a worker thread, so that it is ready by the time the first
  // song opens. The game calls it before it opens the display.
  void Prepare(int sampleRate);
  // Once the mixer is open: prepares for the mixer's rate unless that was
  // done, and hooks the synthesiser into the mixer.
  void Start();
  // Before the mixer closes: unhooks, waits for the loader, frees everything.
  void Stop();

  // The game's music commands ("open ...", "play song", "status song mode",
  // ...); 0 on success, as the platform seam wants.
  int Send(std::string_view command, std::string* answer);

  // Sample frames the mixer has taken from the hook since Start: the
  // position in the sound device's output, for measurements.
  uint64_t MixedFrames() const { return mixedFrames_.load(std::memory_order_relaxed); }
  // How many times a soundfont was loaded (once a run).
  int SoundfontLoads() const { return soundfontLoads_.load(); }

 private:
  enum class SongState { Closed, AtStart, Playing, Paused };

  static void Mix(void* self, uint8_t* stream, int bytes);
  void Render(int16_t* out, int frames);
  // Waits for the loader; false when there is no synthesiser to play on.
  bool SynthReady();
  void JoinLoader();
  void FreeSynth();
  int OpenSong(const std::string& path);
  // A fresh player at the song's start, under the lock.
  bool RewindLocked();
  void DropPlayerLocked();

  // Set by Start and the loader, read-only once the loader has been joined.
  int rate_ = 0;  // of the synthesiser being prepared or made
  int channels_ = 2;
  bool hooked_ = false;
  std::thread loader_;
  bool loaderJoined_ = true;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::string soundfontError_;
  std::atomic<int> soundfontLoads_{0};

  // Shared with the mixer's thread: guarded by `lock_`.
  std::mutex lock_;
  fluid_player_t* player_ = nullptr;
  SongState state_ = SongState::Closed;
  uint64_t playedFrames_ = 0;
  std::vector<int16_t> stereo_;  // one block of rendered frames

  // Main thread only.
  std::string song_;  // the open song's file, kept for playing it again
  uint64_t lengthFrames_ = 0;
  std::atomic<uint64_t> mixedFrames_{0};
};

}  // namespace media

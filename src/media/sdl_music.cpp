#include "media/sdl_music.h"

#include <SDL_mixer.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "media/files.h"
#include "media/midi_length.h"
#include "media/music_command.h"
#include "media/warn.h"

namespace media {

namespace {

// The synthesiser's full gain clips the tunes; this one (what SDL_mixer gave
// them at a quarter of its music volume) keeps them clean and leaves room
// for the effects played over them.
constexpr double kMusicGain = 0.3;
// Frames rendered at a time: the mixer asks for a device buffer (1024
// frames) per call, larger ones are rendered in several blocks.
constexpr int kBlockFrames = 1024;

// The small General MIDI soundfont, when installed, even where a larger one
// is the system's default: the game's tunes need no more, it loads in a
// fraction of the time and keeps the game small in memory.
constexpr const char* kSmallSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

bool Readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// SDL_SOUNDFONTS (paths separated by ';') as SDL_mixer reads it, then the
// small soundfont, then FluidSynth's own default.
std::string SoundfontFile(fluid_settings_t* settings) {
  if (const char* listed = SDL_getenv("SDL_SOUNDFONTS")) {
    const std::string_view all = listed;
    for (size_t from = 0; from <= all.size();) {
      const size_t end = std::min(all.find(';', from), all.size());
      const std::string path(all.substr(from, end - from));
      if (Readable(path)) return path;
      from = end + 1;
    }
  }
  if (Readable(kSmallSoundfont)) return kSmallSoundfont;
  char* fallback = nullptr;
  std::string path;
  if (fluid_settings_dupstr(settings, "synth.default-soundfont", &fallback) == FLUID_OK && fallback) path = fallback;
  fluid_free(fallback);
  return Readable(path) ? path : std::string();
}

// FluidSynth's own errors go to standard error like the game's; its
// warnings and chatter do not.
void LogSynthError(int, const char* message, void*) { Warn(std::string("music: ") + message); }

void QuietSynthLog() {
  fluid_set_log_function(FLUID_PANIC, LogSynthError, nullptr);
  fluid_set_log_function(FLUID_ERR, LogSynthError, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

}  // namespace

SdlMusic::~SdlMusic() { Stop(); }

void SdlMusic::Prepare(int sampleRate) {
  if (rate_ == sampleRate) return;
  JoinLoader();
  FreeSynth();
  rate_ = sampleRate;
  soundfontError_.clear();
  QuietSynthLog();
  // Only the loader touches the synthesiser until it is joined; the song
  // commands join it before they use it.
  loaderJoined_ = false;
  loader_ = std::thread([this] {
    settings_ = new_fluid_settings();
    if (!settings_) return void(soundfontError_ = "cannot make the synthesiser's settings");
    fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
    fluid_settings_setnum(settings_, "synth.gain", kMusicGain);
    // Songs move with the samples rendered, so a paused song stays put.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return void(soundfontError_ = "cannot make the synthesiser");
    const std::string file = SoundfontFile(settings_);
    if (file.empty()) return void(soundfontError_ = "no soundfont is installed (Debian package timgm6mb-soundfont)");
    ++soundfontLoads_;
    if (fluid_synth_sfload(synth_, file.c_str(), 1) == FLUID_FAILED)
      soundfontError_ = "the soundfont will not load: " + file;
  });
}

void SdlMusic::Start() {
  if (hooked_) return;
  int rate = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels_);
  if (format != AUDIO_S16SYS || channels_ < 1) {
    Warn("no music: the sound device does not take 16-bit samples");
    return;
  }
  stereo_.assign(2 * kBlockFrames, 0);
  Prepare(rate);
  Mix_HookMusic(&SdlMusic::Mix, this);
  hooked_ = true;
}

void SdlMusic::Stop() {
  // Unhooking takes the mixer's lock: no render runs once it returns.
  if (hooked_) Mix_HookMusic(nullptr, nullptr);
  hooked_ = false;
  JoinLoader();
  DropPlayerLocked();
  state_ = SongState::Closed;
  FreeSynth();
  rate_ = 0;
}

void SdlMusic::JoinLoader() {
  if (loader_.joinable()) loader_.join();
  loaderJoined_ = true;
}

void SdlMusic::FreeSynth() {
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
  synth_ = nullptr;
  settings_ = nullptr;
}

bool SdlMusic::SynthReady() {
  if (!loaderJoined_) {
    JoinLoader();
    if (!soundfontError_.empty()) Warn("no music: " + soundfontError_);
  }
  return synth_ && soundfontError_.empty();
}

void SdlMusic::Mix(void* self, uint8_t* stream, int bytes) {
  auto* music = static_cast<SdlMusic*>(self);
  const int frameBytes = static_cast<int>(sizeof(int16_t)) * music->channels_;
  const int frames = bytes / frameBytes;
  music->mixedFrames_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
  music->Render(reinterpret_cast<int16_t*>(stream), frames);
}

void SdlMusic::Render(int16_t* out, int frames) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!player_ || state_ != SongState::Playing) {
    // Stopped: the stream stays silent and the song keeps its position.
    std::memset(out, 0, sizeof(int16_t) * static_cast<size_t>(frames) * channels_);
    return;
  }
  for (int done = 0; done < frames;) {
    const int block = std::min(kBlockFrames, frames - done);
    int16_t* stereo = stereo_.data();
    fluid_synth_write_s16(synth_, block, stereo, 0, 2, stereo, 1, 2);
    int16_t* to = out + static_cast<ptrdiff_t>(done) * channels_;
    for (int i = 0; i < block; ++i, to += channels_) {
      if (channels_ == 1) {
        to[0] = static_cast<int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
      } else {
        to[0] = stereo[2 * i];
        to[1] = stereo[2 * i + 1];
        std::fill(to + 2, to + channels_, int16_t{0});
      }
    }
    done += block;
  }
  playedFrames_ += static_cast<uint64_t>(frames);
}

void SdlMusic::DropPlayerLocked() {
  if (!player_) return;
  delete_fluid_player(player_);
  player_ = nullptr;
  // The song's notes and controllers go with it, as with a closed device.
  fluid_synth_system_reset(synth_);
}

bool SdlMusic::RewindLocked() {
  DropPlayerLocked();
  playedFrames_ = 0;
  player_ = new_fluid_player(synth_);
  if (!player_) return false;
  if (fluid_player_add_mem(player_, song_.data(), song_.size()) != FLUID_OK) {
    delete_fluid_player(player_);
    player_ = nullptr;
    return false;
  }
  return true;
}

int SdlMusic::OpenSong(const std::string& path) {
  // A tune is kept in memory while it plays; one larger than this is no tune.
  constexpr size_t kLongestSong = 4 << 20;
  std::string bytes, error;
  if (ReadWholeFile(path, kLongestSong, bytes, error) != FileStatus::Ok || bytes.size() > kLongestSong) return 1;
  const std::optional<double> lengthMs = MidiLengthMs(bytes);
  if (!lengthMs || !SynthReady()) return 1;
  song_ = std::move(bytes);
  lengthFrames_ = static_cast<uint64_t>(*lengthMs * rate_ / 1000.0);
  std::lock_guard<std::mutex> hold(lock_);
  if (!RewindLocked()) return 1;
  state_ = SongState::AtStart;
  return 0;
}

int SdlMusic::Send(std::string_view command, std::string* answer) {
  const MusicCommand parsed = ParseMusicCommand(command);
  if (!hooked_) return 1;
  if (parsed.verb == MusicVerb::Open) {
    std::unique_lock<std::mutex> hold(lock_);
    if (state_ != SongState::Closed) return 1;
    hold.unlock();
    return OpenSong(parsed.path);
  }
  std::lock_guard<std::mutex> hold(lock_);
  if (state_ == SongState::Closed) return 1;
  switch (parsed.verb) {
    case MusicVerb::Play:
      if (state_ == SongState::AtStart && fluid_player_play(player_) != FLUID_OK) return 1;
      state_ = SongState::Playing;
      return 0;
    case MusicVerb::Stop:
      if (state_ == SongState::Playing) state_ = SongState::Paused;
      return 0;
    case MusicVerb::Seek:
      if (!RewindLocked()) {
        state_ = SongState::Closed;
        return 1;
      }
      state_ = SongState::AtStart;
      return 0;
    case MusicVerb::Close:
      DropPlayerLocked();
      state_ = SongState::Closed;
      return 0;
    case MusicVerb::Status:
      if (answer) *answer = state_ == SongState::Playing && playedFrames_ < lengthFrames_ ? "playing" : "stopped";
      return 0;
    default: return 1;
  }
}

}  // namespace media

#include "media/sdl_music.h"

#include <optional>

#include "media/files.h"
#include "media/midi_length.h"
#include "media/music_command.h"
#include "media/warn.h"

namespace media {

std::string RenderedTunePath(const std::string& midiPath) {
  constexpr std::string_view kMidi = ".mid";
  if (midiPath.ends_with(kMidi)) return midiPath.substr(0, midiPath.size() - kMidi.size()) + ".ogg";
  return midiPath + ".ogg";
}

SdlMusic::~SdlMusic() { Stop(); }

void SdlMusic::Start() {
  if (started_) return;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) return;
  frameBytes_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  Mix_SetPostMix(&SdlMusic::CountMixed, this);
  started_ = true;
}

void SdlMusic::Stop() {
  Close();
  // Taking the mixer's lock: no count runs once it returns.
  if (started_) Mix_SetPostMix(nullptr, nullptr);
  started_ = false;
}

void SdlMusic::CountMixed(void* self, uint8_t*, int bytes) {
  auto* music = static_cast<SdlMusic*>(self);
  music->mixedFrames_.fetch_add(static_cast<uint64_t>(bytes / music->frameBytes_), std::memory_order_relaxed);
}

int SdlMusic::Open(const std::string& midiPath) {
  // The MIDI file says how long the tune plays; one larger than this is no tune.
  constexpr size_t kLongestSong = 4 << 20;
  std::string bytes, error;
  const FileStatus read = ReadWholeFile(midiPath, kLongestSong, bytes, error);
  if (read != FileStatus::Ok) {
    WarnOnce("no music: " + (read == FileStatus::Missing ? midiPath + " is missing" : error));
    return 1;
  }
  const std::optional<double> lengthMs = MidiLengthMs(bytes);
  if (!lengthMs) {
    WarnOnce("no music: " + midiPath + " is not a MIDI file");
    return 1;
  }
  const std::string rendered = RenderedTunePath(midiPath);
  SDL_RWops* file = SDL_RWFromFile(rendered.c_str(), "rb");
  if (!file) {
    WarnOnce("no music: cannot open " + rendered + ": " + SDL_GetError());
    return 1;
  }
  // Ogg Vorbis alone: under any other guess SDL_mixer might play a MIDI file
  // with a synthesiser of its own. The stream closes the file (also on failure).
  song_ = Mix_LoadMUSType_RW(file, MUS_OGG, SDL_TRUE);
  if (!song_) {
    WarnOnce("no music: " + rendered + " is not an Ogg Vorbis file SDL_mixer can play: " + Mix_GetError());
    return 1;
  }
  lengthSeconds_ = *lengthMs / 1000.0;
  state_ = SongState::AtStart;
  return 0;
}

void SdlMusic::WarnOnce(const std::string& message) {
  if (message != lastWarning_) Warn(message);
  lastWarning_ = message;
}

void SdlMusic::Close() {
  // Freeing the song halts it first.
  if (song_) Mix_FreeMusic(song_);
  song_ = nullptr;
  state_ = SongState::Closed;
}

bool SdlMusic::Ended() const {
  if (!Mix_PlayingMusic()) return true;  // the rendered file itself has run out
  // Where the position is unknown, the file's own end ends the song.
  const double at = Mix_GetMusicPosition(song_);
  return at >= lengthSeconds_;
}

int SdlMusic::Send(std::string_view command, std::string* answer) {
  const MusicCommand parsed = ParseMusicCommand(command);
  if (!started_) return 1;
  if (parsed.verb == MusicVerb::Open) return state_ == SongState::Closed ? Open(parsed.path) : 1;
  if (state_ == SongState::Closed) return 1;
  switch (parsed.verb) {
    case MusicVerb::Play:
      if (state_ == SongState::AtStart && Mix_PlayMusic(song_, 0) != 0) return 1;
      if (state_ == SongState::Paused) Mix_ResumeMusic();
      state_ = SongState::Playing;
      return 0;
    case MusicVerb::Stop:
      // Paused where it is: play goes on from there.
      if (state_ == SongState::Playing) {
        Mix_PauseMusic();
        state_ = SongState::Paused;
      }
      return 0;
    case MusicVerb::Seek:
      // Back to the top, silent until played.
      Mix_HaltMusic();
      state_ = SongState::AtStart;
      return 0;
    case MusicVerb::Close: Close(); return 0;
    case MusicVerb::Status:
      if (answer) *answer = state_ == SongState::Playing && !Ended() ? "playing" : "stopped";
      return 0;
    default: return 1;
  }
}

}  // namespace media

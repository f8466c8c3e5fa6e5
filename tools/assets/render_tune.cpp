#include "render_tune.h"

#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "media/midi_length.h"
#include "media/path_names.h"

#ifndef YOJISHOT_TUNE_SOUNDFONT
#define YOJISHOT_TUNE_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2"
#endif

namespace assets {
namespace {

// The synthesiser's full gain clips the tunes; this one keeps them clean and
// leaves room for the effects played over them.
constexpr double kMusicGain = 0.3;
// The tail is judged in 10-ms windows: it has died away after 100 ms whose
// samples all stay under -72 dBFS.
constexpr int kWindowFrames = kTuneRate / 100;
constexpr int kQuietWindowsToEnd = 10;
constexpr float kQuietPeak = 1.0f / 4096;
// Any fixed number: the same tune always encodes to the same bytes.
constexpr int kOggSerial = 0x596f6a69;

struct SynthDeleter {
  void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
  void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
  void operator()(fluid_player_t* p) const { delete_fluid_player(p); }
};

// FluidSynth's errors go to standard error, its chatter nowhere.
void LogSynthError(int, const char* message, void*) { std::fprintf(stderr, "yojishot-assets: %s\n", message); }

void QuietSynthLog() {
  fluid_set_log_function(FLUID_PANIC, LogSynthError, nullptr);
  fluid_set_log_function(FLUID_ERR, LogSynthError, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

// Appends one window of rendered frames; true when all of it is quiet.
bool RenderWindow(fluid_synth_t* synth, std::vector<float>& out) {
  const size_t at = out.size();
  out.resize(at + 2 * kWindowFrames);
  float* frames = out.data() + at;
  fluid_synth_write_float(synth, kWindowFrames, frames, 0, 2, frames, 1, 2);
  return std::all_of(frames, frames + 2 * kWindowFrames, [](float s) { return std::fabs(s) < kQuietPeak; });
}

void AppendPage(const ogg_page& page, Bytes& out) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// The packets the encoder has ready, as Ogg pages appended to `out`.
void DrainEncoder(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, Bytes& out) {
  ogg_packet packet;
  ogg_page page;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(page, out);
    }
  }
}

}  // namespace

std::string TuneSoundfont() { return YOJISHOT_TUNE_SOUNDFONT; }

std::vector<float> RenderTune(std::string_view midi, const std::string& soundfont, std::string& error) {
  const std::optional<double> lengthMs = media::MidiLengthMs(midi);
  if (!lengthMs) return error = "not a Standard MIDI File", std::vector<float>{};
  QuietSynthLog();
  std::unique_ptr<fluid_settings_t, SynthDeleter> settings(new_fluid_settings());
  if (!settings) return error = "cannot make the synthesiser's settings", std::vector<float>{};
  fluid_settings_setnum(settings.get(), "synth.sample-rate", kTuneRate);
  fluid_settings_setnum(settings.get(), "synth.gain", kMusicGain);
  // The player moves with the samples rendered, not with the clock.
  fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
  if (!synth) return error = "cannot make the synthesiser", std::vector<float>{};
  if (fluid_synth_sfload(synth.get(), soundfont.c_str(), 1) == FLUID_FAILED)
    return error = "cannot load the soundfont " + soundfont + " (Debian package timgm6mb-soundfont)",
           std::vector<float>{};
  std::unique_ptr<fluid_player_t, SynthDeleter> player(new_fluid_player(synth.get()));
  if (!player || fluid_player_add_mem(player.get(), midi.data(), midi.size()) != FLUID_OK ||
      fluid_player_play(player.get()) != FLUID_OK)
    return error = "the synthesiser cannot play the tune", std::vector<float>{};

  // The tune as long as its file says, which is when the game counts it as
  // over (the player itself stays busy a while after the last event).
  const size_t lengthSamples = 2 * static_cast<size_t>(std::ceil(*lengthMs * kTuneRate / 1000.0));
  std::vector<float> out;
  while (out.size() < lengthSamples) RenderWindow(synth.get(), out);
  // Then the ringing of its last notes, until it has died away.
  const size_t longest = out.size() + 2 * static_cast<size_t>(kLongestTailSeconds * kTuneRate);
  for (int quiet = 0; quiet < kQuietWindowsToEnd && out.size() < longest;)
    quiet = RenderWindow(synth.get(), out) ? quiet + 1 : 0;
  return out;
}

Bytes EncodeOggVorbis(const std::vector<float>& stereo, float quality, const std::string& title, std::string& error) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kTuneRate, quality) != 0) {
    vorbis_info_clear(&info);
    return error = "the Vorbis encoder refuses quality " + std::to_string(quality), Bytes{};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
  vorbis_comment_add_tag(&comment, "COMMENT", "rendered with the TimGM6mb soundfont (GPL-2)");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kOggSerial);

  Bytes out;
  ogg_packet header, commentHeader, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codebooks);
  // The audio begins on a page of its own, as decoders expect.
  for (ogg_page page; ogg_stream_flush(&stream, &page) != 0;) AppendPage(page, out);
  constexpr size_t kChunkFrames = 1024;
  const size_t frames = stereo.size() / 2;
  for (size_t from = 0; from < frames; from += kChunkFrames) {
    const size_t count = std::min(kChunkFrames, frames - from);
    float** channels = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
      channels[0][i] = stereo[2 * (from + i)];
      channels[1][i] = stereo[2 * (from + i) + 1];
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    DrainEncoder(dsp, block, stream, out);
  }
  vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
  DrainEncoder(dsp, block, stream, out);
  for (ogg_page page; ogg_stream_flush(&stream, &page) != 0;) AppendPage(page, out);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

bool WriteRenderedTune(std::string_view midi, const std::string& oggPath) {
  std::string error;
  const std::vector<float> stereo = RenderTune(midi, TuneSoundfont(), error);
  Bytes ogg;
  if (error.empty()) {
    ogg = EncodeOggVorbis(stereo, kTuneQuality, std::string(media::BaseName(oggPath)), error);
  }
  if (!error.empty()) {
    std::fprintf(stderr, "yojishot-assets: cannot render %s: %s\n", oggPath.c_str(), error.c_str());
    return false;
  }
  return SaveBytes(oggPath, ogg);
}

}  // namespace assets

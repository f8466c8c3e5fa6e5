// The tunes as the game plays them: each Standard MIDI File rendered with
// FluidSynth and a General MIDI soundfont at build time, as the game once
// rendered it live, and kept as Ogg Vorbis beside the MIDI file. The game
// then plays the same file on every platform, with no synthesiser of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wav_midi_writers.h"

namespace assets {

// The sound device's rate, stereo.
inline constexpr int kTuneRate = 44100;
// The encoder's quality, from -0.1 to 1: the lowest that keeps the top
// octave of the tunes, 1.3 MB for both (the README has the figures).
inline constexpr float kTuneQuality = 0.1f;
// The release tail rendered after the tune's own length ends once the sound
// has died away, or at the latest after this long.
inline constexpr double kLongestTailSeconds = 5.0;

// The whole tune and the release tail of its last notes, as interleaved
// stereo samples at kTuneRate; empty, with `error` set, when the MIDI file
// or the soundfont cannot be used.
std::vector<float> RenderTune(std::string_view midi, const std::string& soundfont, std::string& error);

// Interleaved stereo samples at kTuneRate as an Ogg Vorbis file in memory;
// `title` goes into its comments. Empty, with `error` set, on failure.
Bytes EncodeOggVorbis(const std::vector<float>& stereo, float quality, const std::string& title, std::string& error);

// Renders `midi` with the build's soundfont and writes it to `oggPath`;
// prints one line on standard error when it cannot.
bool WriteRenderedTune(std::string_view midi, const std::string& oggPath);

// The soundfont the tunes are rendered with (TimGM6mb, set by the build).
std::string TuneSoundfont();

}  // namespace assets

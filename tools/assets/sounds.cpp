// The ten sound effects, synthesised from oscillators, filtered noise and
// envelopes. Every effect is normalised to the same peak and faded in and out
// so the mixer can start and stop it anywhere without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "assets.h"
#include "media/data_files.h"
#include "wav_midi_writers.h"

namespace assets {
namespace {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kPeakLevel = 0.3548;  // -9 dBFS leaves room for the music and overlapping effects

using Samples = std::vector<double>;

int SampleCount(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }
double TimeOf(int index) { return static_cast<double>(index) / kSampleRate; }

// ---------------------------------------------------------------------------
// Sources and filters

// Xorshift with a fixed seed: the effects come out byte-identical every build.
struct NoiseSource {
  std::uint32_t state;
};

double WhiteNoise(NoiseSource& noise) {
  std::uint32_t x = noise.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  noise.state = x;
  return x / 2147483648.0 - 1.0;
}

double UnitRandom(NoiseSource& noise) { return 0.5 * (WhiteNoise(noise) + 1.0); }

struct Lowpass {
  double state = 0.0;
};

double Filter(Lowpass& filter, double input, double cutoff_hz) {
  const double amount = 1.0 - std::exp(-kTwoPi * cutoff_hz / kSampleRate);
  filter.state += amount * (input - filter.state);
  return filter.state;
}

// Two cascaded one-pole stages: steep enough to turn hiss into a roar.
struct TwoPoleLowpass {
  Lowpass first;
  Lowpass second;
};

double Filter(TwoPoleLowpass& filter, double input, double cutoff_hz) {
  return Filter(filter.second, Filter(filter.first, input, cutoff_hz), cutoff_hz);
}

struct Bandpass {
  double low = 0.0;
  double band = 0.0;
};

double Filter(Bandpass& filter, double input, double center_hz, double damping) {
  const double tuning = 2.0 * std::sin(kPi * center_hz / kSampleRate);
  filter.low += tuning * filter.band;
  const double high = input - filter.low - damping * filter.band;
  filter.band += tuning * high;
  return filter.band;
}

// Phase in cycles [0, 1); returns the phase before stepping.
struct Oscillator {
  double phase = 0.0;
};

double Advance(Oscillator& oscillator, double frequency_hz) {
  const double phase = oscillator.phase;
  oscillator.phase += frequency_hz / kSampleRate;
  oscillator.phase -= std::floor(oscillator.phase);
  return phase;
}

// Band-limited step correction, so saws and squares do not alias into fizz.
double PolyBlep(double phase, double step) {
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double Sine(double phase) { return std::sin(kTwoPi * phase); }

double Saw(double phase, double frequency_hz) {
  return 2.0 * phase - 1.0 - PolyBlep(phase, frequency_hz / kSampleRate);
}

double Pulse(double phase, double frequency_hz, double duty) {
  const double step = frequency_hz / kSampleRate;
  double value = phase < duty ? 1.0 : -1.0;
  value += PolyBlep(phase, step);
  value -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), step);
  return value;
}

// ---------------------------------------------------------------------------
// Envelopes and mixing

double Decay(double t, double time_constant) { return std::exp(-t / time_constant); }

// Raised-cosine rise from 0 to 1 over `length` seconds.
double Rise(double t, double length) {
  if (t <= 0.0) return 0.0;
  if (t >= length) return 1.0;
  return 0.5 - 0.5 * std::cos(kPi * t / length);
}

// Attack, hold, then release to zero at `length`: one note's amplitude.
double NoteEnvelope(double t, double length, double attack, double release) {
  return Rise(t, attack) * Rise(length - t, release);
}

double NoteFrequency(int midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0); }

template <typename Envelope>
void ApplyEnvelope(Samples& samples, Envelope envelope) {
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) samples[i] *= envelope(TimeOf(i));
}

void AddInto(Samples& mix, const Samples& layer) {
  for (size_t i = 0; i < std::min(mix.size(), layer.size()); ++i) mix[i] += layer[i];
}

double Peak(const Samples& samples) {
  double peak = 0.0;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

void ScaleToPeak(Samples& samples, double level) {
  const double peak = Peak(samples);
  if (peak <= 0.0) return;
  for (double& s : samples) s *= level / peak;
}

// Layers are built at unit peak and mixed by weight, so the balance between
// a roar and a thump does not depend on how loud each filter happens to be.
void MixInto(Samples& mix, Samples layer, double weight) {
  ScaleToPeak(layer, 1.0);
  mix.resize(std::max(mix.size(), layer.size()), 0.0);
  for (size_t i = 0; i < layer.size(); ++i) mix[i] += weight * layer[i];
}

void RemoveDc(Samples& samples) {
  const double pole = std::exp(-kTwoPi * 20.0 / kSampleRate);
  double previous_in = 0.0;
  double previous_out = 0.0;
  for (double& s : samples) {
    const double out = s - previous_in + pole * previous_out;
    previous_in = s;
    previous_out = out;
    s = out;
  }
}

// First and last samples become exactly zero: no click on start or stop.
void ApplyFades(Samples& samples, double fade_in_s, double fade_out_s) {
  const int count = static_cast<int>(samples.size());
  for (int i = 0; i < count; ++i) {
    const double from_start = TimeOf(i);
    const double to_end = TimeOf(count - 1 - i);
    samples[i] *= Rise(from_start, fade_in_s) * Rise(to_end, fade_out_s);
  }
}

void FinishEffect(Samples& samples, double fade_in_s, double fade_out_s) {
  RemoveDc(samples);
  ApplyFades(samples, fade_in_s, fade_out_s);
  ScaleToPeak(samples, kPeakLevel);
}

// ---------------------------------------------------------------------------
// Instruments shared by several effects

struct BellPartial {
  double ratio;
  double gain;
  double decay_s;
};

// Slightly stretched partials that die faster the higher they are: a chime.
constexpr BellPartial kChimePartials[] = {
    {1.0, 1.0, 0.75}, {2.0, 0.40, 0.40}, {3.01, 0.20, 0.22}, {4.17, 0.10, 0.12}, {5.43, 0.05, 0.07}};

// Fewer, quicker partials: a glassy ping for the bonus sparkle.
constexpr BellPartial kPingPartials[] = {{1.0, 1.0, 0.30}, {2.0, 0.30, 0.12}, {3.0, 0.12, 0.06}};

template <size_t N>
void AddBell(Samples& out, double start_s, double frequency_hz, double gain, const BellPartial (&partials)[N]) {
  const int first = SampleCount(start_s);
  for (int i = first; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i - first);
    double value = 0.0;
    for (const BellPartial& partial : partials) {
      const double frequency = frequency_hz * partial.ratio;
      if (frequency >= kSampleRate / 2.0) continue;
      value += partial.gain * Decay(t, partial.decay_s) * std::sin(kTwoPi * frequency * t);
    }
    out[i] += gain * Rise(t, 0.002) * value;
  }
}

// A mellow pulse through a lowpass, with vibrato that grows on long notes.
void AddSoftTone(Samples& out, double start_s, double length_s, int midi_note, double gain) {
  const int first = SampleCount(start_s);
  const int last = std::min(static_cast<int>(out.size()), first + SampleCount(length_s));
  const double base = NoteFrequency(midi_note);
  Oscillator oscillator;
  Lowpass tone_filter;
  for (int i = first; i < last; ++i) {
    const double t = TimeOf(i - first);
    const double vibrato = 1.0 + 0.006 * Rise(t, 0.35) * std::sin(kTwoPi * 5.0 * t);
    const double frequency = base * vibrato;
    const double phase = Advance(oscillator, frequency);
    const double raw = 0.6 * Sine(phase) + 0.4 * Pulse(phase, frequency, 0.3);
    const double amplitude = NoteEnvelope(t, length_s, 0.015, 0.05) * (0.8 + 0.2 * Decay(t, 0.12));
    out[i] += gain * amplitude * Filter(tone_filter, raw, 1800.0);
  }
}

// A saw whose filter opens with the attack, like a lip-buzzed brass note.
void AddBrassNote(Samples& out, double start_s, double length_s, int midi_note, double gain) {
  const int first = SampleCount(start_s);
  const int last = std::min(static_cast<int>(out.size()), first + SampleCount(length_s));
  const double base = NoteFrequency(midi_note);
  Oscillator oscillator;
  TwoPoleLowpass tone_filter;
  for (int i = first; i < last; ++i) {
    const double t = TimeOf(i - first);
    const double vibrato = 1.0 + 0.005 * Rise(t - 0.25, 0.3) * std::sin(kTwoPi * 5.5 * t);
    const double frequency = base * vibrato;
    const double brightness = Rise(t, 0.04) * (0.65 + 0.35 * Decay(t, 0.15));
    const double cutoff = std::min(12000.0, base * (1.0 + 6.0 * brightness));
    const double raw = Saw(Advance(oscillator, frequency), frequency);
    out[i] += gain * NoteEnvelope(t, length_s, 0.025, 0.06) * Filter(tone_filter, raw, cutoff);
  }
}

// ---------------------------------------------------------------------------
// Layers for the explosions, the sparkle and the wave

// White noise through a lowpass that closes from floor+sweep down to floor:
// a bright crack that darkens into a roar.
Samples ClosingNoise(double length_s, std::uint32_t seed, double floor_hz, double sweep_hz, double close_s) {
  Samples out(SampleCount(length_s));
  NoiseSource noise{seed};
  TwoPoleLowpass filter;
  for (int i = 0; i < static_cast<int>(out.size()); ++i)
    out[i] = Filter(filter, WhiteNoise(noise), floor_hz + sweep_hz * Decay(TimeOf(i), close_s));
  return out;
}

// A sine dropping quickly to a low pitch: the body blow of a blast.
Samples FallingSine(double length_s, double low_hz, double sweep_hz, double sweep_s) {
  Samples out(SampleCount(length_s));
  Oscillator oscillator;
  for (int i = 0; i < static_cast<int>(out.size()); ++i)
    out[i] = Sine(Advance(oscillator, low_hz + sweep_hz * Decay(TimeOf(i), sweep_s)));
  return out;
}

// Integrated noise kept below `cutoff_hz`: a deep, uneven rumble.
Samples BrownRumble(double length_s, std::uint32_t seed, double cutoff_hz) {
  Samples out(SampleCount(length_s));
  NoiseSource noise{seed};
  TwoPoleLowpass filter;
  double brown = 0.0;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    brown = 0.995 * brown + 0.05 * WhiteNoise(noise);
    out[i] = Filter(filter, brown, cutoff_hz);
  }
  return out;
}

// Sparse debris pops, thinning out; dulled so single pops are not glitches.
Samples Crackle(double length_s, std::uint32_t seed) {
  Samples out(SampleCount(length_s));
  NoiseSource noise{seed};
  Lowpass filter;
  double gate = 0.0;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    if (UnitRandom(noise) < 0.002 * Decay(TimeOf(i), 0.3)) gate = 0.4 + 0.6 * UnitRandom(noise);
    gate *= 0.996;
    out[i] = Filter(filter, WhiteNoise(noise), 3000.0) * gate;
  }
  return out;
}

// Noise through a band that opens and closes with the swell: surf on sand.
Samples SurfWhoosh(double length_s, std::uint32_t seed) {
  Samples out(SampleCount(length_s));
  NoiseSource noise{seed};
  Bandpass band;
  Lowpass softener;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double swell = std::sin(kPi * TimeOf(i) / length_s);
    const double banded = Filter(band, WhiteNoise(noise), 450.0 + 1200.0 * swell, 0.7);
    out[i] = Filter(softener, banded, 3000.0) * swell * swell;
  }
  return out;
}

// Tiny high pings at jittered times, one after another: sparkle dust.
Samples Glitter(double length_s, std::uint32_t seed, int ping_count) {
  Samples out(SampleCount(length_s));
  NoiseSource noise{seed};
  for (int k = 0; k < ping_count; ++k) {
    const double start = 0.06 + 0.026 * k + 0.012 * UnitRandom(noise);
    const double frequency = 4200.0 + 4000.0 * UnitRandom(noise);
    const int first = SampleCount(start);
    for (int i = first; i < static_cast<int>(out.size()); ++i) {
      const double t = TimeOf(i - first);
      out[i] += Rise(t, 0.001) * Decay(t, 0.025) * std::sin(kTwoPi * frequency * t);
    }
  }
  return out;
}

// Sine voices, each as two slightly detuned copies that shimmer gently.
Samples SoftChord(double length_s, const std::vector<int>& midi_notes) {
  Samples out(SampleCount(length_s));
  for (int note : midi_notes) {
    const double frequency = NoteFrequency(note);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
      const double t = TimeOf(i);
      out[i] += std::sin(kTwoPi * frequency * 0.9985 * t) + std::sin(kTwoPi * frequency * 1.0015 * t) +
                0.15 * std::sin(kTwoPi * 2.0 * frequency * t);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// The effects

Samples ShortExplosion() {
  constexpr double kLength = 0.65;
  Samples roar = ClosingNoise(kLength, 0x2545F491u, 250.0, 5000.0, 0.09);
  ApplyEnvelope(roar, [](double t) { return Decay(t, 0.2); });
  Samples thump = FallingSine(kLength, 45.0, 95.0, 0.04);
  ApplyEnvelope(thump, [](double t) { return Decay(t, 0.1); });
  Samples mix;
  MixInto(mix, roar, 1.0);
  MixInto(mix, thump, 0.7);
  FinishEffect(mix, 0.003, 0.2);
  return mix;
}

Samples CorrectChime() {
  Samples out(SampleCount(1.15));
  constexpr int kNotes[] = {81, 86, 90};  // A5, D6, F#6: a rising "that's right"
  for (int n = 0; n < 3; ++n) AddBell(out, 0.13 * n, NoteFrequency(kNotes[n]), n == 2 ? 1.0 : 0.8, kChimePartials);
  FinishEffect(out, 0.002, 0.25);
  return out;
}

Samples WrongBuzzer() {
  Samples out(SampleCount(0.5));
  Oscillator saw;
  Oscillator square;
  TwoPoleLowpass tone_filter;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    // Two close low pitches beat against each other: the rasp of a buzzer.
    const double raw = Saw(Advance(saw, 92.0), 92.0) + 0.8 * Pulse(Advance(square, 97.0), 97.0, 0.5);
    out[i] = Filter(tone_filter, raw, 3000.0);
  }
  FinishEffect(out, 0.005, 0.06);
  return out;
}

Samples BonusSparkle() {
  Samples out(SampleCount(0.85));
  constexpr int kArpeggio[] = {86, 90, 93, 98, 102, 105};  // D6 up to A7
  for (int n = 0; n < 6; ++n) AddBell(out, 0.055 * n, NoteFrequency(kArpeggio[n]), 0.6, kPingPartials);
  MixInto(out, Glitter(0.85, 0x9E3779B9u, 24), 0.18 * Peak(out));
  FinishEffect(out, 0.002, 0.15);
  return out;
}

Samples GameOverPhrase() {
  Samples out(SampleCount(2.1));
  struct TwoVoiceStep {
    int upper;
    int lower;
  };
  // Sinks from A minor through D minor and E to a bare A octave: lost, quietly.
  constexpr TwoVoiceStep kSteps[] = {{76, 72}, {72, 69}, {74, 65}, {71, 68}};
  constexpr double kStep = 0.27;
  for (int s = 0; s < 4; ++s) {
    AddSoftTone(out, kStep * s, kStep * 0.95, kSteps[s].upper, 1.0);
    AddSoftTone(out, kStep * s, kStep * 0.95, kSteps[s].lower, 0.6);
  }
  const double last_start = 4 * kStep;
  Samples final_note(out.size());
  AddSoftTone(final_note, last_start, 2.1 - last_start, 69, 1.0);
  AddSoftTone(final_note, last_start, 2.1 - last_start, 57, 0.6);
  ApplyEnvelope(final_note, [=](double t) { return Decay(std::max(0.0, t - last_start), 0.45); });
  AddInto(out, final_note);
  FinishEffect(out, 0.003, 0.2);
  return out;
}

Samples VictoryFanfare() {
  Samples out(SampleCount(2.7));
  struct BrassNote {
    double start;
    double length;
    int note;
  };
  // Triplet call, a climb up the D major chord, and a held top A.
  constexpr BrassNote kTune[] = {{0.00, 0.10, 69}, {0.11, 0.10, 69}, {0.22, 0.10, 69}, {0.33, 0.30, 74},
                                 {0.66, 0.14, 78}, {0.82, 0.34, 81}, {1.19, 0.15, 78}, {1.36, 1.34, 81}};
  for (const BrassNote& n : kTune) AddBrassNote(out, n.start, n.length, n.note, 1.0);
  constexpr int kChord[] = {50, 62, 66, 69};  // D3 D4 F#4 A4 under the held note
  for (int note : kChord) AddBrassNote(out, 1.36, 1.34, note, 0.45);
  AddBrassNote(out, 0.33, 0.97, 57, 0.4);  // A3 drone under the climb
  ApplyEnvelope(out, [](double t) { return Decay(std::max(0.0, t - 1.9), 0.4); });
  FinishEffect(out, 0.003, 0.15);
  return out;
}

Samples FallingBombWhine() {
  constexpr double kLength = 1.8;
  Samples out(SampleCount(kLength));
  NoiseSource noise{0x68E31DA4u};
  Oscillator whine;
  Oscillator ripple;
  TwoPoleLowpass tone_filter;
  TwoPoleLowpass hiss_filter;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const double frequency = 950.0 * std::pow(0.3, t / kLength);  // 950 Hz down to 285 Hz
    const double phase = Advance(whine, frequency);
    const double tone = Filter(tone_filter, 0.75 * Sine(phase) + 0.25 * Saw(phase, frequency), 3000.0);
    // The motor's ripple slows down with the pitch, as a winding-down motor would.
    const double wobble = 1.0 - 0.25 * (0.5 + 0.5 * Sine(Advance(ripple, frequency / 4.0)));
    const double hiss = Filter(hiss_filter, WhiteNoise(noise), 2500.0);
    out[i] = tone * wobble + 0.3 * hiss;
  }
  FinishEffect(out, 0.02, 0.12);
  return out;
}

Samples GentleWave() {
  constexpr double kLength = 2.3;
  Samples chord = SoftChord(kLength, {50, 62, 66, 69, 76});  // D major with an added ninth
  ApplyEnvelope(chord, [](double t) { return Rise(t, 0.35) * Decay(t, 1.3); });
  Samples mix;
  MixInto(mix, chord, 1.0);
  MixInto(mix, SurfWhoosh(kLength, 0x7F4A7C15u), 0.45);
  FinishEffect(mix, 0.01, 0.3);
  return mix;
}

Samples BigExplosion() {
  constexpr double kLength = 1.9;
  Samples blast = ClosingNoise(kLength, 0x1B873593u, 150.0, 3500.0, 0.3);
  // A second burst a moment later makes it read as the cannon breaking up.
  ApplyEnvelope(blast, [](double t) {
    const double bursts = Decay(t, 0.3) + 0.6 * Rise(t - 0.18, 0.01) * Decay(std::max(0.0, t - 0.18), 0.35);
    return bursts * (0.5 + 0.5 * Decay(t, 1.0));
  });
  Samples rumble = BrownRumble(kLength, 0x85EBCA6Bu, 140.0);
  ApplyEnvelope(rumble, [](double t) { return Rise(t, 0.05) * Decay(t, 1.1); });
  Samples thump = FallingSine(kLength, 28.0, 35.0, 0.12);
  ApplyEnvelope(thump, [](double t) { return Decay(t, 0.35); });
  Samples debris = Crackle(kLength, 0xC2B2AE35u);
  ApplyEnvelope(debris, [](double t) { return Decay(t, 0.5); });
  Samples mix;
  MixInto(mix, blast, 1.0);
  MixInto(mix, rumble, 0.9);
  MixInto(mix, thump, 0.7);
  MixInto(mix, debris, 0.2);
  FinishEffect(mix, 0.004, 0.3);
  return mix;
}

Samples LaserZap() {
  Samples out(SampleCount(0.24));
  Oscillator oscillator;
  TwoPoleLowpass tone_filter;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const double frequency = 260.0 + 2400.0 * Decay(t, 0.05);
    const double phase = Advance(oscillator, frequency);
    // Mostly sine, so the most frequent sound of the game stays soft on the ear.
    const double raw = 0.85 * Sine(phase) + 0.15 * Pulse(phase, frequency, 0.5);
    out[i] = Filter(tone_filter, raw, 4500.0) * Decay(t, 0.08);
  }
  FinishEffect(out, 0.003, 0.04);
  return out;
}

// ---------------------------------------------------------------------------
// WAV output

Bytes EncodeWav(const Samples& samples) {
  const std::uint32_t data_size = static_cast<std::uint32_t>(samples.size() * 2);
  Bytes out;
  out.reserve(44 + data_size);
  AppendText(out, "RIFF");
  AppendLittleEndian(out, 36 + data_size, 4);
  AppendText(out, "WAVE");
  AppendText(out, "fmt ");
  AppendLittleEndian(out, 16, 4);               // fmt chunk size
  AppendLittleEndian(out, 1, 2);                // PCM
  AppendLittleEndian(out, 1, 2);                // mono
  AppendLittleEndian(out, kSampleRate, 4);
  AppendLittleEndian(out, kSampleRate * 2, 4);  // bytes per second
  AppendLittleEndian(out, 2, 2);                // bytes per frame
  AppendLittleEndian(out, 16, 2);               // bits per sample
  AppendText(out, "data");
  AppendLittleEndian(out, data_size, 4);
  for (double s : samples) {
    const long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    AppendLittleEndian(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
  }
  return out;
}

// In the game's effect-index order, the order of media::kEffectFiles.
constexpr Samples (*kEffects[])() = {
    ShortExplosion, CorrectChime,     WrongBuzzer, BonusSparkle, GameOverPhrase,
    VictoryFanfare, FallingBombWhine, GentleWave,  BigExplosion, LaserZap,
};
static_assert(std::size(kEffects) == media::kEffectFiles.size());

}  // namespace

bool WriteSounds(const std::string& dir) {
  for (size_t i = 0; i < std::size(kEffects); ++i)
    if (!SaveBytes(dir + "/" + media::kEffectFiles[i], EncodeWav(kEffects[i]()))) return false;
  return true;
}

}  // namespace assets

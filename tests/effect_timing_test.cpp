// The sound effects on the real SDL_mixer back end, without a sound card:
// SDL's disk driver writes what the mixer sends to the device into a file,
// in real time, and the tests read it back. The effect is a staircase (a level that rises
// every 50 ms), so the captured levels tell where in the sound each moment
// of output came from: a restart, a pause or a second start all show.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "media/sdl_platform.h"
#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ScopedEnv;
using testing_support::TempDir;

constexpr int kRate = 44100;
constexpr int kSteps = 10;
constexpr int kStepFrames = kRate * 50 / 1000;
constexpr int16_t kStepLevel = 1000;

struct Frame {
  int16_t left, right;
};

// A 16-bit stereo WAV at the mixer's own rate, so nothing is converted.
void WriteStaircaseWav(const std::string& path) {
  std::vector<int16_t> samples;
  for (int step = 1; step <= kSteps; ++step)
    for (int i = 0; i < kStepFrames; ++i) samples.insert(samples.end(), 2, static_cast<int16_t>(step * kStepLevel));
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(2);
  u32(kRate);
  u32(kRate * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// (level, frames) runs of one channel, silence left out.
using Runs = std::vector<std::pair<int16_t, int>>;

Runs LevelRuns(const std::vector<Frame>& frames, int16_t Frame::*channel) {
  Runs runs;
  for (const Frame& f : frames) {
    const int16_t level = f.*channel;
    if (level == 0) continue;
    if (!runs.empty() && runs.back().first == level)
      ++runs.back().second;
    else
      runs.emplace_back(level, 1);
  }
  return runs;
}

Runs Staircase(int times) {
  Runs runs;
  for (int t = 0; t < times; ++t)
    for (int step = 1; step <= kSteps; ++step) runs.emplace_back(static_cast<int16_t>(step * kStepLevel), kStepFrames);
  return runs;
}

double Rms(const std::vector<Frame>& frames, int16_t Frame::*channel) {
  double sum = 0;
  for (const Frame& f : frames) sum += double(f.*channel) * (f.*channel);
  return frames.empty() ? 0.0 : std::sqrt(sum / frames.size());
}

// The real back end with its ten effects all made of the staircase, its
// output captured by the disk driver.
class EffectCapture : public testing::Test {
 protected:
  void SetUp() override {
    wav_ = dir_.path + "staircase.wav";
    raw_ = dir_.path + "out.raw";
    WriteStaircaseWav(wav_);
    driver_.emplace("SDL_AUDIODRIVER", "disk");
    file_.emplace("SDL_DISKAUDIOFILE", raw_);
    platform_ = std::make_unique<media::SdlPlatform>();
    platform_->OpenSound();
    std::array<std::string, 10> files;
    files.fill(wav_);
    platform_->LoadEffects(files);
  }

  void TearDown() override { platform_.reset(); }

  media::SdlPlatform& P() { return *platform_; }

  // Waits (a bounded time) until the effect has played to its end.
  void WaitForEnd(int index) {
    for (int i = 0; i < 300 && Mix_Playing(index); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(Mix_Playing(index)) << "the effect never ended";
  }

  // Closes the device and returns everything it was sent.
  std::vector<Frame> Output() {
    std::this_thread::sleep_for(100ms);  // the last mixed buffers reach the file
    platform_.reset();
    std::ifstream in(raw_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Frame> frames(bytes.size() / sizeof(Frame));
    std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(Frame));
    return frames;
  }

  // Frames in which something sounds.
  std::vector<Frame> Sounding() {
    std::vector<Frame> out;
    for (const Frame& f : Output())
      if (f.left != 0 || f.right != 0) out.push_back(f);
    return out;
  }

 private:
  TempDir dir_;
  std::string wav_, raw_;
  std::optional<ScopedEnv> driver_, file_;
  std::unique_ptr<media::SdlPlatform> platform_;
};

TEST_F(EffectCapture, OnePlayGivesTheWholeSoundOnceUntouchedWhenCentred) {
  P().PlayEffect(1, 0);
  WaitForEnd(1);
  const std::vector<Frame> out = Output();
  EXPECT_EQ(LevelRuns(out, &Frame::left), Staircase(1));
  EXPECT_EQ(LevelRuns(out, &Frame::right), Staircase(1));
}

struct PanCase {
  int32_t pan;
  double rightOverLeftDb;  // the right channel's level relative to the left
};

class EffectPan : public EffectCapture, public testing::WithParamInterface<PanCase> {};

TEST_P(EffectPan, TurnsTheOppositeChannelDownByHundredthsOfADecibel) {
  P().PlayEffect(0, GetParam().pan);
  WaitForEnd(0);
  const std::vector<Frame> out = Sounding();
  ASSERT_FALSE(out.empty());
  const double db = 20.0 * std::log10(Rms(out, &Frame::right) / Rms(out, &Frame::left));
  EXPECT_NEAR(db, GetParam().rightOverLeftDb, 1.0);
  // The louder side plays at full level.
  const double fullLevel = kStepLevel * std::sqrt((kSteps + 1) * (2 * kSteps + 1) / 6.0);
  EXPECT_NEAR(std::max(Rms(out, &Frame::left), Rms(out, &Frame::right)), fullLevel, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Pans, EffectPan,
                         testing::Values(PanCase{-3200, -32.0}, PanCase{3200, 32.0}, PanCase{-2000, -20.0},
                                         PanCase{1500, 15.0}, PanCase{0, 0.0}),
                         [](const testing::TestParamInfo<PanCase>& info) {
                           const int32_t pan = info.param.pan;
                           return (pan < 0 ? "left_" : "right_") + std::to_string(pan < 0 ? -pan : pan);
                         });

TEST_F(EffectCapture, TheFullLeftPanSilencesTheRightChannel) {
  P().PlayEffect(2, -10000);
  WaitForEnd(2);
  const std::vector<Frame> out = Output();
  EXPECT_EQ(LevelRuns(out, &Frame::left), Staircase(1));
  EXPECT_TRUE(LevelRuns(out, &Frame::right).empty());
}

TEST_F(EffectCapture, PlayingAgainWhilePlayingNeitherRestartsNorAddsAVoiceButTakesTheNewPan) {
  P().PlayEffect(9, 0);
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(Mix_Playing(9));
  P().PlayEffect(9, -3200);
  EXPECT_TRUE(Mix_Playing(9));
  WaitForEnd(9);
  const std::vector<Frame> out = Sounding();
  EXPECT_EQ(LevelRuns(out, &Frame::left), Staircase(1)) << "one voice, never rewound";
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front().right, out.front().left) << "centred at first";
  EXPECT_NEAR(out.back().right, out.back().left * 6.0 / 255.0, 1.0) << "panned after the second play";
}

TEST_F(EffectCapture, StopKeepsThePositionAndTheNextPlayGoesOnFromThere) {
  P().PlayEffect(6, 0);
  std::this_thread::sleep_for(120ms);
  P().StopEffect(6);
  EXPECT_TRUE(Mix_Paused(6));
  std::this_thread::sleep_for(200ms);
  P().PlayEffect(6, 0);
  EXPECT_FALSE(Mix_Paused(6));
  EXPECT_TRUE(Mix_Playing(6));
  WaitForEnd(6);
  const std::vector<Frame> out = Output();
  EXPECT_EQ(LevelRuns(out, &Frame::left), Staircase(1)) << "resumed, not restarted";
  // Between the first and the last sound lies the silence of the stop.
  size_t first = 0, last = out.size();
  while (first < out.size() && out[first].left == 0) ++first;
  while (last > first && out[last - 1].left == 0) --last;
  size_t silent = 0;
  for (size_t i = first; i < last; ++i) silent += out[i].left == 0;
  EXPECT_GT(silent, static_cast<size_t>(kRate / 10)) << "at least 100 ms of the 200 ms stop";
}

TEST_F(EffectCapture, AStopWhileStoppedChangesNothing) {
  P().StopEffect(6);  // never played: it stays at its start
  P().PlayEffect(6, 0);
  std::this_thread::sleep_for(100ms);
  P().StopEffect(6);
  P().StopEffect(6);
  P().PlayEffect(6, 0);
  WaitForEnd(6);
  EXPECT_EQ(LevelRuns(Output(), &Frame::left), Staircase(1));
}

TEST_F(EffectCapture, PlayAfterTheEndStartsFromTheBeginning) {
  P().PlayEffect(4, 0);
  WaitForEnd(4);
  P().StopEffect(4);  // a stop after the end keeps the start position
  P().PlayEffect(4, 0);
  WaitForEnd(4);
  EXPECT_EQ(LevelRuns(Output(), &Frame::left), Staircase(2));
}

TEST_F(EffectCapture, EachEffectIsItsOwnVoice) {
  P().PlayEffect(3, 0);
  P().PlayEffect(5, 0);
  EXPECT_TRUE(Mix_Playing(3));
  EXPECT_TRUE(Mix_Playing(5));
  WaitForEnd(3);
  WaitForEnd(5);
  const Runs left = LevelRuns(Output(), &Frame::left);
  const auto loudest = std::max_element(left.begin(), left.end());
  ASSERT_NE(loudest, left.end());
  EXPECT_EQ(loudest->first, 2 * kSteps * kStepLevel) << "both voices sound together";
}

}  // namespace

// The real music back end in real time, on SDL's disk sound driver, whose
// file holds exactly what a player would have heard: a short tune loops
// with no more than a little over a second of silence, sounds at once when
// it is started, is over when the file says so, and starts again from its
// top without reading anything, so the game's frames are not held up.
// These tests run alone (RUN_SERIAL): they measure time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "frame/run_game.h"
#include "media/music.h"
#include "media/sdl_platform.h"
#include "test_support.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

constexpr double kRate = 44100;       // the mixer opens the device at this rate, 16-bit stereo
constexpr double kSilenceLimitMs = 1200;  // between the end of one play and the next
constexpr double kStartLimitMs = 100;     // from a play command to the tune heard
constexpr double kTuneMs = 2000;          // LegatoTune(4)

struct Stretch {
  double fromMs, toMs;
};

constexpr size_t kWindow = 441;  // frames: 10 ms
constexpr double kWindowMs = kWindow * 1000.0 / kRate;

// The audible stretches of a captured stream in 10-ms windows: a window is
// audible when its level is above -50 dBFS.
std::vector<Stretch> AudibleStretches(const std::string& raw) {
  const auto* samples = reinterpret_cast<const int16_t*>(raw.data());
  const size_t frames = raw.size() / 4;
  const double threshold = 32768.0 * std::pow(10.0, -50.0 / 20.0);
  std::vector<Stretch> out;
  bool inside = false;
  for (size_t at = 0; at + kWindow <= frames; at += kWindow) {
    double sum = 0;
    for (size_t i = 2 * at; i < 2 * (at + kWindow); ++i) sum += double(samples[i]) * samples[i];
    const bool audible = std::sqrt(sum / (2 * kWindow)) > threshold;
    const double ms = at * 1000.0 / kRate;
    if (audible && !inside) out.push_back({ms, ms});
    if (audible) out.back().toMs = ms + kWindowMs;
    inside = audible;
  }
  return out;
}

class RealMusic : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(tune, std::ios::binary) << testing_support::LegatoTune(4);
    p.emplace();
    p->OpenSound();
  }
  // Where the sound device is in its output, in milliseconds.
  double DeviceMs() const { return p->Music().MixedFrames() * 1000.0 / kRate; }
  std::string Status() {
    std::string answer;
    p->SendMusic("status song mode", &answer);
    return answer;
  }

  TempDir dir;
  const std::string tune = dir.path + "tune.mid";
  const std::string sound = dir.path + "sound.raw";
  ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
  ScopedEnv file_{"SDL_DISKAUDIOFILE", sound};
  std::optional<media::SdlPlatform> p;
};

TEST_F(RealMusic, AShortTuneLoopsWithLittleSilenceAndSoundsAtOnceWhenStarted) {
  // The soundfont loads while the game starts; here it is waited for first.
  ASSERT_EQ(p->SendMusic("open \"" + tune + "\" alias song", nullptr), 0);
  // The main loop's music check, without the drawing: once a second.
  std::vector<double> commandsMs{DeviceMs()};
  media::PlayMusic(*p, true, tune);
  uint32_t tick = SDL_GetTicks();
  for (const uint32_t start = tick; SDL_GetTicks() - start < 8500;) {
    SDL_Delay(frame::kFramePace);
    if (SDL_GetTicks() - tick > frame::kMusicCheckInterval) {
      commandsMs.push_back(DeviceMs());
      media::KeepMusicLooping(*p, true);
      tick = SDL_GetTicks();
    }
  }
  p.reset();  // closes the device: the file is complete

  const std::vector<Stretch> plays = AudibleStretches(testing_support::ReadBytes(sound));
  ASSERT_GE(plays.size(), 3u) << "the tune did not start again twice in 8.5 s";
  for (size_t i = 0; i < plays.size(); ++i) {
    if (i + 1 < plays.size()) {
      EXPECT_GE(plays[i].toMs - plays[i].fromMs, kTuneMs - 100) << "play " << i << " was cut short";
    }
    if (i > 0) {
      EXPECT_LE(plays[i].fromMs - plays[i - 1].toMs, kSilenceLimitMs) << "silence before play " << i;
    }
    // The command that started this play: the last one before it was heard
    // (the device position is read at the end of the buffer being mixed, so
    // it may lie up to one window past the sound it started).
    double commandMs = commandsMs.front();
    for (double c : commandsMs)
      if (c <= plays[i].fromMs + kWindowMs) commandMs = c;
    EXPECT_LE(plays[i].fromMs - commandMs, kStartLimitMs) << "play " << i << " was late";
  }
}

TEST_F(RealMusic, ASongIsOverWhenItHasPlayedAsLongAsItsFileSays) {
  media::PlayMusic(*p, true, tune);
  const double startMs = DeviceMs();
  ASSERT_EQ(Status(), "playing");
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(6);
  while (Status() == "playing" && std::chrono::steady_clock::now() < giveUp) SDL_Delay(5);
  // Played for the tune's length, give or take a device buffer (23 ms) and
  // the polling; the synthesiser's fading tail is not waited for.
  EXPECT_NEAR(DeviceMs() - startMs, kTuneMs, 150);
}

TEST_F(RealMusic, StartingAgainFromTheTopReadsNothingAndHoldsNoFrameUp) {
  ASSERT_EQ(p->SendMusic("open \"" + tune + "\" alias song", nullptr), 0);
  ASSERT_EQ(p->SendMusic("play song", nullptr), 0);
  std::remove(tune.c_str());  // what plays again must already be in memory
  std::vector<double> restartMs;
  for (int i = 0; i < 20; ++i) {
    SDL_Delay(30);
    const auto t0 = std::chrono::steady_clock::now();
    media::ReplayMusic(*p);
    restartMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    EXPECT_EQ(Status(), "playing");
  }
  EXPECT_EQ(p->Music().SoundfontLoads(), 1);
  // A restart costs next to nothing; even the slowest, which may have waited
  // for the sound device's thread to finish a block, fits in a frame.
  std::sort(restartMs.begin(), restartMs.end());
  EXPECT_LT(restartMs[restartMs.size() / 2], 2.0);
  EXPECT_LT(restartMs.back(), double(frame::kFramePace));
}

}  // namespace

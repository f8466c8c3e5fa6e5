// The real music back end in real time, on SDL's disk sound driver, whose
// file holds exactly what a player would have heard, playing a short tune
// rendered as the build renders the game's: it loops with no more than a
// little over a second of silence, sounds at once when it is started, is
// over when its MIDI file says so, is silent after an open or a seek until
// played, goes on from where a stop left it, and starts again from its top
// without opening anything, so the game's frames are not held up.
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
#include "render_tune.h"
#include "test_support.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

constexpr double kRate = 44100;       // the mixer opens the device at this rate, 16-bit stereo
constexpr double kSilenceLimitMs = 1200;  // between the end of one play and the next
constexpr double kStartLimitMs = 100;     // from a play command to the tune heard
constexpr double kTuneMs = 2000;          // LegatoTune(4)

constexpr size_t kWindow = 441;  // frames: 10 ms
constexpr double kWindowMs = kWindow * 1000.0 / kRate;

// A captured stream in 10-ms windows: whether each is audible, that is
// above -50 dBFS.
std::vector<bool> AudibleWindows(const std::string& raw) {
  const auto* samples = reinterpret_cast<const int16_t*>(raw.data());
  const size_t frames = raw.size() / 4;
  const double threshold = 32768.0 * std::pow(10.0, -50.0 / 20.0);
  std::vector<bool> out;
  for (size_t at = 0; at + kWindow <= frames; at += kWindow) {
    double sum = 0;
    for (size_t i = 2 * at; i < 2 * (at + kWindow); ++i) sum += double(samples[i]) * samples[i];
    out.push_back(std::sqrt(sum / (2 * kWindow)) > threshold);
  }
  return out;
}

// The longest run of silence between two device positions, in ms.
double LongestSilenceMs(const std::vector<bool>& audible, double fromMs, double toMs) {
  double longest = 0, run = 0;
  for (size_t w = size_t(std::max(0.0, fromMs / kWindowMs)); w < audible.size() && w * kWindowMs < toMs; ++w) {
    run = audible[w] ? 0 : run + kWindowMs;
    longest = std::max(longest, run);
  }
  return longest;
}

// The first audible position at or after `fromMs`, or a negative number.
double FirstSoundMs(const std::vector<bool>& audible, double fromMs) {
  for (size_t w = size_t(std::max(0.0, fromMs / kWindowMs)); w < audible.size(); ++w)
    if (audible[w]) return w * kWindowMs;
  return -1;
}

class RealMusic : public testing::Test {
 protected:
  void SetUp() override {
    const std::string midi = testing_support::LegatoTune(4);
    std::ofstream(tune, std::ios::binary) << midi;
    ASSERT_TRUE(assets::WriteRenderedTune(midi, rendered));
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

  // Where the tune plays until a command or its length, as the sound
  // device counts: from now, the device's time until the status is no
  // longer "playing" (at most `limitMs`).
  double PlaysForMs(double limitMs) {
    const double fromMs = DeviceMs();
    while (Status() == "playing" && DeviceMs() - fromMs < limitMs) SDL_Delay(5);
    return DeviceMs() - fromMs;
  }
  void WaitDeviceMs(double ms) {
    for (const double untilMs = DeviceMs() + ms; DeviceMs() < untilMs;) SDL_Delay(5);
  }

  TempDir dir;
  const std::string tune = dir.path + "tune.mid";
  const std::string rendered = dir.path + "tune.ogg";
  const std::string sound = dir.path + "sound.raw";
  ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
  ScopedEnv file_{"SDL_DISKAUDIOFILE", sound};
  std::optional<media::SdlPlatform> p;
};

TEST_F(RealMusic, AShortTuneLoopsWithLittleSilenceAndSoundsAtOnceWhenStarted) {
  ASSERT_EQ(p->SendMusic("open \"" + tune + "\" alias song", nullptr), 0);
  const double startMs = DeviceMs();
  ASSERT_EQ(p->SendMusic("play song", nullptr), 0);
  // The main loop's music check, without the drawing: once a second. The
  // status is asked once more beforehand, to know which checks restart.
  std::vector<double> restartsMs;
  uint32_t tick = SDL_GetTicks();
  for (const uint32_t begin = tick; SDL_GetTicks() - begin < 10000;) {
    SDL_Delay(frame::kFramePace);
    if (SDL_GetTicks() - tick > frame::kMusicCheckInterval) {
      const bool ended = Status() != "playing";
      const double atMs = DeviceMs();
      media::KeepMusicLooping(*p);
      if (ended) restartsMs.push_back(atMs);
      tick = SDL_GetTicks();
    }
  }
  p.reset();  // closes the device: the file is complete

  const std::vector<bool> audible = AudibleWindows(testing_support::ReadBytes(sound));
  const double firstSoundMs = FirstSoundMs(audible, startMs);
  ASSERT_GE(firstSoundMs, 0) << "the tune was never heard";
  // The device position is read at the end of the block being mixed, so
  // the sound may begin up to a window before it.
  EXPECT_LE(firstSoundMs - startMs, kStartLimitMs) << "the tune was late";
  ASSERT_GE(restartsMs.size(), 2u) << "the tune did not start again twice in 10 s";
  double playStartMs = startMs;
  for (const double restartMs : restartsMs) {
    // Over once it has played its length, at the first check after that.
    EXPECT_GE(restartMs - playStartMs, kTuneMs - 50) << "restarted before its end";
    EXPECT_LE(LongestSilenceMs(audible, playStartMs, restartMs + kStartLimitMs), kSilenceLimitMs)
        << "silence before the restart at " << restartMs << " ms";
    EXPECT_GE(FirstSoundMs(audible, restartMs), 0);
    EXPECT_LE(FirstSoundMs(audible, restartMs) - restartMs, kStartLimitMs) << "the restart was late";
    playStartMs = restartMs;
  }
}

TEST_F(RealMusic, ASongIsOverWhenItHasPlayedAsLongAsItsFileSays) {
  media::PlayMusic(*p, tune);
  const double startMs = DeviceMs();
  ASSERT_EQ(Status(), "playing");
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(6);
  while (Status() == "playing" && std::chrono::steady_clock::now() < giveUp) SDL_Delay(5);
  // Played for the tune's length, give or take a device buffer (23 ms) and
  // the polling; the rendered release tail is not waited for.
  EXPECT_NEAR(DeviceMs() - startMs, kTuneMs, 150);
}

TEST_F(RealMusic, AStopKeepsTheSongsPlaceAndPlayGoesOnFromThere) {
  media::PlayMusic(*p, tune);
  WaitDeviceMs(1200);
  media::StopMusic(*p);
  WaitDeviceMs(800);
  EXPECT_EQ(Status(), "stopped");
  ASSERT_EQ(p->SendMusic("play song", nullptr), 0);
  // What was left of its 2 s: not all of it (from the top), nor nothing
  // (the stop did not hold it).
  EXPECT_NEAR(PlaysForMs(4000), kTuneMs - 1200, 150);
}

TEST_F(RealMusic, NothingSoundsAfterAnOpenOrASeekUntilPlayed) {
  ASSERT_EQ(p->SendMusic("open \"" + tune + "\" alias song", nullptr), 0);
  const double openedMs = DeviceMs();
  WaitDeviceMs(500);
  ASSERT_EQ(p->SendMusic("play song", nullptr), 0);
  const double playedMs = DeviceMs();
  WaitDeviceMs(1000);
  ASSERT_EQ(p->SendMusic("seek song to 0", nullptr), 0);
  const double seekMs = DeviceMs();
  EXPECT_EQ(Status(), "stopped");
  WaitDeviceMs(500);
  ASSERT_EQ(p->SendMusic("play song", nullptr), 0);
  const double replayedMs = DeviceMs();
  EXPECT_NEAR(PlaysForMs(4000), kTuneMs, 150) << "the seek went back to the top";
  p.reset();  // closes the device: the file is complete

  const std::vector<bool> audible = AudibleWindows(testing_support::ReadBytes(sound));
  EXPECT_LE(FirstSoundMs(audible, openedMs), playedMs + kStartLimitMs) << "the tune was late";
  EXPECT_GE(FirstSoundMs(audible, openedMs), playedMs - kWindowMs) << "the open played";
  // A device buffer (23 ms) may still be on its way after the seek.
  EXPECT_GE(FirstSoundMs(audible, seekMs + 50), replayedMs - kWindowMs) << "the seek played";
}

TEST_F(RealMusic, StartingAgainFromTheTopOpensNothingAndHoldsNoFrameUp) {
  ASSERT_EQ(p->SendMusic("open \"" + tune + "\" alias song", nullptr), 0);
  ASSERT_EQ(p->SendMusic("play song", nullptr), 0);
  // What plays again is the file opened: neither is looked for again.
  std::remove(tune.c_str());
  std::remove(rendered.c_str());
  std::vector<double> restartMs;
  for (int i = 0; i < 20; ++i) {
    SDL_Delay(30);
    const auto t0 = std::chrono::steady_clock::now();
    media::ReplayMusic(*p);
    restartMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    EXPECT_EQ(Status(), "playing");
  }
  // A restart costs next to nothing; even the slowest, which may have waited
  // for the sound device's thread to finish a block, fits in a frame.
  std::sort(restartMs.begin(), restartMs.end());
  EXPECT_LT(restartMs[restartMs.size() / 2], 2.0);
  EXPECT_LT(restartMs.back(), double(frame::kFramePace));
}

}  // namespace

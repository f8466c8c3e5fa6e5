// The sound at start-up on the real back end: each failure names its cause,
// a missing device points to --no-sound, and without sound the game needs
// no device at all.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

#include "game/effects.h"
#include "game/paths.h"
#include "media/data_files.h"
#include "media/sdl_platform.h"
#include "test_support.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

// The game's own ten effects, as start-up loads them.
std::array<std::string, game::kEffectCount> GameEffects() {
  std::array<std::string, game::kEffectCount> files;
  for (int i = 0; i < game::kEffectCount; ++i)
    files[i] = game::DataFile(testing_support::BuildDir() + "/", media::kEffectFiles[i]);
  return files;
}

// The message of the start-up error `run` raises; empty when it raises none.
template <typename Run>
std::string StartUpError(Run&& run) {
  try {
    run();
  } catch (const media::PlatformError& e) {
    return e.what();
  }
  return {};
}

class SoundStartUp : public testing::Test {
 protected:
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  TempDir dir_;
};

TEST_F(SoundStartUp, AMissingOrDamagedEffectFileIsAnErrorNamingIt) {
  std::ofstream(dir_.path + "broken.wav") << "RIFF....WAVEnot really";
  for (const std::string& bad : {dir_.path + "data/buzz03.wav", dir_.path + "broken.wav"}) {
    SCOPED_TRACE(bad);
    media::SdlPlatform p;
    p.OpenSound();
    std::array<std::string, game::kEffectCount> files = GameEffects();
    files[2] = bad;
    const std::string error = StartUpError([&] { p.LoadEffects(files); });
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

TEST_F(SoundStartUp, NoSoundDeviceIsAnErrorThatPointsToNoSound) {
  const ScopedEnv missing("SDL_AUDIODRIVER", "no-such-driver");
  media::SdlPlatform p;
  const std::string error = StartUpError([&] { p.OpenSound(); });
  EXPECT_TRUE(error.starts_with("no sound device")) << error;
  EXPECT_NE(error.find("--no-sound"), std::string::npos) << error;
}

// Without sound no device is opened, so none is needed; the effects are
// still looked for, and nothing that plays fails or sounds.
TEST_F(SoundStartUp, WithoutSoundNoDeviceIsNeededAndNothingPlays) {
  const ScopedEnv missing("SDL_AUDIODRIVER", "no-such-driver");
  media::SdlPlatform p({}, {}, media::Sound::Off);
  EXPECT_EQ(StartUpError([&] { p.OpenSound(); }), "");
  EXPECT_EQ(StartUpError([&] { p.LoadEffects(GameEffects()); }), "");
  p.PlayEffect(game::kChime, 0);
  p.StopEffect(game::kChime);
  const std::string tune = game::DataFile(testing_support::BuildDir() + "/", media::kGameTuneFile);
  EXPECT_NE(p.SendMusic("open \"" + tune + "\" alias song", nullptr), 0);
  std::string answer;
  EXPECT_NE(p.SendMusic("status song mode", &answer), 0);
  EXPECT_EQ(answer, "");

  std::array<std::string, game::kEffectCount> files = GameEffects();
  files[4] = dir_.path + "data/ending1.wav";
  const std::string error = StartUpError([&] { p.LoadEffects(files); });
  EXPECT_NE(error.find(files[4]), std::string::npos) << "a missing file is missed all the same: " << error;
}

}  // namespace

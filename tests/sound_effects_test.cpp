// The sound at start-up on the real back end: each failure names its cause.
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

TEST_F(SoundStartUp, NoSoundDeviceIsAnError) {
  const ScopedEnv missing("SDL_AUDIODRIVER", "no-such-driver");
  media::SdlPlatform p;
  const std::string error = StartUpError([&] { p.OpenSound(); });
  EXPECT_TRUE(error.starts_with("no sound device")) << error;
}

}  // namespace

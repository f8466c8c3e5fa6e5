// The tunes rendered at build time: a MIDI file rendered with the soundfont
// sounds from its first moment, lasts its own length and then the release
// of its last notes until they have died away; the Ogg Vorbis file made of
// it plays in SDL_mixer as long as the samples given; what cannot be
// rendered says why.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "media/sdl_platform.h"
#include "render_tune.h"
#include "test_support.h"

namespace {

using testing_support::ScopedEnv;

constexpr double kRate = assets::kTuneRate;
constexpr double kTuneSeconds = 2.0;  // LegatoTune(4)

// The loudest sample between two times, in interleaved stereo.
float Peak(const std::vector<float>& stereo, double fromSeconds, double toSeconds) {
  const auto from = std::min(stereo.size(), 2 * static_cast<size_t>(fromSeconds * kRate));
  const auto to = std::min(stereo.size(), 2 * static_cast<size_t>(toSeconds * kRate));
  float peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(stereo[i]));
  return peak;
}

constexpr float kHeard = 0.003f;  // -50 dBFS, as the measurements count sound as heard

TEST(RenderTune, SoundsAtOnceLastsItsLengthAndRingsOutUntilQuiet) {
  std::string error;
  const std::vector<float> stereo =
      assets::RenderTune(testing_support::LegatoTune(4), assets::TuneSoundfont(), error);
  ASSERT_EQ(error, "");
  const double seconds = stereo.size() / 2 / kRate;
  EXPECT_GE(seconds, kTuneSeconds) << "shorter than the MIDI file says";
  EXPECT_LE(seconds, kTuneSeconds + assets::kLongestTailSeconds);
  EXPECT_GT(Peak(stereo, 0, 0.05), kHeard) << "the first note is late";
  EXPECT_GT(Peak(stereo, 1.9, 2.0), kHeard) << "the last note is missing";
  EXPECT_GT(Peak(stereo, kTuneSeconds, kTuneSeconds + 0.05), kHeard) << "the release of the last note is cut";
  EXPECT_LT(Peak(stereo, seconds - 0.1, seconds), kHeard / 10) << "cut before it died away";
}

TEST(RenderTune, TheSameTuneRendersAndEncodesToTheSameBytes) {
  std::string error;
  const std::vector<float> first = assets::RenderTune(testing_support::LegatoTune(2), assets::TuneSoundfont(), error);
  const std::vector<float> second = assets::RenderTune(testing_support::LegatoTune(2), assets::TuneSoundfont(), error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(first, second);
  EXPECT_EQ(assets::EncodeOggVorbis(first, assets::kTuneQuality, "t", error),
            assets::EncodeOggVorbis(second, assets::kTuneQuality, "t", error));
}

struct RenderFailure {
  const char* what;
  std::string midi;
  std::string soundfont;
  const char* said;  // a part of the error
};

class RenderTuneFails : public testing::TestWithParam<RenderFailure> {};

TEST_P(RenderTuneFails, WithAReason) {
  std::string error;
  EXPECT_TRUE(assets::RenderTune(GetParam().midi, GetParam().soundfont, error).empty());
  EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RenderTuneFails,
    testing::Values(
        RenderFailure{"NotAMidiFile", "RIFF....WAVEfmt ", assets::TuneSoundfont(), "not a Standard MIDI File"},
        RenderFailure{"ACutMidiFile", testing_support::LegatoTune(4).substr(0, 30), assets::TuneSoundfont(),
                      "not a Standard MIDI File"},
        RenderFailure{"NoSoundfont", testing_support::LegatoTune(4), "/nonexistent/none.sf2",
                      "timgm6mb-soundfont"},
        RenderFailure{"ASoundfontThatIsNot", testing_support::LegatoTune(4), testing_support::SourceDir() + "/LICENSE",
                      "cannot load the soundfont"}),
    [](const testing::TestParamInfo<RenderFailure>& info) { return std::string(info.param.what); });

// SDL_mixer, on the dummy sound device, reads back what was encoded.
TEST(EncodeOggVorbis, PlaysInTheMixerAsLongAsTheSamplesGiven) {
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  media::SdlPlatform p;
  p.OpenSound();
  std::vector<float> stereo(2 * static_cast<size_t>(1.5 * kRate));
  for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = 0.5f * std::sin(2 * M_PI * 440 * (i / 2) / kRate);
  std::string error;
  const assets::Bytes ogg = assets::EncodeOggVorbis(stereo, assets::kTuneQuality, "sine", error);
  ASSERT_EQ(error, "");
  Mix_Music* music = Mix_LoadMUSType_RW(SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size())), MUS_OGG, 1);
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_NEAR(Mix_MusicDuration(music), 1.5, 0.001);
  EXPECT_STREQ(Mix_GetMusicTitleTag(music), "sine");
  Mix_FreeMusic(music);
}

}  // namespace

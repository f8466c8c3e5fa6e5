// The window's size on a desktop, the picture's place in a window, and the
// pointer's way between window pixels and game pixels.
#include <gtest/gtest.h>

#include "media/window_fit.h"

namespace {

using media::Area;

// One desktop: its width and height, the factor asked for (0 when none is asked), and the whole
// factor WindowScale must return.
struct ScaleCase {
  int width, height, wanted, scale;
};

class WindowScaleCases : public testing::TestWithParam<ScaleCase> {};

// The cases show a 640 by 480 picture at factor 1: 1280x960 takes 2 but 1279x960 only 1, and
// 3840x2120 stops at 4 because 5 would need 2400 rows.
TEST_P(WindowScaleCases, TakeTheLargestWholeFactorThatFits) {
  const ScaleCase& c = GetParam();
  EXPECT_EQ(media::WindowScale(c.width, c.height, c.wanted), c.scale);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowScaleCases,
                         testing::Values(ScaleCase{1024, 768, 0, 1}, ScaleCase{1920, 1040, 0, 2},
                                         ScaleCase{1280, 960, 0, 2}, ScaleCase{1279, 960, 0, 1},
                                         ScaleCase{2560, 1400, 0, 2}, ScaleCase{3840, 2120, 0, 4},
                                         // Smaller than the picture: still the picture's size.
                                         ScaleCase{800, 400, 0, 1}, ScaleCase{0, 0, 0, 1},
                                         // A wanted factor is honoured when it fits, else cut.
                                         ScaleCase{1920, 1040, 1, 1}, ScaleCase{1920, 1040, 2, 2},
                                         ScaleCase{1920, 1040, 3, 2}));

struct BoxCase {
  int width, height;
  Area picture;
};

class LetterboxCases : public testing::TestWithParam<BoxCase> {};

// The picture keeps 4:3 at the largest size that fits. For 1920x1080 the height decides: 1080·4/3
// = 1440 wide, so (1920−1440)/2 = 240 on each side. For 1366x768 the 342 spare pixels split into
// 171. For 640x800 the width decides: 480 high, centred at 160.
TEST_P(LetterboxCases, CentreTheLargestFourByThreePicture) {
  EXPECT_EQ(media::Letterbox(GetParam().width, GetParam().height), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxCases,
                         testing::Values(BoxCase{640, 480, {0, 0, 640, 480}}, BoxCase{1024, 768, {0, 0, 1024, 768}},
                                         BoxCase{1920, 1080, {240, 0, 1440, 1080}},
                                         BoxCase{960, 480, {160, 0, 640, 480}}, BoxCase{640, 800, {0, 160, 640, 480}},
                                         BoxCase{1366, 768, {171, 0, 1024, 768}}));

TEST(PointerMapping, BarsAreOffThePictureAndItsEdgesOnIt) {
  const Area picture = media::Letterbox(1920, 1080);  // 240 px bars left and right
  // 1440 window pixels carry 640 game pixels, 2.25 each, so x = 960 gives (960−240)/2.25 = 320,
  // and x = 100 falls left of zero.
  EXPECT_DOUBLE_EQ(media::GameX(240, picture), 0.0);
  EXPECT_DOUBLE_EQ(media::GameX(1680, picture), 640.0);
  EXPECT_DOUBLE_EQ(media::GameX(960, picture), 320.0);
  EXPECT_LT(media::GameX(100, picture), 0.0);
  // OverPicture takes game coordinates and treats the right and bottom edges as outside: window
  // 1679 is on the picture, but 1680 (game 640.0) is not.
  EXPECT_TRUE(media::OverPicture(media::GameX(240, picture), media::GameY(0, picture)));
  EXPECT_TRUE(media::OverPicture(media::GameX(1679, picture), media::GameY(1079, picture)));
  EXPECT_FALSE(media::OverPicture(media::GameX(239, picture), media::GameY(500, picture)));
  EXPECT_FALSE(media::OverPicture(media::GameX(1680, picture), media::GameY(500, picture)));
}

// Going to the window and back, then truncating, must land on the same pixel. So WindowX and
// WindowY must never give a point that maps just below it; 1366x768, at 1.6 window pixels per game
// pixel, tests this on a scale that is not whole.
TEST(PointerMapping, EveryGamePixelSurvivesTheWayToTheWindowAndBack) {
  for (const Area& picture : {media::Letterbox(640, 480), media::Letterbox(1024, 768), media::Letterbox(1920, 1080),
                              media::Letterbox(1366, 768), media::Letterbox(2560, 1440)}) {
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(static_cast<int>(media::GameX(media::WindowX(x, picture), picture)), x) << picture.w;
    for (int y = 0; y < 480; ++y)
      ASSERT_EQ(static_cast<int>(media::GameY(media::WindowY(y, picture), picture)), y) << picture.h;
  }
}

}  // namespace

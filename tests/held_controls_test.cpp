// The cannon driven without a mouse: held arrow keys and the D-pad speed up
// from a step fine enough to aim at one block, the stick's deflection sets
// the speed past its dead zone, and a held Up or Down acts once a press.
#include <gtest/gtest.h>

#include <vector>

#include "input/dispatch.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using media::InputKind;
using testing_support::HeadlessGame;
using namespace testing_support::screens;

// Forwards one synthetic event through the real input dispatcher with the test's play state and
// platform; `x` carries the stick position for PadAxis events and stays 0 for keys and buttons.
void Send(HeadlessGame& h, InputKind kind, int code, double x = 0.0) {
  input::DispatchEvent(h.play, h.p, {kind, code, x});
}

// The cannon's steps over `frames` frames.
std::vector<int> Steps(HeadlessGame& h, int frames) {
  // Each entry is Cannon.X after a frame minus Cannon.X before it, so the sign gives the direction
  // and a 0 means the cannon stood still or was held at an edge.
  std::vector<int> steps;
  for (int i = 0; i < frames; ++i) {
    const int x = h.g.Cannon.X;
    h.Frames(1);
    steps.push_back(h.g.Cannon.X - x);
  }
  return steps;
}

// In play, the cannon at `x`.
void PlayingAt(HeadlessGame& h, int x) {
  PlayNoWord(h);
  // The cast narrows to int16_t; the positions these tests use (0, 295, 300) fit in that range.
  h.g.Cannon.X = static_cast<int16_t>(x);
}

struct Direction {
  const char* name;
  InputKind down, up;
  int code;
  int sign;
};

// Key and D-pad cases share one table so the same expected steps check both devices; `sign` flips
// those steps for the leftward entries.
const Direction kDirections[] = {
    {"Right", InputKind::KeyDown, InputKind::KeyUp, media::kKeyRight, 1},
    {"Left", InputKind::KeyDown, InputKind::KeyUp, media::kKeyLeft, -1},
    {"D-pad right", InputKind::PadDown, InputKind::PadUp, media::kPadRight, 1},
    {"D-pad left", InputKind::PadDown, InputKind::PadUp, media::kPadLeft, -1},
};

TEST(HeldControls, AKeyOrTheDPadStartsSlowAndReachesFullSpeedInAThirdOfASecond) {
  for (const Direction& d : kDirections) {
    SCOPED_TRACE(d.name);
    HeadlessGame h;
    PlayingAt(h, 295);
    Send(h, d.down, d.code);
    // The step grows by one every second frame, from 2 up to 12. The first 20 steps add up to 2 ×
    // (2 + 3 + … + 11) = 130 pixels, the figure used in the full-width test.
    std::vector<int> expected = {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12};
    for (int& step : expected) step *= d.sign;
    EXPECT_EQ(Steps(h, 22), expected);
    Send(h, d.up, d.code);
    // Letting go stops the cannon on the very next frame, with no coasting.
    EXPECT_EQ(Steps(h, 2), (std::vector<int>{0, 0}));
  }
}

TEST(HeldControls, TheWholeWidthTakesAboutASecondAndTheCannonStopsAtItsEdges) {
  HeadlessGame h;
  PlayingAt(h, 0);
  Send(h, InputKind::KeyDown, media::kKeyRight);
  int frames = 0;
  // The 200-frame cap keeps the loop finite if the cannon never reaches the edge. The first 20
  // frames cover 130 pixels, leaving 460, and 460 / 12 rounds up to 39 more frames, so 20 + 39 =
  // 59.
  while (h.g.Cannon.X < 590 && frames < 200) {
    h.Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 59);  // 130 pixels speeding up in 20 frames, then 12 a frame
  // The extra frames show that the cannon stays clamped at 590 instead of running past it.
  h.Frames(5);
  EXPECT_EQ(h.g.Cannon.X, 590);
  Send(h, InputKind::KeyUp, media::kKeyRight);
  Send(h, InputKind::KeyDown, media::kKeyLeft);
  h.Frames(80);
  EXPECT_EQ(h.g.Cannon.X, 0);
}

TEST(HeldControls, ATurnStartsSlowAgainAndBothWaysAtOnceStandStill) {
  HeadlessGame h;
  PlayingAt(h, 300);
  Send(h, InputKind::KeyDown, media::kKeyRight);
  Steps(h, 20);
  // After 20 frames the rightward speed is at its full 12. Holding the opposite D-pad direction as
  // well cancels the two out.
  Send(h, InputKind::PadDown, media::kPadLeft);
  EXPECT_EQ(Steps(h, 2), (std::vector<int>{0, 0}));
  Send(h, InputKind::KeyUp, media::kKeyRight);
  // Once the right key is released, the leftward hold starts again from the slow step of 2, not
  // from the full speed the right key had reached.
  EXPECT_EQ(Steps(h, 2), (std::vector<int>{-2, -2}));
}

struct StickCase {
  double position;
  int step;
};

TEST(HeldControls, TheSticksDeflectionSetsTheSpeedPastItsDeadZone) {
  // Positions from −8000 to 7999 lie in the dead zone and give 0, while ±8001 gives ±1. Full
  // deflection gives ±12, and anything past full, such as −40000 or 1e9, is clamped to ±12.
  const StickCase cases[] = {{0, 0},       {7999, 0},   {-8000, 0},    {8001, 1},     {-8001, -1}, {20384, 6},
                             {-20384, -6}, {32767, 12}, {-32768, -12}, {-40000, -12}, {1e9, 12}};
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.position);
    HeadlessGame h;
    PlayingAt(h, 300);
    Send(h, InputKind::PadAxis, media::kPadLeftX, c.position);
    EXPECT_EQ(Steps(h, 3), (std::vector<int>{c.step, c.step, c.step})) << "no speeding up";
  }
}

TEST(HeldControls, TheDPadOutranksTheStickAndTheOtherAxisMovesNothing) {
  HeadlessGame h;
  PlayingAt(h, 300);
  // A vertical stick axis alone must leave the cannon where it is.
  Send(h, InputKind::PadAxis, media::kPadLeftY, 32767);
  EXPECT_EQ(Steps(h, 1), std::vector<int>{0});
  Send(h, InputKind::PadAxis, media::kPadLeftX, -32768);
  // With the stick at full left, a held D-pad right wins and moves at its own slow first step of
  // 2.
  Send(h, InputKind::PadDown, media::kPadRight);
  EXPECT_EQ(Steps(h, 1), std::vector<int>{2});
  Send(h, InputKind::PadUp, media::kPadRight);
  // When the D-pad is released, the stick's full −12 step applies again on the next frame.
  EXPECT_EQ(Steps(h, 1), std::vector<int>{-12});
}

struct StillCase {
  const char* name;
  std::function<void(HeadlessGame&)> setup;
  bool moves;
};

TEST(HeldControls, TheCannonMovesWhereTheMouseWouldMoveIt) {
  const StillCase cases[] = {
      {"title", Title, false},
      {"paused", PlayPaused, true},
      {"save question", SaveQuestion, true},
      {"dying", Dying, false},
      {"game over", GameOver, false},
      {"review", Review, false},
  };
  for (const StillCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame h;
    c.setup(h);
    // The position is set after `setup`, so every screen starts from the same x whatever the setup
    // left there.
    h.g.Cannon.X = 300;
    Send(h, InputKind::KeyDown, media::kKeyRight);
    h.Frames(3);
    EXPECT_EQ(h.g.Cannon.X != 300, c.moves);
    // Held.frames counts frames of speed-up. On the paused and save-question screens it reaches 3
    // along with the movement; on the others it stays 0.
    EXPECT_EQ(h.g.Held.frames, c.moves ? 3 : 0) << "the speed-up counts only while the cannon moves";
  }
}

TEST(HeldControls, LosingTheFocusLetsGoOfEverything) {
  HeadlessGame h;
  PlayingAt(h, 300);
  Send(h, InputKind::KeyDown, media::kKeyLeft);
  Send(h, InputKind::PadDown, media::kPadLeft);
  Send(h, InputKind::PadAxis, media::kPadLeftX, -30000);
  Send(h, InputKind::FocusLost, 0);
  // Losing focus empties every held control, so it compares equal to a default HeldControls, and
  // it also pauses the game.
  EXPECT_EQ(h.g.Held, game::HeldControls{});
  EXPECT_EQ(h.g.Paused, kSet);
  // Space unpauses the game, as OtherKeysRepeatAsBefore shows. The cannon still stays put, because
  // nothing is held any more.
  Send(h, InputKind::KeyDown, media::kKeySpace);
  EXPECT_EQ(Steps(h, 2), (std::vector<int>{0, 0}));
}

int BulletsInFlight(const game::Game& g) {
  int n = 0;
  // The comparison adds 1 for each active bullet and 0 for each inactive one.
  for (const game::Actor& b : g.Bullets) n += b.Active == kSet;
  return n;
}

TEST(HeldControls, AHeldUpShootsOnceAndAHeldDownThrowsAwayOnce) {
  HeadlessGame h;
  PlayNoWord(h);
  Send(h, InputKind::KeyDown, media::kKeyUp);
  // Key repeats of a held Up must not fire again.
  for (int i = 0; i < 5; ++i) Send(h, InputKind::KeyRepeat, media::kKeyUp);
  EXPECT_EQ(BulletsInFlight(h.g), 1);
  Send(h, InputKind::KeyUp, media::kKeyUp);
  Send(h, InputKind::KeyDown, media::kKeyUp);
  EXPECT_EQ(BulletsInFlight(h.g), 2) << "each press shoots";

  // Ten letters used up: a first Down would skip the round, a repeat must not skip the next.
  for (int i = 0; i < 3; ++i) h.g.Letters[i].Active = kClear;
  // A skipped round shows up as DrawCount rising by 3.
  const int16_t draws = h.g.DrawCount;
  Send(h, InputKind::KeyDown, media::kKeyDown);
  ASSERT_EQ(h.g.DrawCount, draws + 3) << "the round was skipped";
  // The letters are cleared again so that a second skip would be possible; the repeat must still
  // leave DrawCount unchanged.
  for (int i = 0; i < 3; ++i) h.g.Letters[i].Active = kClear;
  Send(h, InputKind::KeyRepeat, media::kKeyDown);
  EXPECT_EQ(h.g.DrawCount, draws + 3);
}

// A page scrolls on a repeat (page_test.cpp).
TEST(HeldControls, OtherKeysRepeatAsBefore) {
  HeadlessGame h;
  PlayNoWord(h);
  // Unlike Up and Down, Space acts on every repeat, toggling the pause each time.
  Send(h, InputKind::KeyRepeat, media::kKeySpace);
  EXPECT_EQ(h.g.Paused, kSet);
  Send(h, InputKind::KeyRepeat, media::kKeySpace);
  EXPECT_EQ(h.g.Paused, kClear);
}

}  // namespace

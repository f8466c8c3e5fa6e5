// The paced main loop and the order of a frame, on the headless back end
// with its virtual clock: frame pacing, where window events are handled,
// how a quitting handler stops everything, the once-a-second music check,
// and what a frame draws and updates on each screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/dispatch.h"
#include "media/program_end.h"
#include "test_support.h"

namespace {

using media::InputEvent;
using media::InputKind;
using media::Sprite;
using testing_support::HeadlessGame;

// The third field is a position, used by mouse events and zero for keys. Z toggles the music, and
// the tests read where it was handled from the music record.
constexpr InputEvent kZ{InputKind::KeyDown, media::kKeyZ, 0.0};
constexpr InputEvent kEsc{InputKind::KeyDown, media::kKeyEsc, 0.0};
// This is the music back end's record of a status query, which the tests count as one music check.
constexpr const char* kStatus = "status song mode";

// One loop pass: the wait, the frame, the flip, then the events pending after it.
void Pass(HeadlessGame& h) { frame::LoopPass(h.play, h.p, h.loop); }

// Frame starts of `passes` loop passes, with `workMs` spent inside each frame.
std::vector<uint32_t> FrameStarts(HeadlessGame& h, int passes, uint32_t workMs) {
  std::vector<uint32_t> starts;
  for (int i = 0; i < passes; ++i) {
    Pass(h);
    // The frame start is read right after the pass, before the clock moves on by the frame's work
    // time.
    starts.push_back(h.loop.FrameStart);
    h.p.clock += workMs;
  }
  return starts;
}

bool HasSprite(const HeadlessGame& h, Sprite sprite) {
  const auto copies = h.Copies();
  return std::any_of(copies.begin(), copies.end(), [&](const media::CopyOp& c) { return c.sprite == sprite; });
}

struct PaceCase {
  uint32_t workMs;  // time a frame takes
  uint32_t gapMs;   // from one frame's start to the next
};

class FramePace : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePace, FramesStartSixteenMillisecondsApartOrAtOnceWhenLate) {
  HeadlessGame h;
  h.Start();
  const std::vector<uint32_t> starts = FrameStarts(h, 12, GetParam().workMs);
  // Work up to 16 ms leaves a 16 ms gap. Longer work starts the next frame at once, so the gap
  // equals the work: 17 ms work gives 17, 40 ms gives 40.
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], GetParam().gapMs) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Work, FramePace,
                         testing::Values(PaceCase{0, 16}, PaceCase{5, 16}, PaceCase{15, 16}, PaceCase{16, 16},
                                         PaceCase{17, 17}, PaceCase{40, 40}),
                         [](const testing::TestParamInfo<PaceCase>& info) {
                           return "frame_takes_" + std::to_string(info.param.workMs) + "ms";
                         });

TEST(FramePace, TheFirstFrameWaitsFromTheReadingTakenAtStartUp) {
  HeadlessGame h;
  h.p.clock = 1000;
  h.Start();
  // Start takes its clock reading as the first frame start.
  EXPECT_EQ(h.loop.FrameStart, 1000u);
  h.p.clock += 10;  // the rest of the start-up took 10 ms
  Pass(h);
  // The first frame comes at 1000 + 16, whatever part of the 16 ms start-up used.
  EXPECT_EQ(h.loop.FrameStart, 1016u);
}

TEST(FramePace, AStartUpLongerThanAFrameStartsTheFirstFrameAtOnce) {
  HeadlessGame h;
  h.p.clock = 1000;
  h.Start();
  h.p.clock += 20;
  h.p.pending.push_back(kZ);
  Pass(h);
  // At 20 ms the first frame is late and starts at once, at 1020. Like any late frame, it handles
  // events only after its flip.
  EXPECT_EQ(h.loop.FrameStart, 1020u);
  EXPECT_FALSE(h.p.LastFrame().empty()) << "the first frame was drawn";
  // MusicOn kClear means the music is off, so Z was handled.
  EXPECT_EQ(h.g.MusicOn, game::kClear) << "Z was handled after that frame";
}

TEST(FramePace, SurvivesTheMillisecondCounterWrapping) {
  HeadlessGame h;
  // The clock starts 101 ms before the 32-bit counter wraps.
  h.p.clock = 0xFFFFFFFFu - 100;
  h.Start();
  const std::vector<uint32_t> starts = FrameStarts(h, 20, 3);
  // Unsigned subtraction gives 16 even across the wrap.
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 16u);
  // Twenty passes cover 320 ms, more than the 101 ms left before the wrap, so the last start is
  // small.
  EXPECT_LT(starts.back(), 1000u) << "the run crossed the wrap";
}

// The Z key switches the music off when handled; whether the music check
// saw it tells where in the pass it was handled.
class EventDispatch : public testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    h.Frames(3);
    // A tick 5000 ms old is well over a second, so the next pass would ask the music status unless
    // something stops it.
    h.g.MusicTick = game::AsTick(h.p.clock - 5000);  // a music check is due
    h.p.music.clear();
  }
  HeadlessGame h;
};

TEST_F(EventDispatch, AnEventPendingInTheWaitIsHandledBeforeTheFrame) {
  const uint32_t previousStart = h.loop.FrameStart;
  h.p.pending.push_back(kZ);
  Pass(h);
  // Z handled during the wait turns the music off first, so that pass's check is skipped and only
  // the stop is recorded.
  EXPECT_EQ(h.p.music, std::vector<std::string>{"stop song"}) << "no music check once Z switched it off";
  EXPECT_TRUE(h.p.pending.empty());
  EXPECT_EQ(h.loop.FrameStart, previousStart + 16) << "the frame still came on time";
}

TEST_F(EventDispatch, ALateFrameHandlesNothingInTheWaitButAfterItsFlip) {
  // Thirty milliseconds late means no wait: the frame runs at once and its music check comes
  // before Z, which is handled after the flip.
  h.p.clock = h.loop.FrameStart + 30;
  h.p.pending.push_back(kZ);
  Pass(h);
  EXPECT_EQ(h.loop.FrameStart, h.p.clock) << "the late frame started at once";
  EXPECT_EQ(h.p.music, (std::vector<std::string>{kStatus, "stop song"}));
  EXPECT_TRUE(h.p.pending.empty());
}

TEST_F(EventDispatch, AllEventsPendingAfterTheFlipAreHandledThere) {
  h.p.clock = h.loop.FrameStart + 30;
  h.p.pending = {kZ, kZ, kZ};
  Pass(h);
  EXPECT_TRUE(h.p.pending.empty());
  // All three presses run after one flip, toggling off, on, off.
  EXPECT_EQ(h.g.MusicOn, game::kClear) << "off, on, off";
}

TEST(EventDispatchDuringPlay, NoHandlerRunsBetweenTheWaitAndTheFlip) {
  HeadlessGame h;
  h.Start();
  h.StartPlaying();
  h.Frames(2);
  ASSERT_EQ(h.g.Cannon.Active, game::kSet);
  const int16_t before = h.g.Cannon.X;
  // The target always differs from the cannon's current X, so a move can be seen.
  const int16_t target = before == 400 ? 300 : 400;
  h.p.clock = h.loop.FrameStart + 40;  // late: the move waits for the flip
  // For a mouse move the third field carries the x position.
  h.p.pending.push_back({InputKind::MouseMove, 0, static_cast<double>(target)});
  Pass(h);
  const auto copies = h.Copies();
  const auto cannon = std::find_if(copies.begin(), copies.end(),
                                   [](const media::CopyOp& c) { return c.sprite == Sprite::Hodai; });
  ASSERT_NE(cannon, copies.end());
  // The drawn copy shows the old position, because the move came after the flip.
  EXPECT_EQ(cannon->x, before) << "the frame drew the cannon where it was";
  EXPECT_EQ(h.g.Cannon.X, target) << "the move was handled after the flip";
}

TEST(QuittingHandler, EscInTheWaitEndsTheProgramBeforeAnyFrameAndLeavesTheRestUnhandled) {
  HeadlessGame h;
  h.Start();
  h.p.music.clear();
  // Esc comes first, so Z is still pending when the program ends.
  h.p.pending = {kEsc, kZ};
  Pass(h);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.ExitStatus(), 0);
  EXPECT_TRUE(h.p.LastFrame().empty()) << "no frame after the quit";
  // Quitting stops and closes the song, and no status check happens.
  EXPECT_EQ(h.p.music, (std::vector<std::string>{"stop song", "close song"})) << "Z never ran";
  EXPECT_EQ(h.p.pending.size(), 1u);
  EXPECT_TRUE(h.p.displayRestored);
}

TEST(QuittingHandler, EscAfterTheFlipStopsTheDispatchAndNoFurtherFrameIsDrawn) {
  HeadlessGame h;
  h.Start();
  h.Frames(1);
  h.p.clock = h.loop.FrameStart + 30;
  h.p.pending = {kEsc, kZ};
  Pass(h);
  ASSERT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.pending.size(), 1u) << "Z stays unhandled";
  const uint32_t lastFrameStart = h.loop.FrameStart;
  h.Frames(5);
  // Frames on an ended program leave the frame start unchanged.
  EXPECT_EQ(h.loop.FrameStart, lastFrameStart) << "the loop does not go on";
}

TEST(QuittingHandler, RunGameReturnsStatusZeroWithoutDrawingAFrame) {
  HeadlessGame h;
  h.p.pending.push_back(kEsc);
  // Esc pending before the loop begins ends the run during the first wait.
  EXPECT_EQ(frame::RunGame(h.play, h.p), 0);
  EXPECT_TRUE(h.p.LastFrame().empty());
  EXPECT_TRUE(h.p.displayRestored);
  EXPECT_TRUE(h.p.files.empty()) << "quitting writes nothing";
}

TEST(ErrorPath, RestoresTheDisplayNamesTheCauseAndEndsWithAFailure) {
  HeadlessGame h;
  testing::internal::CaptureStderr();
  media::ErrorPath(h.p, "no sound device: none here");
  const std::string err = testing::internal::GetCapturedStderr();
  // Stderr gets the "yojishot: " prefix and a newline. errorShown holds the same line without the
  // newline.
  EXPECT_EQ(err, "yojishot: no sound device: none here\n");
  EXPECT_EQ(h.p.errorShown, "yojishot: no sound device: none here") << "the same line for a player without a terminal";
  EXPECT_TRUE(h.p.displayRestored);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_NE(h.p.ExitStatus(), 0);
  EXPECT_TRUE(h.p.music.empty()) << "the song is not closed on an error";
}

// Frame starts at which the music status was asked for.
std::vector<uint32_t> MusicChecks(HeadlessGame& h, int passes) {
  std::vector<uint32_t> at;
  for (int i = 0; i < passes; ++i) {
    // Each pass clears the record, so a frame start is listed only if that pass asked the status.
    h.p.music.clear();
    Pass(h);
    if (std::count(h.p.music.begin(), h.p.music.end(), kStatus) > 0) at.push_back(h.loop.FrameStart);
  }
  return at;
}

TEST(MusicCheck, RunsAtTheFirstPassMoreThanASecondAfterTheLast) {
  HeadlessGame h;
  h.Start();  // MusicTick 0
  // With 16 ms frames, the first start more than 1000 ms after tick 0 is 1008 (63 × 16). Each
  // check moves the tick there, so the next comes at 1008 + 1008 = 2016. 320 passes reach 5120,
  // past the fifth check at 5040.
  EXPECT_EQ(MusicChecks(h, 320), (std::vector<uint32_t>{1008, 2016, 3024, 4032, 5040}));
}

struct CheckCase {
  uint32_t sinceTick;
  bool checked;
};

class MusicCheckInterval : public testing::TestWithParam<CheckCase> {};

TEST_P(MusicCheckInterval, IsStrictlyMoreThanOneSecond) {
  HeadlessGame h;
  h.Start();
  h.p.clock = 50000;
  // A start 16 ms back makes the next frame due at once, so the pass does not wait.
  h.loop.FrameStart = h.p.clock - 16;
  h.g.MusicTick = game::AsTick(h.p.clock - GetParam().sinceTick);
  h.p.music.clear();
  Pass(h);
  EXPECT_EQ(h.p.music.size(), GetParam().checked ? 1u : 0u);
  // A check moves MusicTick to the frame's clock, 50000. Without one the tick keeps its old value.
  EXPECT_EQ(h.g.MusicTick, game::AsTick(GetParam().checked ? 50000 : 50000 - GetParam().sinceTick));
}

INSTANTIATE_TEST_SUITE_P(Gap, MusicCheckInterval,
                         testing::Values(CheckCase{999, false}, CheckCase{1000, false}, CheckCase{1001, true},
                                         CheckCase{40000, true}),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                           return std::to_string(info.param.sinceTick) + "ms_since_the_last";
                         });

TEST(MusicCheck, NoneWhileTheMusicIsOffAndTheFirstMayComeRightAfterItIsOnAgain) {
  HeadlessGame h;
  h.Start();
  h.Frames(10);
  input::DispatchEvent(h.play, h.p, kZ);  // off
  EXPECT_TRUE(MusicChecks(h, 200).empty());
  // Turning the music back on leaves an old MusicTick, so more than a second has already passed
  // and the next pass checks.
  input::DispatchEvent(h.play, h.p, kZ);  // on again, MusicTick left as it was
  EXPECT_EQ(MusicChecks(h, 1).size(), 1u);
}

TEST(PlayFrame, EveryFrameOpensWithTheWholeBackground) {
  HeadlessGame h;
  h.Start();
  // Screen 0 is the title, and screen 1 is play after StartPlaying.
  for (int screen = 0; screen < 2; ++screen) {
    h.Frames(2);
    const auto copies = h.Copies();
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies[0].sprite, Sprite::Haikei);
    EXPECT_EQ(copies[0].src, (media::Rect{0, 0, 640, 480}));
    EXPECT_EQ(copies[0].x, 0);
    EXPECT_EQ(copies[0].y, 0);
    EXPECT_FALSE(copies[0].keyed);
    // Index 0 of the draw-op variant is the copy alternative, the same one h.Copies() lists.
    EXPECT_EQ(h.p.LastFrame().front().index(), 0u) << "nothing is drawn before it";
    h.StartPlaying();
  }
}

// Objects of the game branch, all on screen and moving.
void SetMovingObjects(game::Game& g) {
  g.Bullets[0] = {560, 300, 0, 0, game::kSet, game::kClear};
  g.Letters[0] = {100, 60, 4, 0, game::kSet, game::kClear};
  g.Stones[5] = {200, 200, 0, 10, game::kSet, game::kClear};
  g.Bombs[6] = {400, 150, 0, 10, game::kSet, game::kClear};
  g.Fragments[0] = {250, 250, 5, -5, game::kSet, game::kClear};
  g.Blasts[0] = {150, 150, 0, 0, game::kSet, game::kClear};
}

TEST(PlayFrame, OnTheTitleNothingOfTheGameBranchMovesOrIsDrawn) {
  HeadlessGame h;
  h.Start();
  h.Frames(1);
  SetMovingObjects(h.g);
  h.g.Cannon = {300, 370, 0, 0, game::kSet, game::kClear};
  // A score this high would make hazards fall if the game branch ran on the title.
  h.g.Score = 20000;  // hazards would fall
  const game::Game before = h.g;
  h.p.effects.clear();
  h.Frames(3);
  EXPECT_EQ(h.g.Bullets[0].Y, before.Bullets[0].Y);
  EXPECT_EQ(h.g.Letters[0].X, before.Letters[0].X);
  EXPECT_EQ(h.g.Stones[5].Y, before.Stones[5].Y);
  EXPECT_EQ(h.g.Bombs[6].Y, before.Bombs[6].Y);
  EXPECT_EQ(h.g.Fragments[0].X, before.Fragments[0].X);
  for (const media::CopyOp& c : h.Copies())
    EXPECT_TRUE(c.sprite == Sprite::Haikei || (c.sprite >= Sprite::Title0 && c.sprite <= Sprite::Title4))
        << media::Info(c.sprite).name;
  EXPECT_TRUE(h.Texts().empty());
  EXPECT_TRUE(h.p.effects.empty());
}

struct BranchCase {
  const char* what;
  game::Flag dying, clearShown;
  bool lettersGoOn, hazardsGoOn;
};

class GameBranch : public testing::TestWithParam<BranchCase> {};

// Bullets, debris and blast marks go on on every screen of the game;
// hazards stop while dying or cleared, letters only when cleared.
TEST_P(GameBranch, SlotsRunOnlyWhileTheirScreenAllowsThem) {
  const BranchCase& c = GetParam();
  HeadlessGame h;
  h.Start();
  h.StartPlaying();
  h.Frames(1);
  // Clearing every letter leaves only the letter slot 0 that SetMovingObjects sets.
  for (game::Actor& letter : h.g.Letters) letter.Active = game::kClear;
  SetMovingObjects(h.g);
  h.g.Dying = c.dying;
  h.g.ClearShown = c.clearShown;
  // The cannon is inactive while dying, so its sprite is drawn only when not dying.
  h.g.Cannon.Active = c.dying == game::kSet ? game::kClear : game::kSet;
  h.g.BlastTick[0] = game::AsTick(h.p.clock);
  const game::Game before = h.g;
  h.Frames(1);
  EXPECT_EQ(h.g.Letters[0].X != before.Letters[0].X, c.lettersGoOn);
  EXPECT_EQ(HasSprite(h, Sprite::Block), c.lettersGoOn);
  EXPECT_EQ(h.g.Stones[5].Y != before.Stones[5].Y, c.hazardsGoOn);
  EXPECT_EQ(h.g.Bombs[6].Y != before.Bombs[6].Y, c.hazardsGoOn);
  EXPECT_EQ(HasSprite(h, Sprite::Stone), c.hazardsGoOn);
  EXPECT_EQ(HasSprite(h, Sprite::Bakudan), c.hazardsGoOn);
  EXPECT_NE(h.g.Bullets[0].Y, before.Bullets[0].Y);
  EXPECT_TRUE(HasSprite(h, Sprite::Tama));
  EXPECT_NE(h.g.Fragments[0].X, before.Fragments[0].X);
  EXPECT_TRUE(HasSprite(h, Sprite::Bakuhatu));
  EXPECT_TRUE(HasSprite(h, Sprite::Bakuhatu2));
  EXPECT_EQ(HasSprite(h, Sprite::Hodai), c.dying == game::kClear);
}

// Each row names the screen and whether letters and hazards move on it.
INSTANTIATE_TEST_SUITE_P(Screens, GameBranch,
                         testing::Values(BranchCase{"playing", game::kClear, game::kClear, true, true},
                                         BranchCase{"dying", game::kSet, game::kClear, true, false},
                                         BranchCase{"cleared", game::kClear, game::kSet, false, false}),
                         [](const testing::TestParamInfo<BranchCase>& info) { return std::string(info.param.what); });

TEST(PlayFrame, TheHudLiesUnderTheMovingObjectsAndTheCannonOverThem) {
  HeadlessGame h;
  h.Start();
  h.StartPlaying();
  h.Frames(1);
  SetMovingObjects(h.g);
  h.Frames(1);
  const std::vector<media::DrawOp>& ops = h.p.LastFrame();
  auto firstOf = [&](auto pred) {
    // A sprite that never appears gives ops.size(), which sorts after everything.
    return std::find_if(ops.begin(), ops.end(), pred) - ops.begin();
  };
  auto sprite = [](Sprite s) {
    return [s](const media::DrawOp& op) {
      const auto* c = std::get_if<media::CopyOp>(&op);
      return c && c->sprite == s;
    };
  };
  // Index 1 of the draw-op variant is a text op, and the first one belongs to the HUD.
  const auto firstText = firstOf([](const media::DrawOp& op) { return op.index() == 1; });
  // A HUD text must exist before its position is compared with the sprites.
  ASSERT_LT(firstText, static_cast<long>(ops.size()));
  EXPECT_LT(firstText, firstOf(sprite(Sprite::Tama)));
  EXPECT_LT(firstOf(sprite(Sprite::Tama)), firstOf(sprite(Sprite::Stone)));
  EXPECT_LT(firstOf(sprite(Sprite::Stone)), firstOf(sprite(Sprite::Block)));
  EXPECT_LT(firstOf(sprite(Sprite::Block)), firstOf(sprite(Sprite::Hodai)));
  EXPECT_LT(firstOf(sprite(Sprite::Hodai)), firstOf(sprite(Sprite::Bakuhatu)));
  EXPECT_LT(firstOf(sprite(Sprite::Bakuhatu)), firstOf(sprite(Sprite::Bakuhatu2)));
}

}  // namespace

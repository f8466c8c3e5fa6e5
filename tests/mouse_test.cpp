// The mouse: the pointer moves the cannon within the screen, the buttons act
// only in the states that allow them, firing takes the lowest free bullet,
// the right button throws the row away or skips the round.

#include "input/mouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using testing_support::HeadlessGame;

// Drives input::MouseMove and input::MouseDown against a headless game that is started and put
// into play, then checks the game state each call leaves behind. MouseMove maps a pointer position
// onto the cannon's X while the cannon is shown. MouseDown fires with the left button, throws the
// row away or skips the round with the right, and toggles the pause with the middle, each only in
// the states the guard cases allow. Sound effects are read from the platform's effect log.
class MouseTest : public ::testing::Test {
 protected:
  // The effect log is emptied after starting so that checks such as an empty log after a shot or a
  // cancel see only the test's own clicks.
  void SetUp() override {
    h.Start();
    h.StartPlaying(1);
    h.p.effects.clear();
  }

  void Click(int button) { input::MouseDown(g, h.p, button); }

  int ActiveBullets() const {
    int n = 0;
    for (const game::Actor& b : g.Bullets) n += b.Active == kSet;
    return n;
  }

  // Letters 3 and 6 placed in the row, letter 9 caught and on its way.
  void RowWithTwoPlacedAndOneFlying() {
    // Letters 3 and 6 sit 50 apart at 420 and 470, which makes 520 the next free slot; a cancel
    // sets SlotX back to 420, the place of the row's first letter.
    g.Letters[3] = {420, 440, 0, 0, kSet, kSet};
    g.Letters[6] = {470, 440, 0, 0, kSet, kSet};
    g.Letters[9] = {300, 200, 6, 12, kSet, kSet};
    g.SlotX = 520;
    g.Answers[0] = "気宇";
  }

  HeadlessGame h{13};
  // Declared after h, because members are built in declaration order and this reference binds to
  // h.g.
  game::Game& g = h.g;
};

TEST_F(MouseTest, ThePointerMovesTheCannonWithinTheScreen) {
  // Pointers from 0 up to just under 591 keep their whole part, so 0.7 gives 0 and 590.9 gives
  // 590, while the negative pointers shown put the cannon at 1 and those from 591 on put it at
  // 589.
  const std::pair<double, int16_t> cases[] = {
      {-0.5, 1}, {-100, 1}, {0, 0}, {0.7, 0}, {300.5, 300}, {590, 590}, {590.9, 590}, {591, 589}, {1000, 589},
  };
  for (const auto& [pointer, x] : cases) {
    input::MouseMove(g, pointer);
    EXPECT_EQ(g.Cannon.X, x) << "pointer " << pointer;
  }
}

TEST_F(MouseTest, TheCannonFollowsWheneverItIsShown) {
  for (auto flag : {&game::Game::Paused, &game::Game::SavePrompt, &game::Game::ClearShown}) {
    g.*flag = kSet;
    input::MouseMove(g, 250);
    EXPECT_EQ(g.Cannon.X, 250);
    input::MouseMove(g, 100);
    EXPECT_EQ(g.Cannon.X, 100);
    g.*flag = kClear;
  }
}

TEST_F(MouseTest, TheCannonStaysWhileItIsNotShown) {
  // A game that is only started stays on the title, where the cannon must not follow; X is preset
  // to 77 so any move would show.
  HeadlessGame title;
  title.Start();
  title.g.Cannon.X = 77;
  input::MouseMove(title.g, 300);
  EXPECT_EQ(title.g.Cannon.X, 77) << "on the title";

  input::MouseMove(g, 200);
  g.Cannon.Active = kClear;  // destroyed
  g.Dying = kSet;
  input::MouseMove(g, 400);
  EXPECT_EQ(g.Cannon.X, 200);
}

struct GuardCase {
  const char* name;
  std::function<void(game::Game&)> setUp;
  bool fires;    // left button
  bool cancels;  // right button
  bool toggles;  // middle button
};

class ButtonGuardTest : public MouseTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ButtonGuardTest, ButtonsActOnlyWhereTheyMay) {
  const GuardCase& c = GetParam();
  RowWithTwoPlacedAndOneFlying();
  c.setUp(g);
  const game::Flag paused = g.Paused;

  // Left, right, then middle: the middle button changes Paused, and a pause stops the other two
  // buttons, so clicking it first would spoil the Playing case.
  Click(media::kButtonLeft);
  EXPECT_EQ(ActiveBullets(), c.fires ? 1 : 0) << "left";
  Click(media::kButtonRight);
  // 420 means the row was thrown away; 520 means it was left alone.
  EXPECT_EQ(g.SlotX, c.cancels ? 420 : 520) << "right";
  Click(media::kButtonMiddle);
  EXPECT_EQ(g.Paused != paused, c.toggles) << "middle";
}

// A pause blocks firing and cancelling but not the middle button itself, while the save question,
// title, dying, game over and clear states block all three buttons.
INSTANTIATE_TEST_SUITE_P(
    States, ButtonGuardTest,
    ::testing::Values(GuardCase{"Playing", [](game::Game&) {}, true, true, true},
                      GuardCase{"Paused", [](game::Game& g) { g.Paused = kSet; }, false, false, true},
                      GuardCase{"SaveQuestion",
                                [](game::Game& g) {
                                  g.Paused = kSet;
                                  g.SavePrompt = kSet;
                                },
                                false, false, false},
                      GuardCase{"Title", [](game::Game& g) { g.TitleShown = kSet; }, false, false, false},
                      GuardCase{"Dying",
                                [](game::Game& g) {
                                  g.Dying = kSet;
                                  g.Cannon.Active = kClear;
                                },
                                false, false, false},
                      GuardCase{"GameOver",
                                [](game::Game& g) {
                                  g.Dying = kSet;
                                  g.GameOverShown = kSet;
                                },
                                false, false, false},
                      GuardCase{"GameClear", [](game::Game& g) { g.ClearShown = kSet; }, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// At pointer 333 the bullet starts at X 353, 20 right of the cannon, and at Y 369, and no sound
// plays.
TEST_F(MouseTest, AShotStartsAtTheCannonSilently) {
  input::MouseMove(g, 333);
  Click(media::kButtonLeft);
  EXPECT_EQ(g.Bullets[0].Active, kSet);
  EXPECT_EQ(g.Bullets[0].X, 353);
  EXPECT_EQ(g.Bullets[0].Y, 369);
  EXPECT_TRUE(h.p.effects.empty());
}

TEST_F(MouseTest, FiftyBulletsInFlightFireNothingAndTheLowestFreeSlotIsNext) {
  for (int i = 0; i < game::kBulletCount; ++i) Click(media::kButtonLeft);
  EXPECT_EQ(ActiveBullets(), 50);
  // Every bullet is moved to Y 100 so that a restarted one would show at 369.
  for (game::Actor& b : g.Bullets) b.Y = 100;
  Click(media::kButtonLeft);
  for (const game::Actor& b : g.Bullets) EXPECT_EQ(b.Y, 100) << "no bullet was restarted";

  // Slot 30 is freed before slot 7, yet 7 is taken first: the search goes by index, not by the
  // order in which slots were freed.
  g.Bullets[30].Active = kClear;
  g.Bullets[7].Active = kClear;
  Click(media::kButtonLeft);
  EXPECT_EQ(g.Bullets[7].Active, kSet);
  EXPECT_EQ(g.Bullets[7].Y, 369);
  EXPECT_EQ(g.Bullets[30].Active, kClear);
  Click(media::kButtonLeft);
  EXPECT_EQ(g.Bullets[30].Y, 369);
}

// Leaves `active` letters active: the last of them caught and flying.
void UseUpLetters(game::Game& g, int active) {
  for (int i = 0; i < game::kLetterCount; ++i) g.Letters[i].Active = i < active ? kSet : kClear;
  g.Letters[active - 1].Caught = kSet;
  g.Letters[active - 1].DY = 10;
}

TEST_F(MouseTest, ARoundCanBeSkippedOnlyWithAtMostNineLettersLeft) {
  UseUpLetters(g, 10);
  g.GoldBonus = kSet;
  const auto candidates = g.Candidates;
  const int16_t drawCount = g.DrawCount;
  Click(media::kButtonRight);
  EXPECT_EQ(g.Candidates, candidates);
  EXPECT_EQ(g.DrawCount, drawCount);
  EXPECT_EQ(g.GoldBonus, kSet);
  EXPECT_EQ(g.Letters[10].Active, kClear);

  // Nine letters left allow the skip: DrawCount grows by 3 and every letter comes back active and
  // not caught.
  UseUpLetters(g, 9);
  Click(media::kButtonRight);
  EXPECT_EQ(g.DrawCount, drawCount + 3);
  for (const game::Actor& letter : g.Letters) {
    EXPECT_EQ(letter.Active, kSet);
    EXPECT_EQ(letter.Caught, kClear);
  }
  // Cleared before the new round, which may make itself a bonus round.
  const bool announced = !h.p.effects.empty() && h.p.effects.back().index == 3;
  EXPECT_EQ(g.GoldBonus == kSet, announced);
  EXPECT_EQ(g.ClearShown, kClear);
}

TEST_F(MouseTest, SkippingTheLastRoundClearsTheGame) {
  // With these counts the skip shows the clear screen instead of drawing a new round, so DrawCount
  // stays 102 and letter 5 stays inactive.
  UseUpLetters(g, 4);
  g.CycleCount = 2;
  g.DrawCount = 102;
  g.GoldBonus = kSet;
  Click(media::kButtonRight);
  EXPECT_EQ(g.ClearShown, kSet);
  EXPECT_EQ(g.GoldBonus, kClear);
  EXPECT_EQ(g.DrawCount, 102);
  EXPECT_EQ(g.Letters[5].Active, kClear) << "no new round";
}

TEST_F(MouseTest, CancellingRemovesThePlacedAndFlyingLettersOfTheRow) {
  g.WordCount = 1;
  g.RowY = 410;
  g.Answers[0] = "挙措進退";
  g.Answers[1] = "気宇";
  g.Letters[0] = {420, 440, 0, 0, kClear, kSet};  // from the solved row
  g.Letters[3] = {420, 410, 0, 0, kSet, kSet};
  g.Letters[6] = {470, 410, 0, 0, kSet, kSet};
  g.Letters[9] = {300, 200, 6, 12, kSet, kSet};
  g.SlotX = 520;
  g.Score = 300;
  g.Lives = 8;
  // Letters 0, 3, 6 and 9 must end inactive and the other eight stay active; score, lives, word
  // count, row height and the earlier answer are kept.
  Click(media::kButtonRight);
  for (int b : {0, 3, 6, 9}) EXPECT_EQ(g.Letters[b].Active, kClear) << "letter " << b;
  for (int b : {1, 2, 4, 5, 7, 8, 10, 11}) EXPECT_EQ(g.Letters[b].Active, kSet) << "letter " << b;
  EXPECT_EQ(g.SlotX, 420);
  EXPECT_EQ(g.Answers[1], "");
  EXPECT_EQ(g.Answers[0], "挙措進退");
  EXPECT_EQ(g.WordCount, 1);
  EXPECT_EQ(g.RowY, 410);
  EXPECT_EQ(g.Score, 300);
  EXPECT_EQ(g.Lives, 8);
  EXPECT_TRUE(h.p.effects.empty());
}

// The gold bonus goes when letter 6 is thrown away with the row, but stays when letter 6 is still
// scrolling and only letter 2 is in the row.
TEST_F(MouseTest, CancellingLosesTheGoldBonusOnlyWithTheGoldLetter) {
  RowWithTwoPlacedAndOneFlying();  // letter 6 is in the row
  g.GoldBonus = kSet;
  Click(media::kButtonRight);
  EXPECT_EQ(g.GoldBonus, kClear);

  g.Letters[6] = {200, 40, 4, 0, kSet, kClear};  // still scrolling
  g.Letters[2] = {420, 440, 0, 0, kSet, kSet};
  g.SlotX = 470;
  g.GoldBonus = kSet;
  Click(media::kButtonRight);
  EXPECT_EQ(g.SlotX, 420);
  EXPECT_EQ(g.GoldBonus, kSet);
  EXPECT_EQ(g.Letters[6].Active, kSet);
}

TEST_F(MouseTest, TheMiddleButtonPausesAndResumes) {
  Click(media::kButtonMiddle);
  EXPECT_EQ(g.Paused, kSet);
  Click(media::kButtonMiddle);
  EXPECT_EQ(g.Paused, kClear);
}

}  // namespace

// Bullets: their flight, the inclusive hit boxes, one bullet taking all it
// touches, the hazard awards with the energy rule, and flying on in a pause.

#include "game/bullets.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using testing_support::HeadlessGame;

// Fixture for single steps of the bullet update on a game already in play; each test places its
// own bullets and targets, then reads the flags, score and sound events that follow.
class BulletsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    h.StartPlaying(1);
    // Letters far off to the right, out of every bullet's way.
    for (game::Actor& letter : g.Letters) letter = {2000, letter.Y, -4, 0, kSet, kClear};
    // Emptied so that each check of h.p.effects counts only what the test's own updates queue.
    h.p.effects.clear();
  }

  // A bullet whose next move brings it to (x, y).
  game::Actor& BulletMovingTo(int16_t x, int16_t y) {
    // The update moves a bullet 20 up before it tests for hits, so placing it 20 lower puts it at
    // (x, y) when it is tested: BulletMovingTo(300, 100) sets Y to 120, and after one Update it
    // stands at 100.
    g.Bullets[0] = {x, static_cast<int16_t>(y + 20), 0, 0, kSet, kClear};
    return g.Bullets[0];
  }

  // Runs the bullet step alone, unlike h.Frames, which the pause test uses to run whole frames.
  void Update() { game::UpdateBullets(g, h.p); }

  HeadlessGame h{9};
  game::Game& g = h.g;
};

enum class Target { Letter, Stone, Bomb };

// One edge case: the kind of target, where the bullet stands after its move, and whether it then
// touches the target.
struct HitCase {
  Target target;
  int16_t xb, yb;
  bool hit;
};

// Test names allow only letters, digits and underscores, so a negative coordinate is written as
// "m" and its digits; the case {Letter, 190, 100} is named LetterAt190x100.
std::string Name(const HitCase& c) {
  const char* kinds[] = {"Letter", "Stone", "Bomb"};
  auto num = [](int v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); };
  return std::string(kinds[static_cast<int>(c.target)]) + "At" + num(c.xb) + "x" + num(c.yb);
}

class HitBoxTest : public BulletsTest, public ::testing::WithParamInterface<HitCase> {};

// The target stands at (200, 100): letters and stones are 30 high, bombs 50.
TEST_P(HitBoxTest, TheBulletsSquareHitsWhatItOverlapsOrTouches) {
  const HitCase& c = GetParam();
  // Every target stands at (200, 100) moving down 10; only its kind changes how tall it is.
  const game::Actor target{200, 100, 0, 10, kSet, kClear};
  if (c.target == Target::Letter) g.Letters[5] = target;
  if (c.target == Target::Stone) g.Stones[5] = target;
  if (c.target == Target::Bomb) g.Bombs[5] = target;
  const game::Actor& bullet = BulletMovingTo(c.xb, c.yb);
  Update();
  // A letter that is hit is caught, not removed, so its Caught flag shows the hit; a stone or bomb
  // that is hit goes inactive.
  const bool hit = c.target == Target::Letter  ? g.Letters[5].Caught == kSet
                   : c.target == Target::Stone ? g.Stones[5].Active == kClear
                                               : g.Bombs[5].Active == kClear;
  EXPECT_EQ(hit, c.hit);
  // A hit uses the bullet up and queues a sound; a miss leaves the bullet flying and queues
  // nothing.
  EXPECT_EQ(bullet.Active, c.hit ? kClear : kSet);
  EXPECT_EQ(h.p.effects.empty(), !c.hit);
}

// Each edge is tried one step in and one step out: the bullet hits from x 190 to 250 and from y 90
// to 130 for letters and stones, and to 150 for bombs, both ends inclusive; 189, 251 and 89 miss,
// and 131 hits a bomb while 151 does not.
INSTANTIATE_TEST_SUITE_P(
    Edges, HitBoxTest,
    ::testing::Values(HitCase{Target::Letter, 190, 100, true}, HitCase{Target::Letter, 189, 100, false},
                      HitCase{Target::Letter, 250, 100, true}, HitCase{Target::Letter, 251, 100, false},
                      HitCase{Target::Letter, 200, 90, true}, HitCase{Target::Letter, 200, 89, false},
                      HitCase{Target::Letter, 200, 130, true}, HitCase{Target::Letter, 200, 131, false},
                      HitCase{Target::Stone, 190, 90, true}, HitCase{Target::Stone, 189, 100, false},
                      HitCase{Target::Stone, 250, 130, true}, HitCase{Target::Stone, 251, 100, false},
                      HitCase{Target::Stone, 200, 89, false}, HitCase{Target::Stone, 200, 131, false},
                      HitCase{Target::Bomb, 190, 90, true}, HitCase{Target::Bomb, 189, 100, false},
                      HitCase{Target::Bomb, 250, 150, true}, HitCase{Target::Bomb, 251, 100, false},
                      HitCase{Target::Bomb, 200, 89, false}, HitCase{Target::Bomb, 200, 131, true},
                      HitCase{Target::Bomb, 200, 151, false}),
    [](const auto& info) { return Name(info.param); });

// Each case is floor((SlotX - x) / 20) for DX and floor((RowY - y) / 20) for DY, so -170 / 20
// gives -9 where truncation would give -8, and -11 / 20 gives -1.
TEST_F(BulletsTest, ACatchAimsTheLetterAtTheFreeSlotRoundingDown) {
  struct Case {
    int16_t x, y, slotX, rowY, dx, dy;
  };
  const Case cases[] = {
      {100, 5, 420, 440, 16, 21},  // 320 / 20 and 435 / 20
      {590, 5, 420, 440, -9, 21},  // -170 / 20
      {431, 40, 420, 140, -1, 5},  // -11 / 20 and 100 / 20
      {-30, 5, 570, 170, 30, 8},   // 600 / 20 and 165 / 20
  };
  for (const Case& c : cases) {
    g.SlotX = c.slotX;
    g.RowY = c.rowY;
    g.Letters[2] = {c.x, c.y, 4, 0, kSet, kClear};
    // Ten to the right of the letter's x and at its y, so the bullet overlaps it.
    BulletMovingTo(static_cast<int16_t>(c.x + 10), c.y);
    Update();
    EXPECT_EQ(g.Letters[2].Caught, kSet);
    EXPECT_EQ(g.Letters[2].DX, c.dx) << "from x " << c.x;
    EXPECT_EQ(g.Letters[2].DY, c.dy) << "from y " << c.y;
  }
}

TEST_F(BulletsTest, OneBulletTakesEverythingItTouchesInOneFrame) {
  // A known clock shows that each blast's tick is stamped with the time of the hit.
  h.p.clock = 5000;
  g.Letters[2] = {200, 100, 4, 0, kSet, kClear};
  g.Stones[2] = {200, 130, 0, 10, kSet, kClear};  // the stone letter 2 has just dropped
  g.Letters[7] = {215, 95, 4, 0, kSet, kClear};
  g.Bombs[9] = {180, 80, 0, 10, kSet, kClear};
  BulletMovingTo(210, 125);
  Update();

  EXPECT_EQ(g.Bullets[0].Active, kClear);
  EXPECT_EQ(g.Letters[2].Caught, kSet);
  EXPECT_EQ(g.Letters[7].Caught, kSet);
  EXPECT_EQ(g.Stones[2].Active, kClear);
  EXPECT_EQ(g.Bombs[9].Active, kClear);
  // 60 is the stone's 10 plus the bomb's 50, the same amounts the award cases show; the two
  // catches add nothing to the score here.
  EXPECT_EQ(g.Score, 60);
  // Each tuple is play or stop, sound index and pan; all five pans match because every sound comes
  // from the one bullet at x 210.
  const std::vector<std::tuple<bool, int, int32_t>> expected = {
      {true, 9, -1100}, {true, 0, -1100}, {true, 9, -1100}, {false, 6, 0}, {true, 0, -1100}};
  std::vector<std::tuple<bool, int, int32_t>> effects;
  for (const media::EffectEvent& e : h.p.effects) effects.emplace_back(e.play, e.index, e.pan);
  EXPECT_EQ(effects, expected) << "each hit plays its sound; a bomb's whine stops before its blast";
  // A blast takes the index of the stone or bomb it comes from, so stone 2 and bomb 9 leave blasts
  // 2 and 9 at their own positions.
  EXPECT_EQ(g.Blasts[2].Active, kSet);
  EXPECT_EQ(g.Blasts[2].X, 200);
  EXPECT_EQ(g.Blasts[2].Y, 130);
  EXPECT_EQ(g.BlastTick[2], 5000);
  EXPECT_EQ(g.Blasts[9].Active, kSet);
  EXPECT_EQ(g.Blasts[9].X, 180);
  EXPECT_EQ(g.Blasts[9].Y, 80);
  EXPECT_EQ(g.BlastTick[9], 5000);
}

TEST_F(BulletsTest, ShootingAStoneLeavesTheBombWhineAlone) {
  g.Stones[4] = {300, 100, 0, 10, kSet, kClear};
  BulletMovingTo(300, 100);
  Update();
  // Only one event is queued: the stop of sound 6 that a bomb hit queues is absent when no bomb is
  // hit.
  ASSERT_EQ(h.p.effects.size(), 1u);
  EXPECT_TRUE(h.p.effects[0].play);
  EXPECT_EQ(h.p.effects[0].index, 0);
  EXPECT_EQ(h.p.effects[0].pan, -200);
}

// Letters whose Caught flag is set are skipped, whether still flying to the row or already placed:
// the bullet passes on, their motion is untouched and nothing sounds.
TEST_F(BulletsTest, CaughtLettersAreNeverHit) {
  g.Letters[3] = {200, 100, 3, 9, kSet, kSet};  // flying to the row
  g.Letters[4] = {200, 100, 0, 0, kSet, kSet};  // placed in it
  BulletMovingTo(200, 100);
  Update();
  EXPECT_EQ(g.Bullets[0].Active, kSet);
  EXPECT_EQ(g.Letters[3].DX, 3);
  EXPECT_EQ(g.Letters[3].DY, 9);
  EXPECT_EQ(g.Letters[4].DY, 0);
  EXPECT_TRUE(h.p.effects.empty());
}

struct AwardCase {
  const char* name;
  bool bomb;
  int16_t hintMode;
  int32_t score, lifeMark;
  int16_t lives;
  int32_t scoreAfter, lifeMarkAfter;
  int16_t livesAfter;
};

class HazardAwardTest : public BulletsTest, public ::testing::WithParamInterface<AwardCase> {};

// The cases show the rule: after the award, when Score is at least LifeMark + 1000, LifeMark
// becomes the new Score and Lives rises by one unless it is 20. For example, 960 + 50 = 1010
// against a mark of 10 qualifies, while 980 + 10 = 990 against a mark of 0 does not.
TEST_P(HazardAwardTest, ShotHazardsScoreAndRestoreEnergyEveryThousand) {
  const AwardCase& c = GetParam();
  g.HintMode = c.hintMode;
  g.Score = c.score;
  g.LifeMark = c.lifeMark;
  g.Lives = c.lives;
  (c.bomb ? g.Bombs : g.Stones)[0] = {300, 100, 0, 10, kSet, kClear};
  BulletMovingTo(300, 100);
  Update();
  EXPECT_EQ(g.Score, c.scoreAfter);
  EXPECT_EQ(g.LifeMark, c.lifeMarkAfter);
  EXPECT_EQ(g.Lives, c.livesAfter);
}

// In hint mode 2 a stone still earns 10 and a bomb 50, the same amounts as in mode 1.
INSTANTIATE_TEST_SUITE_P(Cases, HazardAwardTest,
                         ::testing::Values(AwardCase{"StoneReachesTheMark", false, 1, 990, 0, 10, 1000, 1000, 11},
                                           AwardCase{"StoneBelowTheMark", false, 1, 980, 0, 10, 990, 0, 10},
                                           AwardCase{"MarkMovesAtTwenty", false, 1, 990, 0, 20, 1000, 1000, 20},
                                           AwardCase{"BombPassesTheMark", true, 1, 960, 10, 10, 1010, 1010, 11},
                                           AwardCase{"StoneNotDoubledWithoutHints", false, 2, 0, 0, 10, 10, 0, 10},
                                           AwardCase{"BombNotDoubledWithoutHints", true, 2, 0, 0, 10, 50, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletsTest, ABulletRisesTwentyAFrameAndIsGoneAfterTheMoveToMinus11) {
  g.Bullets[3] = {150, 369, 0, 0, kSet, kClear};
  g.Stones[11] = {150, -25, 0, 10, kSet, kClear};  // only the test at -11 reaches it
  std::vector<int32_t> drawnAt;
  for (int f = 0; f < 25; ++f) {
    Update();
    h.p.Flip();
    // Each Update draws the bullet where it stands and only then moves it, so the copies run 369,
    // 349 and on down to 9. That makes nineteen draws, one per update, until the move to -11 ends
    // the flight.
    for (const media::CopyOp& c : h.Copies()) {
      EXPECT_EQ(c.sprite, media::Sprite::Tama);
      EXPECT_EQ(c.x, 150);
      EXPECT_TRUE(c.keyed);
      drawnAt.push_back(c.y);
    }
    // After 18 updates the bullet stands at 369 - 18 * 20 = 9, still in flight, and the stone at
    // -25, whose 30 rows reach 5, is not yet touched.
    if (f == 17) {
      EXPECT_EQ(g.Bullets[3].Active, kSet) << "at y 9";
      EXPECT_EQ(g.Stones[11].Active, kSet);
    }
  }
  ASSERT_EQ(drawnAt.size(), 19u);
  for (int k = 0; k < 19; ++k) EXPECT_EQ(drawnAt[k], 369 - 20 * k);
  EXPECT_EQ(g.Bullets[3].Active, kClear);
  EXPECT_EQ(g.Bullets[3].Y, -11);
  EXPECT_EQ(g.Stones[11].Active, kClear) << "the move to -11 is still hit-tested";
}

// Y 0 stays in flight; the next move, to -20, ends the flight just as the move to -11 does above.
TEST_F(BulletsTest, ABulletAtYZeroIsStillInFlight) {
  g.Bullets[5] = {150, 20, 0, 0, kSet, kClear};
  Update();
  EXPECT_EQ(g.Bullets[5].Y, 0);
  EXPECT_EQ(g.Bullets[5].Active, kSet);
  Update();
  EXPECT_EQ(g.Bullets[5].Active, kClear);
}

// Pausing does not stop bullets: over whole frames, bullet 0 meets the stone at y 120 and bullet 1
// meets the letter at y 60, and the score of 10 is the stone's alone.
TEST_F(BulletsTest, BulletsFlyAndHitWhilePaused) {
  g.Paused = kSet;
  g.Stones[1] = {295, 100, 0, 10, kSet, kClear};
  g.Letters[8] = {500, 40, 0, 0, kSet, kClear};
  g.Bullets[0] = {300, 200, 0, 0, kSet, kClear};
  g.Bullets[1] = {505, 140, 0, 0, kSet, kClear};
  h.Frames(4);  // the bullets test y 180, 160, 140, 120 and 120, 100, 80, 60
  EXPECT_EQ(g.Stones[1].Active, kClear);
  EXPECT_EQ(g.Letters[8].Caught, kSet);
  EXPECT_EQ(g.Score, 10);
}

}  // namespace

// Stones and bombs: when they are dropped and by which letter, how they fall
// and hit the cannon, the pause, the cannon's destruction, its debris and the
// game over, and the blast marks.

#include "game/hazards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using testing_support::HeadlessGame;

// Runs SpawnHazard, UpdateHazards, UpdateFragments and DrawBlasts on a headless game started at
// level 1. The fixture spreads every letter on screen so any of them can drop a hazard, and pins
// the clock at kT. Attempt then sets an exact elapsed time and detects an attempt by HazardTick
// moving. Stone and bomb slot m belongs to letter m. A stone hit costs one point of energy; the
// last point or a bomb starts the dying state, and the game ends when the first piece of debris
// leaves the screen. Effects are checked by index and pan as the platform logged them. kT lies far
// enough from zero that offsets like kT - 5000 stay unsigned without wrapping.
constexpr uint32_t kT = 100000;

// Compares position, speed and Active but not Caught, which is enough to tell whether a slot was
// filled.
bool Same(const game::Actor& a, const game::Actor& b) {
  return a.X == b.X && a.Y == b.Y && a.DX == b.DX && a.DY == b.DY && a.Active == b.Active;
}

// Counts active slots in a stone or bomb array.
int CountActive(const std::array<game::Actor, game::kHazardCount>& hazards) {
  return static_cast<int>(
      std::count_if(hazards.begin(), hazards.end(), [](const auto& a) { return a.Active == kSet; }));
}

class HazardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    h.StartPlaying(1);
    // Every letter on screen and free to drop, each at its own x.
    for (int m = 0; m < game::kLetterCount; ++m)
      g.Letters[m] = {LetterX(m), static_cast<int16_t>(m < 6 ? 5 : 40), 4, 0, kSet, kClear};
    // Puts the cannon at x 100, the x that bombs are later expected to drop at.
    input::MouseMove(g, 100);
    h.p.clock = kT;
    h.p.effects.clear();
    h.p.music.clear();
  }

  // Gives each letter its own x, 10 + 40 per index: letter 3 is at 130.
  static int16_t LetterX(int m) { return static_cast<int16_t>(10 + 40 * m); }

  // One spawn call with the given time since the last attempt; true when it
  // was an attempt.
  bool Attempt(int32_t score, uint32_t elapsed) {
    g.Score = score;
    g.HazardTick = static_cast<int32_t>(kT);
    h.p.clock = kT + elapsed;
    game::SpawnHazard(g, h.p);
    // SpawnHazard restamps HazardTick on every attempt, whether or not anything dropped, and only
    // then.
    return g.HazardTick != static_cast<int32_t>(kT);
  }

  // True when any stone or bomb slot differs from the snapshot taken before the attempt.
  bool Dropped(const std::array<game::Actor, 12>& stones, const std::array<game::Actor, 12>& bombs) const {
    for (int m = 0; m < game::kHazardCount; ++m)
      if (!Same(stones[m], g.Stones[m]) || !Same(bombs[m], g.Bombs[m])) return true;
    return false;
  }

  std::vector<int> EffectsPlayed() const {
    std::vector<int> out;
    // A stopped effect is logged as -1 - index, so stopping effect 0 shows as -1 and never matches
    // a played index.
    for (const media::EffectEvent& e : h.p.effects) out.push_back(e.play ? e.index : -1 - e.index);
    return out;
  }

  HeadlessGame h{21};
  game::Game& g = h.g;
};

TEST_F(HazardsTest, AttemptsComeStrictlyAfterTheIntervalOfTheScore) {
  // The interval is 750 ms up to 3000 points, 500 up to 6000, 300 up to 10000 and 250 above. An
  // attempt needs strictly more than the interval.
  const std::pair<int32_t, uint32_t> cases[] = {{500, 750},  {3000, 750},  {3001, 500},  {6000, 500},
                                                {6001, 300}, {10000, 300}, {10001, 250}, {99999, 250}};
  for (const auto& [score, interval] : cases) {
    EXPECT_FALSE(Attempt(score, interval)) << "score " << score << " at " << interval << " ms";
    EXPECT_TRUE(Attempt(score, interval + 1)) << "score " << score << " at " << interval + 1 << " ms";
    EXPECT_EQ(g.HazardTick, static_cast<int32_t>(kT + interval + 1));
  }
  for (game::Actor& a : g.Stones) a.Active = kClear;
  for (game::Actor& a : g.Bombs) a.Active = kClear;
  // Below 500 points there is no attempt at all, even after 1000 s.
  EXPECT_FALSE(Attempt(499, 1000000)) << "no hazards below 500 points";
  EXPECT_EQ(CountActive(g.Stones) + CountActive(g.Bombs), 0);
}

struct DropCase {
  const char* name;
  std::function<void(game::Game&, int)> setUp;  // applied to every letter m
  bool drops;
};

class DropConditionTest : public HazardsTest, public ::testing::WithParamInterface<DropCase> {};

// Every case applies its change to all letters. An attempt always happens, but a letter drops only
// when its x lies in 1 to 589, it is not caught, and both its stone and bomb slots are free.
TEST_P(DropConditionTest, OnlyAFreeLetterOnScreenDropsButEveryAttemptCounts) {
  const DropCase& c = GetParam();
  for (int m = 0; m < game::kLetterCount; ++m) c.setUp(g, m);
  const auto stones = g.Stones;
  const auto bombs = g.Bombs;
  // 1000 points means a 750 ms interval, so 751 ms is just past it.
  EXPECT_TRUE(Attempt(1000, 751));
  EXPECT_EQ(Dropped(stones, bombs), c.drops);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropConditionTest,
    ::testing::Values(
        DropCase{"AtX1", [](game::Game& g, int m) { g.Letters[m].X = 1; }, true},
        DropCase{"AtX0", [](game::Game& g, int m) { g.Letters[m].X = 0; }, false},
        DropCase{"AtX589", [](game::Game& g, int m) { g.Letters[m].X = 589; }, true},
        DropCase{"AtX590", [](game::Game& g, int m) { g.Letters[m].X = 590; }, false},
        DropCase{"OffToTheRight", [](game::Game& g, int m) { g.Letters[m].X = 900; }, false},
        DropCase{"Caught", [](game::Game& g, int m) { g.Letters[m].Caught = kSet; }, false},
        DropCase{"StoneSlotBusy", [](game::Game& g, int m) { g.Stones[m] = {-999, 0, 0, 10, kSet, kClear}; }, false},
        DropCase{"BombSlotBusy", [](game::Game& g, int m) { g.Bombs[m] = {-999, 0, 0, 10, kSet, kClear}; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardsTest, AStoneDropsFromItsLetter) {
  // At 1000 points only stones drop. Each of 30 tries yields one stone at its letter's x, 30 below
  // the letter, falling 10 per update.
  for (int attempt = 0; attempt < 30; ++attempt) {
    for (game::Actor& stone : g.Stones) stone.Active = kClear;
    ASSERT_TRUE(Attempt(1000, 751));
    ASSERT_EQ(CountActive(g.Stones), 1);
    for (int m = 0; m < game::kHazardCount; ++m) {
      if (g.Stones[m].Active != kSet) continue;
      EXPECT_EQ(g.Stones[m].X, LetterX(m));
      EXPECT_EQ(g.Stones[m].Y, g.Letters[m].Y + 30);
      EXPECT_EQ(g.Stones[m].DY, 10);
    }
  }
  EXPECT_TRUE(h.p.effects.empty()) << "a stone falls silently";
}

struct BombOddsCase {
  int16_t hintMode;
  int32_t score;
  // How often a drop is a bomb: on average one attempt in this many.
  int oneIn;  // 0: never
  // The expected fall speed of a bomb in this case.
  int16_t dy;
};

class BombOddsTest : public HazardsTest, public ::testing::WithParamInterface<BombOddsCase> {};

TEST_P(BombOddsTest, BombsFallAtTheCannonWithOddsByScoreAndHintMode) {
  const BombOddsCase& c = GetParam();
  g.HintMode = c.hintMode;
  // At one in 40, 4000 attempts expect 100 bombs, accepted between 60 and 140.
  constexpr int kAttempts = 4000;
  int bombs = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    for (game::Actor& a : g.Stones) a.Active = kClear;
    for (game::Actor& a : g.Bombs) a.Active = kClear;
    h.p.effects.clear();
    // 10000 ms exceeds every interval, so each call is an attempt.
    ASSERT_TRUE(Attempt(c.score, 10000));
    ASSERT_EQ(CountActive(g.Stones) + CountActive(g.Bombs), 1);
    for (int m = 0; m < game::kHazardCount; ++m) {
      const game::Actor& bomb = g.Bombs[m];
      if (bomb.Active != kSet) continue;
      ++bombs;
      EXPECT_EQ(bomb.X, 100) << "at the cannon's x, not the letter's";
      EXPECT_EQ(bomb.Y, g.Letters[m].Y + 30);
      EXPECT_EQ(bomb.DY, c.dy);
      ASSERT_EQ(h.p.effects.size(), 1u);
      EXPECT_EQ(h.p.effects[0].index, 6);
      // The pan follows the cannon's x: (100 - 320) * 10 = -2200.
      EXPECT_EQ(h.p.effects[0].pan, -2200);
    }
  }
  if (c.oneIn == 0) {
    EXPECT_EQ(bombs, 0);
  } else {
    // Four to six standard deviations either side of the expected count.
    const double expected = static_cast<double>(kAttempts) / c.oneIn;
    EXPECT_GT(bombs, expected * 0.6);
    EXPECT_LT(bombs, expected * 1.4);
  }
}

// In hint mode 1, bombs start at 5000 points at one in 40, falling 10 per update, and from 7500
// come at one in 20, falling 13. Hint mode 2 moves both thresholds to 10000 and 15000.
INSTANTIATE_TEST_SUITE_P(Scores, BombOddsTest,
                         ::testing::Values(BombOddsCase{1, 4999, 0, 0}, BombOddsCase{1, 5000, 40, 10},
                                           BombOddsCase{1, 7499, 40, 10}, BombOddsCase{1, 7500, 20, 13},
                                           BombOddsCase{2, 9999, 0, 0}, BombOddsCase{2, 10000, 40, 10},
                                           BombOddsCase{2, 14999, 40, 10}, BombOddsCase{2, 15000, 20, 13}));

TEST_F(HazardsTest, HazardsFallUntilTheyPassTheBottom) {
  struct Case {
    bool bomb;
    int16_t y, dy, yAfter;
    bool active;
  };
  // A hazard stays while its new y is at most 480: a stone at 471 moves to 481 and is removed, and
  // a bomb at 468 plus 13 likewise.
  const Case cases[] = {{false, 440, 10, 450, true}, {false, 470, 10, 480, true}, {false, 471, 10, 481, false},
                        {true, 430, 13, 443, true},  {true, 467, 13, 480, true},  {true, 468, 13, 481, false}};
  // Moves the cannon away from x 20 so the falling hazard cannot hit it.
  input::MouseMove(g, 500);
  for (const Case& c : cases) {
    for (game::Actor& a : g.Stones) a.Active = kClear;
    for (game::Actor& a : g.Bombs) a.Active = kClear;
    auto& slots = c.bomb ? g.Bombs : g.Stones;
    slots[2] = {20, c.y, 0, c.dy, kSet, kClear};
    game::UpdateHazards(g, h.p);
    // Flip ends the frame so Copies reports only this update's drawing.
    h.p.Flip();
    EXPECT_EQ(slots[2].Y, c.yAfter);
    EXPECT_EQ(slots[2].Active, c.active ? kSet : kClear) << "at y " << c.yAfter;
    // Drawn unclipped where it was before the move: not at all once it reaches past the bottom.
    const std::vector<media::CopyOp> copies = h.Copies();
    const int height = c.bomb ? 50 : 30;
    // A stone is 30 high and a bomb 50. It is drawn at its old y only if it fits there, so a stone
    // from 440 is drawn but one from 470 is not.
    ASSERT_EQ(copies.size(), c.y + height <= 480 ? 1u : 0u) << "at y " << c.y;
    if (copies.empty()) continue;
    EXPECT_EQ(copies[0].sprite, c.bomb ? media::Sprite::Bakudan : media::Sprite::Stone);
    EXPECT_EQ(copies[0].x, 20);
    EXPECT_EQ(copies[0].y, c.y);
    EXPECT_TRUE(copies[0].keyed);
  }
}

struct CannonHitCase {
  bool bomb;
  int16_t x, y;  // after the move; the cannon stands at (300, 369)
  bool hit;
};

class CannonHitTest : public HazardsTest, public ::testing::WithParamInterface<CannonHitCase> {};

// The cannon stands at x 300 and y 369. A hazard's top-left after the move hits when x lies in 255
// to 345 and y in 344 to 474 for a stone, or 324 to 474 for a bomb.
TEST_P(CannonHitTest, AHazardHitsWhenItTouchesTheCannonShrunkByFive) {
  const CannonHitCase& c = GetParam();
  input::MouseMove(g, 300);
  g.Lives = 5;
  (c.bomb ? g.Bombs : g.Stones)[0] = {c.x, static_cast<int16_t>(c.y - 10), 0, 10, kSet, kClear};
  game::UpdateHazards(g, h.p);
  // A stone hit takes one of five points; a bomb hit is seen through Dying.
  const bool hit = c.bomb ? g.Dying == kSet : g.Lives == 4;
  EXPECT_EQ(hit, c.hit);
}

INSTANTIATE_TEST_SUITE_P(Edges, CannonHitTest,
                         ::testing::Values(CannonHitCase{false, 255, 400, true}, CannonHitCase{false, 254, 400, false},
                                           CannonHitCase{false, 345, 400, true}, CannonHitCase{false, 346, 400, false},
                                           CannonHitCase{false, 300, 344, true}, CannonHitCase{false, 300, 343, false},
                                           CannonHitCase{false, 300, 474, true}, CannonHitCase{false, 300, 475, false},
                                           CannonHitCase{true, 255, 400, true}, CannonHitCase{true, 254, 400, false},
                                           CannonHitCase{true, 345, 400, true}, CannonHitCase{true, 346, 400, false},
                                           CannonHitCase{true, 300, 324, true}, CannonHitCase{true, 300, 323, false},
                                           CannonHitCase{true, 300, 474, true}, CannonHitCase{true, 300, 475, false}));

TEST_F(HazardsTest, APauseFreezesHazardsAndTheirHitsUntilItEnds) {
  input::MouseMove(g, 300);
  g.Score = 1000;
  // HazardTick is 5 s old, so without the pause an attempt would be due at once.
  g.HazardTick = static_cast<int32_t>(kT - 5000);
  g.Lives = 5;
  g.Stones[3] = {300, 400, 0, 10, kSet, kClear};  // over the cannon
  g.Paused = kSet;
  h.Frames(5);
  EXPECT_EQ(g.Stones[3].Y, 400);
  EXPECT_EQ(g.Lives, 5);
  EXPECT_EQ(g.HazardTick, static_cast<int32_t>(kT - 5000));
  EXPECT_EQ(CountActive(g.Stones) + CountActive(g.Bombs), 1);
  bool stoneDrawn = false;
  for (const media::CopyOp& c : h.Copies()) stoneDrawn |= c.sprite == media::Sprite::Stone && c.y == 400;
  EXPECT_TRUE(stoneDrawn) << "a frozen stone is still drawn";

  g.Paused = kClear;
  h.Frames(1);
  EXPECT_EQ(g.Lives, 4) << "it hits in the first frame after the pause";
  // Because the pause left HazardTick untouched, the first frame after it makes an attempt and
  // restamps the tick.
  EXPECT_EQ(static_cast<uint32_t>(g.HazardTick), h.p.clock) << "the first attempt comes at once";
}

TEST_F(HazardsTest, AStoneCostsOnePointOfEnergyAndStartsOnePieceOfDebris) {
  // 319 and 320 lie either side of the middle at 320. The pan is (x - 320) * 10, giving -10 and 0,
  // and the debris heads right from 319 and left from 320.
  for (int16_t cannonX : {319, 320}) {
    for (game::Actor& piece : g.Fragments) piece.Active = kClear;
    h.p.effects.clear();
    input::MouseMove(g, cannonX);
    g.Lives = 5;
    g.Stones[7] = {cannonX, 390, 0, 10, kSet, kClear};
    game::UpdateHazards(g, h.p);
    EXPECT_EQ(g.Lives, 4);
    EXPECT_EQ(g.Stones[7].Active, kClear);
    EXPECT_EQ(g.Cannon.Active, kSet);
    EXPECT_EQ(g.Dying, kClear);
    ASSERT_EQ(h.p.effects.size(), 1u);
    EXPECT_EQ(h.p.effects[0].index, 0);
    EXPECT_EQ(h.p.effects[0].pan, (cannonX - 320) * 10);
    EXPECT_TRUE(h.p.music.empty());
    const game::Actor& piece = g.Fragments[0];
    EXPECT_EQ(piece.Active, kSet);
    EXPECT_EQ(piece.X, cannonX);
    EXPECT_EQ(piece.Y, 369);
    EXPECT_EQ(piece.DY, -5);
    EXPECT_EQ(piece.DX, cannonX < 320 ? 5 : -5) << "towards the middle";
    EXPECT_EQ(g.Fragments[1].Active, kClear);
  }
}

struct DeathCase {
  const char* name;
  bool bomb;
  int16_t lives;
  game::Flag musicOn;
};

class DestructionTest : public HazardsTest, public ::testing::WithParamInterface<DeathCase> {};

// A stone in slot 1 is checked before a stone in slot 2 and a bomb in slot 5, and so destroys the
// cannon first. Hazards far from the cannon are cleared as well.
TEST_P(DestructionTest, TheLastPointOrABombDestroysTheCannon) {
  const DeathCase& c = GetParam();
  input::MouseMove(g, 450);
  g.Lives = c.lives;
  g.MusicOn = c.musicOn;
  // More hazards over the cannon, tested after the first: none of them hits.
  (c.bomb ? g.Bombs : g.Stones)[1] = {450, 390, 0, 10, kSet, kClear};
  if (!c.bomb) g.Stones[2] = {450, 390, 0, 10, kSet, kClear};
  g.Bombs[5] = {450, 390, 0, 10, kSet, kClear};
  g.Stones[9] = {20, 100, 0, 10, kSet, kClear};
  g.Bombs[10] = {20, 200, 0, 10, kSet, kClear};
  game::UpdateHazards(g, h.p);

  EXPECT_EQ(g.Lives, 0);
  EXPECT_EQ(g.Dying, kSet);
  EXPECT_EQ(g.Cannon.Active, kClear);
  EXPECT_EQ(CountActive(g.Stones), 0);
  EXPECT_EQ(CountActive(g.Bombs), 0);
  EXPECT_EQ(g.MusicOn, kClear);
  EXPECT_EQ(g.MusicWasOn, c.musicOn);
  EXPECT_EQ(h.p.music, std::vector<std::string>{"stop song"});
  // A stone plays its hit effect 0, then 8; a bomb plays only 8.
  const std::vector<int> expected = c.bomb ? std::vector<int>{8} : std::vector<int>{0, 8};
  EXPECT_EQ(EffectsPlayed(), expected) << "the bomb's whine is not stopped";
  // The pan of the cannon at 450 is (450 - 320) * 10 = 1300.
  EXPECT_EQ(h.p.effects.back().pan, 1300);
  EXPECT_EQ(g.Fragments[0].Active, kSet);
  EXPECT_EQ(g.Fragments[1].Active, kClear) << "one piece of debris";
}

INSTANTIATE_TEST_SUITE_P(Cases, DestructionTest,
                         ::testing::Values(DeathCase{"LastPointMusicOn", false, 1, kSet},
                                           DeathCase{"LastPointMusicOff", false, 1, kClear},
                                           DeathCase{"BombAtFullEnergy", true, 20, kSet},
                                           DeathCase{"BombMusicOff", true, 3, kClear}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardsTest, DebrisLeavesBeyondTheScreenAndTheFirstPieceOutEndsTheGame) {
  struct Case {
    int16_t x, y;  // after the move
    bool leaves;
  };
  // Debris stays while x lies in 0 to 640 and y in 0 to 480, and leaves one step beyond.
  const Case cases[] = {{640, 200, false}, {641, 200, true}, {0, 200, false},   {-1, 200, true},
                        {300, 0, false},   {300, -1, true},  {300, 480, false}, {300, 481, true}};
  for (bool dying : {false, true}) {
    for (const Case& c : cases) {
      g.Dying = dying ? kSet : kClear;
      g.GameOverShown = kClear;
      g.GoldBonus = kSet;
      h.p.effects.clear();
      // Placed one step short of the case's position, moving 1 in x and y.
      g.Fragments[4] = {static_cast<int16_t>(c.x - 1), static_cast<int16_t>(c.y - 1), 1, 1, kSet, kClear};
      game::UpdateFragments(g, h.p);
      SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + (dying ? " dying" : ""));
      EXPECT_EQ(g.Fragments[4].Active, c.leaves ? kClear : kSet);
      // Leaving ends the game only while dying: GameOverShown is set, GoldBonus is cleared and
      // effect 4 plays.
      const bool over = dying && c.leaves;
      EXPECT_EQ(g.GameOverShown, over ? kSet : kClear);
      EXPECT_EQ(g.GoldBonus, over ? kClear : kSet);
      EXPECT_EQ(EffectsPlayed(), over ? std::vector<int>{4} : std::vector<int>{});
    }
  }
}

TEST_F(HazardsTest, TheGameIsOverWhenTheFatalDebrisLeaves) {
  // Each pair is a cannon x and the number of debris updates after which the game is over, one
  // update and no sooner.
  const std::pair<int16_t, int> cases[] = {{319, 65}, {320, 65}, {300, 69}, {1, 74}, {589, 74}};
  for (const auto& [cannonX, moves] : cases) {
    // A fresh game for each case, so no debris is left from the one before.
    HeadlessGame run(2);
    run.Start();
    run.StartPlaying(1);
    input::MouseMove(run.g, cannonX);
    run.g.Lives = 1;
    run.g.Stones[0] = {cannonX, 400, 0, 10, kSet, kClear};
    game::UpdateHazards(run.g, run.p);
    ASSERT_EQ(run.g.Dying, kSet);
    for (int k = 1; k < moves; ++k) game::UpdateFragments(run.g, run.p);
    EXPECT_EQ(run.g.GameOverShown, kClear) << "cannon at " << cannonX;
    game::UpdateFragments(run.g, run.p);
    EXPECT_EQ(run.g.GameOverShown, kSet) << "cannon at " << cannonX << " after " << moves << " moves";
  }
}

TEST_F(HazardsTest, WithAllTenPiecesFlyingAHitStartsNoDebris) {
  for (int i = 0; i < game::kFragmentCount; ++i)
    g.Fragments[i] = {static_cast<int16_t>(20 + i), 300, 0, -1, kSet, kClear};
  // Piece 6 is one step from passing x 640.
  g.Fragments[6] = {639, 300, 5, -1, kSet, kClear};  // about to leave
  const auto before = g.Fragments;
  input::MouseMove(g, 300);
  g.Lives = 1;
  g.Stones[0] = {300, 400, 0, 10, kSet, kClear};
  game::UpdateHazards(g, h.p);
  ASSERT_EQ(g.Dying, kSet);
  // With every piece already flying, the hit adds and changes no debris.
  for (int i = 0; i < game::kFragmentCount; ++i) EXPECT_TRUE(Same(g.Fragments[i], before[i])) << "piece " << i;
  game::UpdateFragments(g, h.p);
  // Piece 6 leaving the screen now counts as the fatal debris.
  EXPECT_EQ(g.GameOverShown, kSet) << "an older piece leaving ends the game as well";
}

TEST_F(HazardsTest, ABlastMarkIsDrawnUntilItsFirstFrameAfterOneSecond) {
  g.Blasts[8] = {120, 210, 0, 0, kSet, kClear};
  // BlastTick is the clock at which the mark appeared.
  g.BlastTick[8] = 50000;
  auto drawn = [&](uint32_t now) {
    h.p.clock = now;
    game::DrawBlasts(g, h.p);
    h.p.Flip();
    const std::vector<media::CopyOp> copies = h.Copies();
    for (const media::CopyOp& c : copies) {
      EXPECT_EQ(c.sprite, media::Sprite::Bakuhatu2);
      EXPECT_EQ(c.x, 120);
      EXPECT_EQ(c.y, 210);
      EXPECT_TRUE(c.keyed);
    }
    return copies.size() == 1;
  };
  EXPECT_TRUE(drawn(50000));
  EXPECT_TRUE(drawn(51000));
  EXPECT_EQ(g.Blasts[8].Active, kSet);
  // At 51001, more than 1000 ms after its tick, the mark is drawn one last time and cleared; at
  // 51002 it is gone.
  EXPECT_TRUE(drawn(51001));
  EXPECT_EQ(g.Blasts[8].Active, kClear);
  EXPECT_FALSE(drawn(51002));
}

TEST_F(HazardsTest, TimersSurviveTheClockPassingItsTop) {
  // The unsigned clock wraps to 0 after the first tick; it passes the top of
  // the signed range after the second.
  for (const int32_t tick : {-100, INT32_MAX - 100}) {
    // For a tick of -100 the unsigned value is 4294967196, and adding 750 wraps the sum to 650.
    // The elapsed time must still come out as 750.
    const uint32_t now = static_cast<uint32_t>(tick) + 750;
    g.Score = 1000;
    g.HazardTick = tick;
    h.p.clock = now;
    game::SpawnHazard(g, h.p);
    EXPECT_EQ(g.HazardTick, tick) << "750 ms have not passed";
    h.p.clock = now + 1;
    game::SpawnHazard(g, h.p);
    EXPECT_EQ(static_cast<uint32_t>(g.HazardTick), now + 1);

    g.Blasts[0] = {10, 10, 0, 0, kSet, kClear};
    g.BlastTick[0] = tick;
    // 250 ms past now is exactly 1000 ms after the tick, so the mark stays; one more millisecond
    // clears it.
    h.p.clock = now + 250;  // 1000 ms after the tick
    game::DrawBlasts(g, h.p);
    EXPECT_EQ(g.Blasts[0].Active, kSet);
    h.p.clock = now + 251;
    game::DrawBlasts(g, h.p);
    EXPECT_EQ(g.Blasts[0].Active, kClear);
  }
}

TEST_F(HazardsTest, WhileDyingNoHazardIsDroppedMovedOrDrawn) {
  g.Score = 8000;
  // HazardTick is old enough for an attempt, so its staying unchanged shows no attempt was made
  // while dying.
  g.HazardTick = static_cast<int32_t>(kT - 5000);
  g.Bombs[2] = {100, 200, 0, 10, kSet, kClear};
  g.Dying = kSet;
  g.Cannon.Active = kClear;
  h.Frames(3);
  EXPECT_EQ(g.Bombs[2].Y, 200);
  EXPECT_EQ(g.HazardTick, static_cast<int32_t>(kT - 5000));
  EXPECT_EQ(CountActive(g.Stones) + CountActive(g.Bombs), 1);
  // A bomb still in its slot must not be drawn while dying.
  for (const media::CopyOp& c : h.Copies()) EXPECT_NE(c.sprite, media::Sprite::Bakudan);
}

}  // namespace

// Setting a round up: the letters' start positions and speed, their texts,
// what a new round resets and keeps, and the bonus round.

#include "game/round.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/idioms.h"
#include "media/utf8.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using testing_support::HeadlessGame;

// The pool as at the start of a game, so that any number of rounds can be set up.
void FreshPool(game::Game& g) {
  // Clears every drawn mark and zeroes both counters, so each NewRound draws from a full pool
  // however many rounds a test has already run.
  std::fill(g.Drawn.begin(), g.Drawn.end(), kClear);
  g.DrawCount = 0;
  g.CycleCount = 0;
}

class RoundTest : public ::testing::Test {
 protected:
  // HintMode 1 is the mode whose fast-speed threshold is a score of 2500 in the speed cases below;
  // tests that need another mode overwrite it.
  void SetUp() override {
    h.Start();
    h.g.HintMode = 1;
  }

  // The pool is reset before each round, so a loop of 200 rounds cannot exhaust it.
  void NewRound() {
    FreshPool(h.g);
    game::NewRound(h.g, h.p);
  }

  HeadlessGame h{11};
};

// Each row of six letters is spaced 120 apart, and the second row is shifted by 60. Rightward
// letters start left of x 0, and leftward letters start from 640 upward. For example, letter 7
// starts at -180 moving right or at 820 moving left.
constexpr int16_t kRightwardX[12] = {0, -120, -240, -360, -480, -600, -60, -180, -300, -420, -540, -660};
constexpr int16_t kLeftwardX[12] = {640, 760, 880, 1000, 1120, 1240, 700, 820, 940, 1060, 1180, 1300};

TEST_F(RoundTest, LettersStartBeyondTheEdgeTheyEnterFrom) {
  bool seenRight = false, seenLeft = false;
  for (int round = 0; round < 40; ++round) {
    NewRound();
    // Letter 0's sign of DX decides the direction for the whole round, and 40 rounds must show
    // both directions.
    const bool right = h.g.Letters[0].DX > 0;
    (right ? seenRight : seenLeft) = true;
    for (int i = 0; i < game::kLetterCount; ++i) {
      const game::Actor& letter = h.g.Letters[i];
      SCOPED_TRACE("round " + std::to_string(round) + ", letter " + std::to_string(i));
      EXPECT_EQ(letter.X, right ? kRightwardX[i] : kLeftwardX[i]);
      // The first six letters form the row at y 5 and the rest the row at y 40.
      EXPECT_EQ(letter.Y, i < 6 ? 5 : 40);
      EXPECT_EQ(letter.DX, h.g.Letters[0].DX);  // all move alike
      EXPECT_EQ(letter.DY, 0);
      EXPECT_EQ(letter.Active, kSet);
      EXPECT_EQ(letter.Caught, kClear);
    }
  }
  EXPECT_TRUE(seenRight);
  EXPECT_TRUE(seenLeft);
}

// The speed set is the exact set of |DX| values that rounds at this hint mode and score may
// produce.
struct SpeedCase {
  int16_t hintMode;
  int32_t score;
  std::set<int> speeds;
};

class RoundSpeedTest : public RoundTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RoundSpeedTest, SpeedIsFourBelowTheThresholdAndThreeToSixFromIt) {
  const SpeedCase& c = GetParam();
  h.g.HintMode = c.hintMode;
  h.g.Score = c.score;
  std::set<int> speeds;
  for (int round = 0; round < 200; ++round) {
    NewRound();
    // Only the magnitude is collected, because direction is tested separately.
    speeds.insert(std::abs(h.g.Letters[0].DX));
  }
  EXPECT_EQ(speeds, c.speeds);
}

const std::set<int> kSlow{4};
const std::set<int> kFast{3, 4, 5, 6};
// With HintMode 1 the switch happens between 2499 and 2500, and with HintMode 2 between 4999 and
// 5000. HintMode 2 at 2500 stays slow.
INSTANTIATE_TEST_SUITE_P(Thresholds, RoundSpeedTest,
                         ::testing::Values(SpeedCase{1, 0, kSlow}, SpeedCase{1, 2499, kSlow}, SpeedCase{1, 2500, kFast},
                                           SpeedCase{2, 2500, kSlow}, SpeedCase{2, 4999, kSlow},
                                           SpeedCase{2, 5000, kFast}, SpeedCase{1, 100000, kFast}));

// Splits the text into UTF-8 code points, one string each, so multi-byte characters are compared
// as whole units.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t k = 0; k < media::CodePointCount(text); ++k) out.emplace_back(media::CodePointAt(text, k));
  return out;
}

TEST_F(RoundTest, TheTwelveLettersAreTheCandidatesCharactersEachUsedOnce) {
  bool sawShuffle = false;
  for (int round = 0; round < 50; ++round) {
    NewRound();
    std::vector<std::string> expected = Characters(game::CandidateLetters(h.g));
    ASSERT_EQ(expected.size(), 12u);
    std::vector<std::string> letters(h.g.LetterText.begin(), h.g.LetterText.end());
    // A single round whose order differs from the candidate's order counts as a shuffle; sorting
    // both then checks that the letters are the same.
    if (letters != expected) sawShuffle = true;
    std::sort(expected.begin(), expected.end());
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, expected) << "round " << round;
  }
  EXPECT_TRUE(sawShuffle) << "the letters are never shuffled";
}

// Bombs, bullets, fragments and blasts keep flying across a new round, while stones are cleared.
// The cannon is re-shown at y 369 with its x kept. SlotX goes from 520 to 420, and only Answers[2]
// is emptied.
TEST_F(RoundTest, ANewRoundResetsTheRoundAndKeepsWhatFliesOn) {
  game::Game& g = h.g;
  g.WordCount = 2;
  g.RowY = 380;
  g.Answers[1] = "気宇壮大";
  g.Answers[2] = "挙措";
  g.SlotX = 520;
  g.RoundWords = 2;
  g.Cannon = {123, 0, 0, 0, kClear, kClear};  // hidden after a destruction
  for (int i = 0; i < game::kHazardCount; ++i) {
    g.Stones[i] = {static_cast<int16_t>(10 * i), 200, 0, 10, kSet, kClear};
    g.Bombs[i] = {static_cast<int16_t>(10 * i), 250, 0, 13, i % 2 ? kSet : kClear, kClear};
  }
  g.Bullets[4] = {50, 100, 0, 20, kSet, kClear};
  g.Fragments[1] = {60, 300, 5, -5, kSet, kClear};
  g.Blasts[2] = {70, 200, 0, 0, kSet, kClear};
  // This copy is taken before NewRound so that every bomb's Active flag and Y can be compared
  // afterward.
  const auto bombs = g.Bombs;

  game::NewRound(g, h.p);

  EXPECT_EQ(g.RoundWords, 0);
  EXPECT_EQ(g.Cannon.Active, kSet);
  EXPECT_EQ(g.Cannon.Y, 369);
  EXPECT_EQ(g.Cannon.X, 123);
  EXPECT_EQ(g.SlotX, 420);
  EXPECT_EQ(g.Answers[2], "");
  EXPECT_EQ(g.Answers[1], "気宇壮大");
  EXPECT_EQ(g.WordCount, 2);
  EXPECT_EQ(g.RowY, 380);
  for (int i = 0; i < game::kHazardCount; ++i) {
    EXPECT_EQ(g.Stones[i].Active, kClear) << "stone " << i;
    EXPECT_EQ(g.Bombs[i].Active, bombs[i].Active) << "bomb " << i;
    EXPECT_EQ(g.Bombs[i].Y, bombs[i].Y) << "bomb " << i;
  }
  EXPECT_EQ(g.Bullets[4].Active, kSet);
  EXPECT_EQ(g.Fragments[1].Active, kSet);
  EXPECT_EQ(g.Blasts[2].Active, kSet);
}

TEST_F(RoundTest, AboutOneRoundInTenIsABonusRoundAnnouncedByEffect3) {
  constexpr int kRounds = 1000;
  int bonusRounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    h.g.GoldBonus = kClear;
    // Effects are cleared each round so that only the sounds this round played are inspected.
    h.p.effects.clear();
    NewRound();
    if (h.g.GoldBonus == kSet) {
      ++bonusRounds;
      ASSERT_EQ(h.p.effects.size(), 1u);
      EXPECT_TRUE(h.p.effects[0].play);
      EXPECT_EQ(h.p.effects[0].index, 3);
      EXPECT_EQ(h.p.effects[0].pan, 0);
    } else {
      EXPECT_TRUE(h.p.effects.empty()) << "round " << round;
    }
  }
  // 100 expected; the bounds are about six standard deviations wide.
  EXPECT_GT(bonusRounds, 45);
  // With 1000 rounds at about one in ten, any count from 46 to 159 passes.
  EXPECT_LT(bonusRounds, 160);
}

// GoldBonus is set before every round, so any reset inside NewRound would show in the very next
// check.
TEST_F(RoundTest, ANewRoundNeverClearsTheBonusItself) {
  for (int round = 0; round < 30; ++round) {
    h.g.GoldBonus = kSet;
    NewRound();
    EXPECT_EQ(h.g.GoldBonus, kSet) << "round " << round;
  }
}

}  // namespace

// The draw pool: every idiom once per cycle of 102 draws, two cycles a game,
// three different candidates a round, the hint following the first of them,
// and the count of idioms still to come shown in the HUD.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frame/hud.h"
#include "game/idioms.h"
#include "game/round.h"
#include "test_support.h"

namespace {

using game::kSet;
using testing_support::HeadlessGame;

bool AllClear(const std::vector<game::Flag>& flags) {
  return std::all_of(flags.begin(), flags.end(), [](game::Flag f) { return f == game::kClear; });
}

int CountSet(const std::vector<game::Flag>& flags) {
  return static_cast<int>(std::count(flags.begin(), flags.end(), kSet));
}

class DrawPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { h.Start(); }

  // One whole cycle; marks an idiom solved half-way so the end of the cycle
  // has something to clear.
  std::vector<int16_t> DrawCycle() {
    std::vector<int16_t> drawn;
    for (int k = 0; k < game::kIdiomCount; ++k) {
      drawn.push_back(game::DrawIdiom(h.g, h.p));
      if (k == 50) h.g.Solved[drawn.back()] = kSet;
      if (k < game::kIdiomCount - 1) {
        EXPECT_EQ(CountSet(h.g.Drawn), k + 1) << "after draw " << k + 1;
        EXPECT_EQ(h.g.Drawn[drawn.back()], kSet);
      }
    }
    return drawn;
  }

  HeadlessGame h{7};
};

void ExpectEveryIdiomOnce(std::vector<int16_t> drawn) {
  std::sort(drawn.begin(), drawn.end());
  std::vector<int16_t> all(game::kIdiomCount);
  for (int i = 0; i < game::kIdiomCount; ++i) all[i] = static_cast<int16_t>(i);
  EXPECT_EQ(drawn, all);
}

TEST_F(DrawPoolTest, FirstCycleDrawsEveryIdiomOnceThenStartsAfresh) {
  const std::vector<int16_t> drawn = DrawCycle();
  ExpectEveryIdiomOnce(drawn);
  EXPECT_EQ(h.g.DrawCount, 0);
  EXPECT_EQ(h.g.CycleCount, 1);
  EXPECT_TRUE(AllClear(h.g.Drawn));
  EXPECT_TRUE(AllClear(h.g.Solved));
}

TEST_F(DrawPoolTest, SecondCycleDrawsEveryIdiomOnceAndEndsInTheTerminalState) {
  DrawCycle();
  std::vector<int16_t> second;
  for (int k = 0; k < game::kIdiomCount; ++k) {
    second.push_back(game::DrawIdiom(h.g, h.p));
    if (k < game::kIdiomCount - 1) {
      EXPECT_EQ(h.g.DrawCount, k + 1);
      EXPECT_FALSE(game::AllDrawsPlayed(h.g));
    }
    if (k == 20) h.g.Solved[second.back()] = kSet;
  }
  ExpectEveryIdiomOnce(second);
  EXPECT_EQ(h.g.DrawCount, 102);
  EXPECT_EQ(h.g.CycleCount, 2);
  EXPECT_TRUE(game::AllDrawsPlayed(h.g));
  EXPECT_TRUE(AllClear(h.g.Drawn));
  EXPECT_TRUE(AllClear(h.g.Solved));
}

TEST_F(DrawPoolTest, EveryRoundOfAGameHasThreeDifferentCandidates) {
  h.g.HintMode = 1;
  for (int round = 1; round <= 68; ++round) {
    game::DrawCandidates(h.g, h.p);
    const std::set<int16_t> distinct(h.g.Candidates.begin(), h.g.Candidates.end());
    EXPECT_EQ(distinct.size(), 3u) << "round " << round;
    // A cycle always ends on the third draw of its 34th round.
    const int16_t expectedCount = round == 34 ? 0 : round == 68 ? 102 : static_cast<int16_t>(3 * (round % 34));
    EXPECT_EQ(h.g.DrawCount, expectedCount) << "round " << round;
  }
  EXPECT_TRUE(game::AllDrawsPlayed(h.g));
}

TEST_F(DrawPoolTest, HintFollowsTheFirstCandidateOnlyInHintMode1) {
  h.g.HintMode = 1;
  for (int round = 0; round < 5; ++round) {
    game::DrawCandidates(h.g, h.p);
    EXPECT_EQ(h.g.HintIdiom, h.g.Candidates[0]);
    EXPECT_EQ(h.g.HintText, h.g.Meaning[h.g.Candidates[0]]);
  }

  h.g.HintMode = 2;
  h.g.HintText = h.g.Meaning[60];  // the meaning of the last idiom answered
  h.g.HintIdiom = 60;
  for (int round = 0; round < 5; ++round) {
    game::DrawCandidates(h.g, h.p);
    EXPECT_EQ(h.g.HintText, h.g.Meaning[60]);
    EXPECT_EQ(h.g.HintIdiom, 60);
  }
}

// The HUD's "残り" line during the given round of a game started from the title.
std::string RemainingDuringRound(int round) {
  HeadlessGame h(3);
  h.Start();
  h.StartPlaying(1);
  for (int r = 2; r <= round; ++r) game::NewRound(h.g, h.p);
  frame::DrawHud(h.g, h.p);
  h.p.Flip();
  for (const media::RecordedText& t : h.Texts())
    if (t.x == 150 && t.y == 130) return t.text;
  return "(not drawn)";
}

TEST(DrawPoolRemaining, CountsTheDrawsStillToComeAfterTheCurrentRound) {
  const std::pair<int, const char*> cases[] = {
      {1, "残り 201語"}, {2, "残り 198語"}, {34, "残り 102語"}, {35, "残り 99語"}, {68, "残り 0語"},
  };
  for (const auto& [round, text] : cases) EXPECT_EQ(RemainingDuringRound(round), text) << "round " << round;
}

}  // namespace

// The quiz played by the sim's built-in player: it solves rows, the score and
// the answer stack grow, and rounds follow one another.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_support.h"

namespace {

using nlohmann::json;
using testing_support::RunSim;

struct PlayCase {
  const char* key;
  int perWord;  // points of a plain correct row
};

class QuizSimTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(QuizSimTest, TheBuiltInPlayerSolvesRowsRoundAfterRound) {
  const PlayCase& c = GetParam();
  const std::string vars = "WordCount Score RowY DrawCount CycleCount Answers AnswerIdiom Idiom HintMode";
  const auto result = RunSim(std::string("seed 1\nstart\nkey ") + c.key + "\ndblclick\ndump " + vars +
                             "\nevents\nautoplay 3000\ndump " + vars + "\nevents\ndraws\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  ASSERT_EQ(result.lines.size(), 5u);
  const json& before = result.lines[0];
  const json& after = result.lines[2];
  const json& events = result.lines[3];
  const json& draws = result.lines[4];

  EXPECT_EQ(before["WordCount"], 0);
  EXPECT_EQ(before["DrawCount"], 3);
  EXPECT_EQ(after["HintMode"], std::string(c.key) == "Y" ? 1 : 2);

  const int words = after["WordCount"];
  EXPECT_GE(words, 6) << "the player solves rows";
  EXPECT_GE(after["Score"].get<int>(), c.perWord * words);
  EXPECT_EQ(after["RowY"], std::max(440 - 30 * words, 140));
  const int draws_made = after["CycleCount"].get<int>() * 102 + after["DrawCount"].get<int>();
  EXPECT_GE(draws_made, 3 * 3) << "several rounds followed one another";
  for (int i = 0; i < words; ++i) {
    const int idiom = after["AnswerIdiom"][i];
    EXPECT_EQ(after["Answers"][i], after["Idiom"][idiom]) << "row " << i;
  }

  int chimes = 0, catches = 0;
  for (const json& e : events["effects"]) {
    if (e["op"] != "play") continue;
    chimes += e["index"] == 1;
    catches += e["index"] == 9;
  }
  EXPECT_GE(chimes, words);
  EXPECT_GE(catches, 4 * words);

  bool stackShown = false;
  for (const json& copy : draws["copies"])
    stackShown |= copy["sprite"] == "Block" && copy["x"] == 420 && copy["y"] == 440;
  EXPECT_TRUE(stackShown) << "the first solved row stands at the bottom of the stack";
}

INSTANTIATE_TEST_SUITE_P(HintModes, QuizSimTest, ::testing::Values(PlayCase{"Y", 50}, PlayCase{"N", 100}),
                         [](const auto& info) {
                           return std::string(info.param.key == std::string("Y") ? "Hints" : "NoHints");
                         });

}  // namespace

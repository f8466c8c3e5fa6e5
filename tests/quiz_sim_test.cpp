// The quiz played by the sim's built-in player: it solves rows, the score and
// the answer stack grow, and rounds follow one another.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/idiom_table.h"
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

// Words let pass: the player never spells one, skips the rounds where only
// they are left unsolved, and answers the others as before; with the mouse
// the game still goes through every draw to its clear. (With keys or a pad
// the player is slower and misses more, and may lose the cannon.)
struct LetPassCase {
  const char* name;
  const char* controls;  // autoplay's
  size_t every;          // every n-th built-in idiom is let pass
  int frames;
  bool toTheClear;
  int leastAnsweredPercent;  // of the draws of the other words
};

class LetPassTest : public ::testing::TestWithParam<LetPassCase> {};

TEST_P(LetPassTest, ThePlayerNeverAnswersTheWordsLetPass) {
  const LetPassCase& c = GetParam();
  std::set<std::string> letPass;
  std::string named, others;
  for (size_t i = 0; i < game::kIdiomTable.size(); ++i) {
    const std::string word = game::kIdiomTable[i].idiom;
    if (i % c.every == 0) letPass.insert(word);
    (i % c.every == 0 ? named : others) += " " + word;
  }
  // The second letpass takes the place of the first.
  const auto result = RunSim("seed 5\nstart\nletpass" + others + "\nletpass" + named + "\nkey Y\ndblclick\nautoplay " +
                             std::to_string(c.frames) + " " + c.controls +
                             "\ndump ClearShown Dying Idiom History Answers WordCount\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  const json& end = result.lines.at(0);
  const json& draws = end["History"]["draws"];
  if (c.toTheClear) {
    EXPECT_EQ(end["ClearShown"], -1) << "rounds of words let pass are skipped, not waited on";
    EXPECT_EQ(end["Dying"], 0);
    EXPECT_EQ(draws.size(), 2u * game::kIdiomTable.size()) << "every draw of both passes was played";
  }

  int othersDrawn = 0, othersAnswered = 0;
  for (const json& d : draws) {
    const std::string word = end["Idiom"][d["idiom"].get<int>()];
    if (letPass.contains(word)) {
      EXPECT_FALSE(d["answered"].get<bool>()) << word << " in round " << d["round"];
    } else {
      ++othersDrawn;
      othersAnswered += d["answered"].get<bool>();
    }
  }
  EXPECT_GE(othersAnswered * 100, othersDrawn * c.leastAnsweredPercent) << othersAnswered << " of " << othersDrawn;
  if (c.every > 1) {
    EXPECT_GE(othersDrawn, 30) << "enough rounds were played to tell";
  }
  const int rows = end["WordCount"];
  for (int i = 0; i < rows; ++i) EXPECT_FALSE(letPass.contains(end["Answers"][i].get<std::string>())) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, LetPassTest,
                         ::testing::Values(LetPassCase{"EveryWordWithTheMouse", "mouse", 1, 60000, true, 0},
                                           LetPassCase{"HalfWithTheMouse", "mouse", 2, 60000, true, 90},
                                           LetPassCase{"AThirdWithKeys", "keys", 3, 15000, false, 40},
                                           LetPassCase{"AFifthWithAPad", "pad", 5, 15000, false, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The sim's script language: names of variables for set and dump, comments,
// and bad lines that stop the run naming the line.
#include <gtest/gtest.h>

#include <sstream>

#include "sim.h"
#include "test_support.h"

namespace {

using testing_support::RunSim;

// The script puts a whole comment line, a blank line and a comment after a command ahead of the
// sets, so one run shows all three are skipped. Each set then reaches a different shape of
// variable: a field of an array element, a grid by two indices at a low and a high corner, a text
// with a space in it, a plain array element, a named field of a rectangle, and a value above the
// signed 32-bit range.
TEST(SimScript, SetAndDumpReachVariablesByTheirOwnNames) {
  const auto r = RunSim(
      "# a comment line\n"
      "\n"
      "start   # the title is up\n"
      "set Letters(3).X -77\n"
      "set SaveGrid(1,0) 15000\n"
      "set SaveGrid(203,18) -1\n"
      "set HintText 男女の縁を 取り持つ人\n"
      "set Drawn(101) -1\n"
      "set ClipRect.bottom 480\n"
      "set FrameStart 4000000000\n"
      "dump Letters SaveGrid HintText Drawn ClipRect FrameStart\n");
  // A status of 0 means the whole script ran; the errors text is printed only when it did not.
  ASSERT_EQ(r.status, 0) << r.errors;
  // Only dump writes a line of output, so the single dump gives exactly one line.
  ASSERT_EQ(r.lines.size(), 1u);
  const auto& v = r.lines[0];
  EXPECT_EQ(v["Letters"][3]["X"], -77);
  EXPECT_EQ(v["SaveGrid"][1][0], 15000);
  EXPECT_EQ(v["SaveGrid"][203][18], -1);
  // The space stays inside the value: set takes everything after the variable's name, not just the
  // next word.
  EXPECT_EQ(v["HintText"], "男女の縁を 取り持つ人");
  EXPECT_EQ(v["Drawn"][101], -1);
  // ClipRect is dumped as an array, so the field set by the name bottom is read back by its
  // position, 3.
  EXPECT_EQ(v["ClipRect"][3], 480);
  // 4000000000 is above 2147483647, so FrameStart holds unsigned values; the u suffix keeps the
  // comparison unsigned.
  EXPECT_EQ(v["FrameStart"], 4000000000u);
}

// The names and their order are what scripts, the state probe's readers and
// the recordings' digests know: a variable is added, never renamed or moved.
TEST(SimScript, DumpWithoutNamesListsEveryVariableInItsOrder) {
  // RunScript is called directly, not through RunSim, so that its raw output text can be parsed
  // with ordered_json, which keeps keys in the order the dump wrote them; a plain json object
  // orders its keys by name and would hide any change of order.
  testing_support::TempDir app;
  std::istringstream script("start\ndump\n");
  std::ostringstream out, errors;
  // RunScript returns the script's status, writes the dump to out and its messages to errors; the
  // run must end with 0 before its output is parsed.
  ASSERT_EQ(sim::RunScript(sim::LinesOf(script), out, errors, {app.path, testing_support::AssetDir(), {}}), 0)
      << errors.str();
  // A dump with no names must print one JSON object holding every variable; any other output makes
  // the parse throw.
  const nlohmann::ordered_json dump = nlohmann::ordered_json::parse(out.str());
  std::vector<std::string> names;
  for (const auto& [name, value] : dump.items()) names.push_back(name);
  // Adding a variable to the sim makes this test fail until the name is written here at the place
  // the dump gives it.
  const std::vector<std::string> expected = {
      "Cannon", "Letters", "Bullets", "Stones", "Bombs", "Fragments", "Blasts", "TitleLetters", "Meaning", "Idiom",
      "Reading", "Drawn", "Solved", "Pool", "DrawCount", "CycleCount", "Candidates", "LetterText", "Answers",
      "AnswerIdiom", "GoldPos", "WordCount", "SlotX", "RowY", "Score", "HighScore", "LifeMark", "Lives", "RoundWords",
      "GoldBonus", "HintMode", "HintText", "HintIdiom", "LastReading", "TitleShown", "ModeChosen", "AskHint", "Dying",
      "GameOverShown", "ClearShown", "SavePrompt", "Paused", "MusicOn", "MusicWasOn", "Running", "HazardTick",
      "BlastTick", "MusicTick", "BlinkTick", "BlinkOn", "ClearY", "ClearStep", "AppPath", "SaveFolder", "SaveGrid",
      "RecordUnreadable", "SaveFailed", "ClipRect", "ClipX", "ClipY", "History", "ReviewShown", "ReviewScroll",
      "ReviewPageOrigin", "ReviewMissedOnly", "Held", "LastDevice", "PadFaces", "PadsConnected", "ListOffer", "ListTitle",
      "FrameStart"};
  EXPECT_EQ(names, expected);
}

// The first dump shows both flags false after start. Setting RecordUnreadable true and then false
// leaves it false while SaveFailed keeps its true, so each flag is held on its own. The space
// after true in one set line is accepted.
TEST(SimScript, TheSavesStateIsTwoValued) {
  const auto r = RunSim("start\ndump RecordUnreadable SaveFailed\nset SaveFailed true\nset RecordUnreadable true \n"
                        "set RecordUnreadable false\ndump RecordUnreadable SaveFailed\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 2u);
  // The extra parentheses stop the EXPECT_EQ macro from splitting the braced initializer at its
  // commas.
  EXPECT_EQ(r.lines[0], (nlohmann::json{{"RecordUnreadable", false}, {"SaveFailed", false}}));
  EXPECT_EQ(r.lines[1], (nlohmann::json{{"RecordUnreadable", false}, {"SaveFailed", true}}));
}

// One row of the table: the script before the appended dump, the line number the error must name,
// and a piece of text its message must contain.
struct BadLine {
  const char* script;
  int line;
  const char* message;
};

// Each BadLine row becomes one run of the test below.
class SimBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(SimBadLine, StopsTheRunNamingTheLine) {
  const BadLine& c = GetParam();
  // The dump Score appended to each bad script is what proves the stop: had the run gone on past
  // the bad line, that dump would have written a line.
  const auto r = RunSim(std::string(c.script) + "dump Score\n");
  // Status 2 is a script that was stopped by a bad line, as against 0 for one that ran through.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("line " + std::to_string(c.line) + ": "), std::string::npos) << r.errors;
  EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
  EXPECT_TRUE(r.lines.empty()) << "nothing after the bad line runs";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SimBadLine,
    testing::Values(BadLine{"frob\n", 1, "unknown command \"frob\""},
                    BadLine{"frame\n", 1, "start the game first"},
                    BadLine{"start\nstart\n", 2, "already started"},
                    BadLine{"start\nframe x\n", 2, "bad frame count \"x\""},
                    BadLine{"start\nframe 2 3\n", 2, "unexpected \"3\""},
                    BadLine{"start\nwait -5\n", 2, "bad milliseconds"},
                    BadLine{"start\nmouse\n", 2, "missing pointer x"},
                    BadLine{"start\nclick up\n", 2, "unknown button \"up\""},
                    BadLine{"start\nkey Q\n", 2, "unknown key \"Q\""},
                    BadLine{"start\nset Nothing 1\n", 2, "no variable \"Nothing\""},
                    BadLine{"start\nset Letters(12).X 1\n", 2, "out of 0..11"},
                    BadLine{"start\nset Letters(1).Z 1\n", 2, "fields X, Y"},
                    BadLine{"start\nset Score 12x\n", 2, "bad value"},
                    BadLine{"start\nset Lives 40000\n", 2, "bad value"},
                    BadLine{"start\nset Letters 1\n", 2, "needs an index"},
                    BadLine{"start\ndump Nothing\n", 2, "no variable \"Nothing\""},
                    BadLine{"start\nautoplay\n", 2, "missing frame count"},
                    BadLine{"start\nsong soon\n", 2, "bad song length"},
                    BadLine{"start\nwrites maybe\n", 2, "\"fail-rename N\", \"crash-after N\" or \"slow MS\""},
                    BadLine{"start\nwrites fail-after\n", 2, "missing step count"},
                    BadLine{"start\nwrites fail-rename\n", 2, "missing step count"},
                    BadLine{"start\nwrites crash-after -1\n", 2, "bad count"},
                    BadLine{"start\nwrites slow 2 3\n", 2, "unexpected \"3\""},
                    BadLine{"start\nwheel\n", 2, "missing wheel notches"},
                    BadLine{"start\nwheel 0\n", 2, "bad wheel notches"},
                    BadLine{"start\nkey PgDn\n", 2, "unknown key \"PgDn\""},
                    BadLine{"start\nset History 1\n", 2, "kept by the game alone"},
                    BadLine{"start\nset LastDevice 1\n", 2, "from the input alone"},
                    BadLine{"start\nset SaveFailed 1\n", 2, "bad value \"1\" (true or false)"},
                    BadLine{"start\nset FrameStart -1\n", 2, "set FrameStart: bad value"},
                    BadLine{"start\nset FrameStart soon\n", 2, "bad value \"soon\""},
                    BadLine{"start\nkeydown Q\n", 2, "unknown key \"Q\""},
                    BadLine{"start\nkeyup\n", 2, "missing key"},
                    BadLine{"start\npad\n", 2, "missing"},
                    BadLine{"start\npad jump\n", 2, "pad takes"},
                    BadLine{"start\npad add 1\n", 2, "unknown make of pad \"1\""},
                    BadLine{"start\npad add nintendo 1\n", 2, "unexpected \"1\""},
                    BadLine{"start\npad remove 1\n", 2, "unexpected \"1\""},
                    BadLine{"start\nset PadFaces 1\n", 2, "named by the pad itself"},
                    BadLine{"start\npad down z\n", 2, "unknown pad button \"z\""},
                    BadLine{"start\npad press\n", 2, "missing pad button"},
                    BadLine{"start\npad axis rightx 5\n", 2, "unknown pad axis \"rightx\""},
                    BadLine{"start\npad axis leftx 40000\n", 2, "bad axis value"},
                    BadLine{"start\npad axis leftx\n", 2, "missing axis value"},
                    BadLine{"start\nautoplay 5 joystick\n", 2, "\"mouse\", \"keys\" or \"pad\""},
                    BadLine{"letpass 一期一会 一期一\n", 1, "four characters, not \"一期一\""},
                    BadLine{"letpass abcde\n", 1, "four characters, not \"abcde\""},
                    BadLine{"letpass \xff\xfe\xfd\xfc\n", 1, "four characters"},
                    BadLine{"start\ndate 2027-01-04\n", 2, "give the date before start"},
                    BadLine{"date 2027-02-30\n", 1, "bad date \"2027-02-30\""},
                    BadLine{"date tomorrow\n", 1, "bad date \"tomorrow\""},
                    BadLine{"date 2027-01-04 2027-01-05\n", 1, "unexpected"}));

}  // namespace

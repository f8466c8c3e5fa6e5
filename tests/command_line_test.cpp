// The game's command line: every option, the order they come in, and every
// way an argument can be wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {

using cli::Action;

// One command line and what parsing it must give; record, replay, sound and lists have defaults,
// so most cases leave them out.
struct LineCase {
  std::vector<const char*> args;
  Action action;
  bool windowed;
  int scale;
  const char* error;  // the whole line, for Fail
  const char* record = "";
  const char* replay = "";
  bool sound = true;
  std::vector<std::string> lists = {};
};

// GoogleTest prints a failing parameter through this function, as the quoted line: {"--scale",
// "2"} shows as yojishot '--scale' '2'.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << "yojishot";
  for (const char* arg : c.args) *out << " '" << arg << "'";
}

class CommandLineCases : public testing::TestWithParam<LineCase> {};

// The error is checked for every action, but the display and file fields only for Play, since the
// cases set no expectations for them under Help, Version or Fail.
TEST_P(CommandLineCases, GiveTheirAction) {
  const LineCase& c = GetParam();
  const cli::CommandLine line = cli::ParseCommandLine(c.args);
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.error, c.error);
  if (c.action == Action::Play) {
    EXPECT_EQ(line.windowed, c.windowed);
    EXPECT_EQ(line.scale, c.scale);
    EXPECT_EQ(line.record, c.record);
    EXPECT_EQ(line.replay, c.replay);
    EXPECT_EQ(line.sound, c.sound);
    EXPECT_EQ(line.lists, c.lists);
  }
}

// The cases pin down these rules. The later of --window and --fullscreen wins, --scale alone
// selects a window, and a scale of 0 means none was given. Option names match exactly and
// case-sensitively, and -h is the only short form. --list takes the next argument as it is, even
// "--window", while --record and --scale reject it. Parsing stops at --help or at the first error,
// so "--window --help --bogus" gives Help but "--bogus --help" fails.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCases,
    testing::Values(
        LineCase{{}, Action::Play, false, 0, ""},
        LineCase{{"--fullscreen"}, Action::Play, false, 0, ""},
        LineCase{{"--window"}, Action::Play, true, 0, ""},
        LineCase{{"--window", "--fullscreen"}, Action::Play, false, 0, ""},
        LineCase{{"--fullscreen", "--window"}, Action::Play, true, 0, ""},
        LineCase{{"--scale", "2"}, Action::Play, true, 2, ""},
        LineCase{{"--scale=3"}, Action::Play, true, 3, ""},
        LineCase{{"--scale", "8"}, Action::Play, true, 8, ""},
        // Full screen after all; the window it switches to keeps the size.
        LineCase{{"--scale", "2", "--fullscreen"}, Action::Play, false, 2, ""},
        LineCase{{"--list", "a.tsv"}, Action::Play, false, 0, "", "", "", true, {"a.tsv"}},
        LineCase{{"--list=b.csv", "--window", "--list", "/c d/e.tsv"}, Action::Play, true, 0, "", "", "", true,
                 {"b.csv", "/c d/e.tsv"}},
        LineCase{{"--list", "--window"}, Action::Play, false, 0, "", "", "", true, {"--window"}},
        LineCase{{"--list"}, Action::Fail, false, 0, "option '--list' needs a file"},
        LineCase{{"--list="}, Action::Fail, false, 0, "option '--list' needs a file"},
        LineCase{{"--help"}, Action::Help, false, 0, ""},
        LineCase{{"-h"}, Action::Help, false, 0, ""},
        LineCase{{"--window", "--help", "--bogus"}, Action::Help, false, 0, ""},
        LineCase{{"--version"}, Action::Version, false, 0, ""},
        LineCase{{"--no-sound"}, Action::Play, false, 0, "", "", "", false},
        LineCase{{"--window", "--no-sound", "--scale", "2"}, Action::Play, true, 2, "", "", "", false},
        // "--" ends the options; the game takes nothing after them.
        LineCase{{"--"}, Action::Play, false, 0, ""},
        LineCase{{"--window", "--"}, Action::Play, true, 0, ""},
        LineCase{{"--", "--help"}, Action::Fail, false, 0, "unexpected argument '--help'"},
        LineCase{{"--", "--"}, Action::Fail, false, 0, "unexpected argument '--'"},
        LineCase{{"--no-sound=yes"}, Action::Fail, false, 0, "option '--no-sound' takes no value"},
        LineCase{{"--bogus"}, Action::Fail, false, 0, "unknown option '--bogus'"},
        LineCase{{"--bogus=1"}, Action::Fail, false, 0, "unknown option '--bogus'"},
        LineCase{{"-w"}, Action::Fail, false, 0, "unknown option '-w'"},
        LineCase{{"--Window"}, Action::Fail, false, 0, "unknown option '--Window'"},
        LineCase{{"--win"}, Action::Fail, false, 0, "unknown option '--win'"},
        LineCase{{"--bogus", "--help"}, Action::Fail, false, 0, "unknown option '--bogus'"},
        LineCase{{"game.sav"}, Action::Fail, false, 0, "unexpected argument 'game.sav'"},
        LineCase{{"-"}, Action::Fail, false, 0, "unexpected argument '-'"},
        LineCase{{"--window="}, Action::Fail, false, 0, "option '--window' takes no value"},
        LineCase{{"--help=yes"}, Action::Fail, false, 0, "option '--help' takes no value"},
        LineCase{{"--scale"}, Action::Fail, false, 0, "option '--scale' needs a number"},
        LineCase{{"--window", "--scale"}, Action::Fail, false, 0, "option '--scale' needs a number"},
        LineCase{{"--scale="}, Action::Fail, false, 0, "option '--scale' takes a whole number from 1 to 8, not ''"},
        LineCase{{"--scale", "0"}, Action::Fail, false, 0, "option '--scale' takes a whole number from 1 to 8, not '0'"},
        LineCase{{"--scale", "9"}, Action::Fail, false, 0, "option '--scale' takes a whole number from 1 to 8, not '9'"},
        LineCase{{"--scale", "-2"}, Action::Fail, false, 0,
                 "option '--scale' takes a whole number from 1 to 8, not '-2'"},
        LineCase{{"--scale", "2x"}, Action::Fail, false, 0,
                 "option '--scale' takes a whole number from 1 to 8, not '2x'"},
        LineCase{{"--scale", "--window"}, Action::Fail, false, 0,
                 "option '--scale' takes a whole number from 1 to 8, not '--window'"},
        // Recording and replaying: one file, one of the two, with any display option.
        LineCase{{"--record", "bug.rec"}, Action::Play, false, 0, "", "bug.rec"},
        LineCase{{"--window", "--record=my game.rec"}, Action::Play, true, 0, "", "my game.rec"},
        LineCase{{"--replay", "bug.rec", "--scale", "2"}, Action::Play, true, 2, "", "", "bug.rec"},
        LineCase{{"--replay=/tmp/a.rec"}, Action::Play, false, 0, "", "", "/tmp/a.rec"},
        LineCase{{"--record", "a.rec", "--help"}, Action::Help, false, 0, ""},
        LineCase{{"--record"}, Action::Fail, false, 0, "option '--record' needs a file name"},
        LineCase{{"--replay="}, Action::Fail, false, 0, "option '--replay' needs a file name"},
        LineCase{{"--record", "--window"}, Action::Fail, false, 0,
                 "option '--record' needs a file name, not '--window'"},
        LineCase{{"--record", "a.rec", "--replay", "b.rec"}, Action::Fail, false, 0,
                 "options '--record' and '--replay' cannot be used together"},
        LineCase{{"--replay", "b.rec", "--record", "a.rec"}, Action::Fail, false, 0,
                 "options '--record' and '--replay' cannot be used together"},
        LineCase{{"--record", "a.rec", "--record", "b.rec"}, Action::Fail, false, 0,
                 "option '--record' is given twice"},
        LineCase{{"--replay", "a.rec", "--replay=b.rec"}, Action::Fail, false, 0,
                 "option '--replay' is given twice"}));

// Checks only that each text occurs somewhere in the usage, not its order or the wording around
// it; F11 and Alt+Enter are the display switch the test name refers to.
TEST(CommandLine, UsageNamesEveryOptionAndTheDisplaySwitch) {
  const std::string usage = cli::Usage();
  for (const char* option : {"--fullscreen", "--window", "--scale N", "--list FILE", "--no-sound", "--record FILE",
                             "--replay FILE", "--help", "--version", "F11", "Alt+Enter"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace

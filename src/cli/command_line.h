// The game's command line: how it starts its display, or what it prints
// instead of starting.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace cli {

enum class Action { Play, Help, Version, Fail };

struct CommandLine {
  Action action = Action::Play;
  bool windowed = false;  // --window (or --scale); --fullscreen is the default
  int scale = 0;          // --scale N; 0: the largest window that fits
  std::string record;     // --record FILE: the game is written down as it is played
  std::string replay;     // --replay FILE: a recorded game is played again, at its pace
  bool sound = true;      // --no-sound: the sound device is not opened
  std::vector<std::string> lists;  // --list FILE, each a choice on the title
  std::string error;      // with Fail: one line naming the bad argument
};

inline constexpr int kLargestScale = 8;

// Reads the arguments after the program's name, in order: --help and
// --version act at once, the last of --window/--fullscreen holds, "--" ends
// the options, and the first bad argument stops the reading. --record and
// --replay come once at most, and not together.
CommandLine ParseCommandLine(std::span<const char* const> args);

// What --help prints.
std::string Usage();

// The line after a mistake's own, pointing to --help.
inline constexpr const char* kSeeHelp = "Try 'yojishot --help' for more information.";

}  // namespace cli

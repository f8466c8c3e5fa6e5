// The headless driver: runs the real game on the headless back end from a
// script, one command a line, and answers with JSON lines.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "line_source.h"

namespace sim {

struct Options {
  std::string appDir;    // the program's folder; save files go under appDir/data/
  std::string assetDir;  // where the pictures are, for screenshots
  std::vector<std::string> lists;  // --list FILE, in order
};

// Runs the script's commands as their lines come, answering each before the
// next is read. Returns the exit status: 0, or 2 after a bad line (named on
// `err`).
int RunScript(const LineSource& nextLine, std::ostream& out, std::ostream& err, const Options& options);

// Plays a whole game with the built-in player as fast as it can, rendering
// every frame in memory as the real game composes it, and prints one JSON
// line of frames, frames per second, median and worst frame time.
int RunTimedemo(std::ostream& out, std::ostream& err, const Options& options, uint64_t seed);

// The middle value (the upper of the two middle ones); 0 for none.
double Median(std::vector<double> values);

}  // namespace sim

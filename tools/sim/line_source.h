// Where the sim's script comes from, one line at a time.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace sim {

// Fills `line` with the next line, without its end, as std::getline does;
// false at the end of the input.
using LineSource = std::function<bool(std::string& line)>;

// The lines of `in`, read with std::getline.
LineSource LinesOf(std::istream& in);

// The program's standard input, each line as it comes: a driver may wait
// for one answer before it sends the next command. Linux and Windows read
// std::cin (standard_input.cpp); node has a reader of its own
// (web/standard_input.cpp).
LineSource StandardInputLines();

}  // namespace sim

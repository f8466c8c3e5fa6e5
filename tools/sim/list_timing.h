// The benchmark of the word-list reader: a list read and checked with the
// real face and the game's layout, as the game reads one.
#pragma once

#include <iosfwd>
#include <string>

namespace sim {

// Reads `file` `runs` times, each time with the face opened afresh (empty
// caches, as at the game's first reading), and prints one JSON line: the
// entries taken, the messages, the median and the worst time, on the clock
// and in the thread's processor time; the list's messages go to `err`, as
// the game gives them. Returns the exit status: 1 when the file or the
// face cannot be read.
int TimeListReading(const std::string& file, int runs, std::ostream& out, std::ostream& err);

}  // namespace sim

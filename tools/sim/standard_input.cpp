/*
 * Reads the script's lines from the process's standard input through LinesOf.
 */
#include <iostream>

#include "line_source.h"

namespace sim {

LineSource StandardInputLines() { return LinesOf(std::cin); }

}  // namespace sim

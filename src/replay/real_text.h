// Real numbers as a recording writes them: the shortest decimal text that
// reads back as the same double, in fixed or scientific notation, whichever
// is shorter (fixed on a tie) — the text std::to_chars writes, so that a
// recording made on one system reads and writes the same bytes on every
// other. Both work in the "C" locale, the game's.
#pragma once

#include <string>
#include <string_view>

namespace replay {

std::string RealText(double value);

// A whole text of the form [-]digits[.digits][e[+-]digits] (digits on at
// least one side of the point), and a finite value; nothing else.
bool ParseReal(std::string_view text, double& value);

// The same text made from the C library's printf and strtod, for a C++
// library without std::to_chars for doubles (the web's libc++). RealText uses
// it only there; it is open to the tests wherever both exist.
std::string RealTextFromCLibrary(double value);

}  // namespace replay

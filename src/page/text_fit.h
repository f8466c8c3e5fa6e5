// Texts fitted to a width in the game's face, which is fixed pitch: a
// character of the ASCII or half-width forms is half as wide as any other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace page {

// How wide `text` comes out at `points`, in pixels.
int TextWidth(std::string_view text, int points);

// `text` in lines no wider than `width` pixels at `points`, broken after a
// space where one is near the end of a line.
std::vector<std::string> WrapText(std::string_view text, int points, int width);
// `text` cut to `width` pixels at `points`, ending in "…" when cut.
std::string FitText(std::string_view text, int points, int width);
// The three parts in `width` pixels at `points`: only `middle` is cut, so a
// key the line names at its end is never lost.
std::string FitMiddle(std::string_view head, std::string_view middle, std::string_view tail, int points, int width);

}  // namespace page

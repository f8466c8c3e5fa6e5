// What the game's font can draw, and how wide it draws a text; the
// platform answers from the real font, the tests from a stand-in.
#pragma once

#include <functional>
#include <string_view>

namespace media {

struct TextMetrics {
  std::function<bool(char32_t)> drawable;
  std::function<int(std::string_view text, int points, bool bold)> width;
};

}  // namespace media

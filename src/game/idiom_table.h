// The built-in quiz material: 102 four-character idioms with their readings
// and meanings. The row order is persistent: saved games store row indices.
#pragma once

#include <array>

#include "game/state.h"

namespace game {

struct IdiomRow {
  const char* idiom;    // four characters, UTF-8
  const char* reading;  // hiragana, UTF-8
  const char* meaning;  // one line of Japanese, UTF-8
};

extern const std::array<IdiomRow, kIdiomCount> kIdiomTable;

}  // namespace game

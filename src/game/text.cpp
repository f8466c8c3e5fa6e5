/*
 * Writes integers as decimal text, a blank before non-negative values.
 */
#include "game/text.h"

namespace game {

std::string Str(int32_t n) {
  std::string digits = std::to_string(n);
  return n >= 0 ? " " + digits : digits;
}

}  // namespace game

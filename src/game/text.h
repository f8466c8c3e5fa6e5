// The game's numbers as text. Its texts are UTF-8, each character one code
// point: media/utf8.h counts them and picks them out.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The decimal form of n with one leading blank for n >= 0, a minus sign else.
std::string Str(int32_t n);

}  // namespace game

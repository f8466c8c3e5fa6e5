// Small text helpers for the game's UTF-8 strings. Every character of the
// game's texts is one code point, so "character n" means code point n.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The decimal form of n with one leading blank for n >= 0, a minus sign else.
std::string Str(int32_t n);

// Number of characters (code points) in a UTF-8 text.
int CharCount(std::string_view text);

// Character n (from 0) of a UTF-8 text; empty when there is none.
std::string_view CharAt(std::string_view text, int n);

}  // namespace game

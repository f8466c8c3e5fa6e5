// The UTF-8 every text of the game is in, and the kinds of characters a
// list's cells may not hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace media {

// Reads the code point at `at` and moves past it. False, with `at` left
// where it was, on bytes that are not strict UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
bool NextCodePoint(std::string_view text, size_t& at, char32_t& cp);

// Where the first byte that is not UTF-8 stands; npos when all of it is.
size_t FirstNonUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t cp);

// The number of code points of valid UTF-8.
size_t CodePointCount(std::string_view text);

// Code point n (from 0) of valid UTF-8 as its bytes; empty when there is none.
std::string_view CodePointAt(std::string_view text, size_t n);

// "U+3099": how a message names a character that cannot be shown.
std::string CodeName(char32_t cp);

bool IsSpace(char32_t cp);
// Characters that draw nothing and steer the text instead: the C0 and C1
// controls and the invisible format characters.
bool IsControl(char32_t cp);
// Marks that join the character before them, in the scripts the game's
// font draws.
bool IsCombining(char32_t cp);

}  // namespace media

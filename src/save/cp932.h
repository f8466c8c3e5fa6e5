// Conversion between the game's UTF-8 texts and the Shift_JIS (code page
// 932) bytes of the letters file and of players' word lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace save {

bool Utf8ToCp932(std::string_view utf8, std::string& out);
bool Cp932ToUtf8(std::string_view cp932, std::string& out);
// The same, telling on failure the offset of the first byte it could not take.
bool Cp932ToUtf8(std::string_view cp932, std::string& out, size_t& stoppedAt);

}  // namespace save

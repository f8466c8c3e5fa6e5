// Conversion between the game's UTF-8 texts and the Shift_JIS (code page
// 932) bytes of the letters file.
#pragma once

#include <string>
#include <string_view>

namespace save {

bool Utf8ToCp932(std::string_view utf8, std::string& out);
bool Cp932ToUtf8(std::string_view cp932, std::string& out);

}  // namespace save

// Conversion between the game's UTF-8 texts and the Shift_JIS (code page
// 932) bytes of the letters file and of players' word lists, byte for byte
// as glibc's iconv converts them, on every platform: the table it uses is
// asked of the build machine's iconv at build time (tools/cp932). On
// failure `out` holds the conversion of what came before.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace save {

// False on bytes that are not strict UTF-8 and on a character CP932 has no
// code for; Unicode's tag characters are left out, as iconv leaves them.
bool Utf8ToCp932(std::string_view utf8, std::string& out);
// False on a byte or pair CP932 leaves undefined and on a lead byte at the
// end.
bool Cp932ToUtf8(std::string_view cp932, std::string& out);
// The same, telling on failure the offset of the first byte it could not
// take: where that character starts (0 on success).
bool Cp932ToUtf8(std::string_view cp932, std::string& out, size_t& stoppedAt);

}  // namespace save

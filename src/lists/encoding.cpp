#include "lists/encoding.h"

#include <algorithm>

#include "media/utf8.h"
#include "save/cp932.h"

namespace lists {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

int LineAt(std::string_view bytes, size_t at) {
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + std::min(at, bytes.size()), '\n'));
}

DecodedText Refused(Message why) { return {{}, std::move(why)}; }

// A NUL in a text file: a program's file, or UTF-16 that lost its mark.
std::string NotText(int line) { return "テキストファイルではありません（" + std::to_string(line) + "行目にNUL文字）"; }

DecodedText FromMarkedUtf8(std::string_view text) {
  const size_t bad = media::FirstNonUtf8(text);
  if (bad == std::string_view::npos) return {std::string(text), {}};
  const std::string line = std::to_string(LineAt(text, bad));
  return Refused({"UTF-8の印があるのに" + line + "行目がUTF-8ではありません",
                  "The file starts as UTF-8 (it has a byte-order mark), but line " + line +
                      " has bytes that are not UTF-8."});
}

DecodedText FromUtf16(std::string_view units, bool bigEndian) {
  if (units.size() % 2 != 0)
    return Refused({"UTF-16のファイルが文字の途中で終わっています",
                    "The file is UTF-16 but ends in the middle of a character."});
  auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(units[i]), b = static_cast<unsigned char>(units[i + 1]);
    return static_cast<char32_t>(bigEndian ? a << 8 | b : b << 8 | a);
  };
  DecodedText out;
  out.utf8.reserve(units.size() * 3 / 2);
  int line = 1;
  for (size_t i = 0; i < units.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 2 < units.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      return Refused({"UTF-16のファイルの" + std::to_string(line) + "行目に壊れた文字があります",
                      "The file is UTF-16 but line " + std::to_string(line) +
                          " has a broken character (half of a surrogate pair)."});
    } else if (cp == 0) {
      return Refused({NotText(line), "The file holds NUL characters (line " + std::to_string(line) +
                                         "): it is not a text file."});
    }
    if (cp == '\n') ++line;
    media::AppendUtf8(out.utf8, cp);
  }
  return out;
}

// The first line that reads as UTF-8 with a character of three bytes or
// more: in Shift_JIS text such a line comes about only by chance, in a file
// saved half in one encoding and half in the other it is the rule. 0: none.
int FirstUtf8Line(std::string_view bytes) {
  int line = 1;
  for (size_t start = 0; start < bytes.size(); ++line) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    const std::string_view text = bytes.substr(start, end - start);
    const bool wide = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
    if (wide && media::FirstNonUtf8(text) == std::string_view::npos) return line;
    start = end + 1;
  }
  return 0;
}

// Bytes that are not UTF-8 throughout: Shift_JIS, unless a line of them is
// UTF-8 (a file saved half in one encoding and half in the other, or UTF-8
// that was damaged).
DecodedText FromOtherThanUtf8(std::string_view bytes, size_t firstNonUtf8) {
  if (const int utf8Line = FirstUtf8Line(bytes)) {
    const std::string utf8 = std::to_string(utf8Line), other = std::to_string(LineAt(bytes, firstNonUtf8));
    return Refused({utf8 + "行目はUTF-8、" + other + "行目は別の文字コードです",
                    "Line " + utf8 + " of the file is UTF-8 but line " + other +
                        " is not; save the whole file again as UTF-8."});
  }
  DecodedText out;
  size_t stoppedAt = 0;
  if (!save::Cp932ToUtf8(bytes, out.utf8, stoppedAt)) {
    const std::string line = std::to_string(LineAt(bytes, stoppedAt));
    return Refused({"文字コードが分かりません（" + line + "行目）",
                    "The file is not in UTF-8, UTF-16 or Shift_JIS: line " + line +
                        " has bytes that none of them allows. Save it again as UTF-8."});
  }
  return out;
}

}  // namespace

DecodedText DecodeListBytes(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return FromMarkedUtf8(bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16LeMark)) return FromUtf16(bytes.substr(kUtf16LeMark.size()), false);
  if (bytes.starts_with(kUtf16BeMark)) return FromUtf16(bytes.substr(kUtf16BeMark.size()), true);
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    const int line = LineAt(bytes, nul);
    return Refused({NotText(line), "The file holds NUL bytes (line " + std::to_string(line) +
                                       "): it is not a text file, or it is UTF-16 without a byte-order mark. "
                                       "Save it again as UTF-8."});
  }
  const size_t bad = media::FirstNonUtf8(bytes);
  if (bad == std::string_view::npos) return {std::string(bytes), {}};
  return FromOtherThanUtf8(bytes, bad);
}

}  // namespace lists

/*
 * Decodes and encodes UTF-8 and sorts code points into spaces, controls and combining marks.
 * NextCodePoint is the strict decoder, and FirstNonUtf8 walks a text with it to find the first bad
 * byte. CodePointCount and CodePointAt only look at which bytes are continuation bytes, so they
 * rely on the text having passed that check first. The three Is functions look a code point up in
 * small tables of inclusive ranges, after a quick exclusion of the common kana and kanji block.
 */
#include "media/utf8.h"

#include <cstdio>

namespace media {

namespace {

struct Range {
  char32_t first, last;
};

// A linear scan over inclusive bounds, so a single-value entry such as {0x20, 0x20} matches just
// that code point, and the tables need no particular order.
template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t cp) {
  for (const Range& r : ranges)
    if (cp >= r.first && cp <= r.last) return true;
  return false;
}

constexpr Range kSpaces[] = {{0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680}, {0x2000, 0x200A},
                             {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}};

constexpr Range kControls[] = {{0x00, 0x1F},       {0x7F, 0x9F},       {0xAD, 0xAD},     {0x061C, 0x061C},
                               {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x2064},
                               {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB}, {0xE0001, 0xE0001},
                               {0xE0020, 0xE007F}};

constexpr Range kCombining[] = {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},   {0x0610, 0x061A},
                                {0x064B, 0x065F}, {0x0670, 0x0670}, {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},
                                {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},   {0x20D0, 0x20FF},
                                {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F},
                                {0xE0100, 0xE01EF}};

// Continuation bytes have the form 10xxxxxx, that is 0x80 to 0xBF.
bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Kana and kanji, most of a list, are none of the kinds below: they skip the tables.
bool IsCommonCjk(char32_t cp) { return (cp >= 0x3040 && cp < 0x3099) || (cp > 0x309A && cp < 0xA000); }

}  // namespace

bool NextCodePoint(std::string_view text, size_t& at, char32_t& cp) {
  if (at >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    cp = lead;
    ++at;
    return true;
  }
  size_t length;
  char32_t value, least;
  // Leads 0xC0 and 0xC1 are left out because they could only spell overlong forms of values below
  // 0x80; continuation bytes and leads from 0xF5 up fall to the final branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return false;
  }
  // The whole sequence must lie inside the text; at < size here, so the subtraction cannot wrap.
  if (text.size() - at < length) return false;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[at + i]);
    if (!Continuation(b)) return false;
    // Each continuation byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
    value = value << 6 | (b & 0x3F);
  }
  // least rejects overlong forms (E0 80 80 gives 0, below 0x800), and the other tests reject F4 90
  // 80 80 (0x110000) and surrogates such as ED A0 80 (0xD800). `at` moves only below, so every
  // failure leaves it unchanged.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  cp = value;
  at += length;
  return true;
}

size_t FirstNonUtf8(std::string_view text) {
  size_t at = 0;
  char32_t cp;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;  // the common case, without the call
      continue;
    }
    // A failed decode leaves `at` on the bad lead byte, or on a stray continuation byte, and that
    // is the position returned.
    if (!NextCodePoint(text, at, cp)) return at;
  }
  return std::string_view::npos;
}

// The byte count follows the size of cp: 0xE9 becomes C3 A9, from 0xC0|3 and 0x80|0x29.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Counts the bytes that are not continuation bytes: "aé" (61 C3 A9) gives 2.
size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (!Continuation(static_cast<unsigned char>(c))) ++count;
  return count;
}

// Each step takes a lead byte plus the continuation bytes after it; with "aé" and n = 1 this
// returns C3 A9, and an n past the end returns an empty view.
std::string_view CodePointAt(std::string_view text, size_t n) {
  size_t start = 0;
  for (size_t seen = 0; start < text.size(); ++seen) {
    size_t end = start + 1;
    while (end < text.size() && Continuation(static_cast<unsigned char>(text[end]))) ++end;
    if (seen == n) return text.substr(start, end - start);
    start = end;
  }
  return {};
}

std::string CodeName(char32_t cp) {
  char name[16];
  // %04X pads to at least four digits: 0xE9 gives "U+00E9" and 0x1F600 gives "U+1F600". Sixteen
  // bytes hold the longest case, eight digits plus "U+" and the terminator.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

// The CJK test runs first, so most kana and kanji return without a table scan.
bool IsSpace(char32_t cp) { return !IsCommonCjk(cp) && InRanges(kSpaces, cp); }
bool IsControl(char32_t cp) { return !IsCommonCjk(cp) && InRanges(kControls, cp); }
// The lowest combining range starts at 0x0300, so ASCII and Latin-1 return before the CJK test and
// the scan.
bool IsCombining(char32_t cp) { return cp >= 0x0300 && !IsCommonCjk(cp) && InRanges(kCombining, cp); }

}  // namespace media

/*
 * Converts text between Unicode and CP932 with generated tables. kSingle gives each single byte's
 * character, or kLeadByte for a lead byte; kRowOfLead and kRows give the characters of two-byte
 * pairs. Encoding looks up a character first among codes that decode back to it, then among
 * one-way codes. Characters in a skipped range produce no bytes.
 */
#include "save/cp932.h"

#include <algorithm>

#include "cp932_table.h"  // made at build time from glibc's iconv
#include "media/utf8.h"

namespace save {

namespace {

using namespace cp932_table;

char32_t PairChar(unsigned lead, unsigned trail) {
  const uint8_t row = kRowOfLead[lead];
  // A lead byte with no row, or a trail byte outside the table's range, is undefined.
  if (row == kNoRow || trail < kFirstTrail || trail > kLastTrail) return kUndefined;
  return kRows[row][trail - kFirstTrail];
}

// Codes below 0x100 are single bytes; others split into lead and trail, so 0x8140 is lead 0x81 and
// trail 0x40.
char32_t CodeChar(uint16_t code) { return code < 0x100 ? kSingle[code] : PairChar(code >> 8, code & 0xFF); }

enum class Written { Code, Nothing, Refused };

Written CodeOf(char32_t ch, uint16_t& code) {
  const uint16_t* const codesEnd = kCodesByChar + kCodesByCharCount;
  const uint16_t* const found =
      std::lower_bound(kCodesByChar, codesEnd, ch, [](uint16_t c, char32_t wanted) { return CodeChar(c) < wanted; });
  if (found != codesEnd && CodeChar(*found) == ch) {
    code = *found;
    return Written::Code;
  }
  const uint16_t* const oneWayEnd = kOneWayChars + kOneWayCount;
  const uint16_t* const oneWay = std::lower_bound(kOneWayChars, oneWayEnd, ch);
  if (oneWay != oneWayEnd && *oneWay == ch) {
    // kOneWayChars and kOneWayCodes are parallel arrays: a character's index in the first gives
    // its code in the second.
    code = kOneWayCodes[oneWay - kOneWayChars];
    return Written::Code;
  }
  const bool skipped = std::any_of(kSkipped, kSkipped + kSkippedCount,
                                   [ch](const Range& r) { return ch >= r.first && ch <= r.last; });
  return skipped ? Written::Nothing : Written::Refused;
}

}  // namespace

bool Utf8ToCp932(std::string_view utf8, std::string& out) {
  out.clear();
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    char32_t ch = 0;
    uint16_t code = 0;
    if (!media::NextCodePoint(utf8, at, ch)) return false;
    const Written written = CodeOf(ch, code);
    if (written == Written::Refused) return false;
    if (written == Written::Nothing) continue;
    // A two-byte code is written lead byte first.
    if (code >= 0x100) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return true;
}

bool Cp932ToUtf8(std::string_view cp932, std::string& out) {
  size_t stoppedAt = 0;
  return Cp932ToUtf8(cp932, out, stoppedAt);
}

bool Cp932ToUtf8(std::string_view cp932, std::string& out, size_t& stoppedAt) {
  out.clear();
  out.reserve(cp932.size() * 3 / 2);
  stoppedAt = 0;
  for (size_t at = 0; at < cp932.size();) {
    const auto byte = static_cast<unsigned char>(cp932[at]);
    char32_t ch = kSingle[byte];
    size_t length = 1;
    if (ch == kLeadByte) {
      // A lead byte at the end is cut short, which iconv refuses as well.
      ch = at + 1 < cp932.size() ? PairChar(byte, static_cast<unsigned char>(cp932[at + 1])) : kUndefined;
      length = 2;
    }
    if (ch == kUndefined) {
      // For a pair this is the lead byte's offset, where the character starts.
      stoppedAt = at;
      return false;
    }
    media::AppendUtf8(out, ch);
    at += length;
  }
  return true;
}

}  // namespace save

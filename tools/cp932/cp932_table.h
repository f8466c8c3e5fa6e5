// The CP932 (Shift_JIS) table that yojishot-cp932-table writes at build time
// from the build machine's iconv, and that src/save/cp932.cpp reads and
// writes with on every platform. Characters are Unicode values; CP932 has
// none beyond the basic plane.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cp932_table {

// kSingle[byte]: the character of a byte alone, or one of these.
inline constexpr uint16_t kUndefined = 0xFFFF;
inline constexpr uint16_t kLeadByte = 0xFFFE;  // the first byte of a pair
extern const uint16_t kSingle[256];

// A pair's character: kRows[kRowOfLead[lead]][trail - kFirstTrail], or
// kUndefined. No pair has a trail byte outside kFirstTrail..kLastTrail.
inline constexpr uint8_t kNoRow = 0xFF;
inline constexpr int kFirstTrail = 0x40;
inline constexpr int kLastTrail = 0xFC;
inline constexpr int kRowLength = kLastTrail - kFirstTrail + 1;
extern const uint8_t kRowOfLead[256];
extern const uint16_t kRows[][kRowLength];

// Writing. A code below 0x100 is one byte, any other is lead << 8 | trail.
// Every character iconv writes as a code that reads back as that character:
// those codes, sorted by the character.
extern const uint16_t kCodesByChar[];
extern const size_t kCodesByCharCount;
// The characters iconv writes as a code that reads back as another one
// (the yen sign as 0x5C, 〜 as ～ ...), sorted, and their codes.
extern const uint16_t kOneWayChars[];
extern const uint16_t kOneWayCodes[];
extern const size_t kOneWayCount;
// The characters iconv skips, writing nothing for them (Unicode's tags).
struct Range {
  char32_t first, last;
};
extern const Range kSkipped[];
extern const size_t kSkippedCount;

}  // namespace cp932_table

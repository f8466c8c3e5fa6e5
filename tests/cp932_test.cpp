// The Shift_JIS (code page 932) the game reads and writes, on every
// platform: the characters its texts and players' lists hold, the codes
// with two characters or two codes for one, and the refusals with where
// they stop. (cp932_glibc_iconv_test.cpp holds it to iconv as a whole.)
#include <gtest/gtest.h>

#include <string>

#include "game/idiom_table.h"
#include "save/cp932.h"

namespace {

// Returns the bytes even when the conversion refuses, so the caller's comparison still runs and
// shows what came out next to the failure that names the text.
std::string Written(const std::string& text) {
  std::string bytes;
  EXPECT_TRUE(save::Utf8ToCp932(text, bytes)) << text;
  return bytes;
}

std::string Read(const std::string& bytes) {
  std::string text;
  // 99 is a value no case expects, so the check below tells whether a successful read set the
  // offset to 0 rather than leaving it as it was.
  size_t stoppedAt = 99;
  EXPECT_TRUE(save::Cp932ToUtf8(bytes, text, stoppedAt)) << testing::PrintToString(bytes);
  EXPECT_EQ(stoppedAt, 0u);
  return text;
}

// Every idiom, reading and meaning in the game's table must come back unchanged after a write and
// a read; the row count is pinned so a shorter table cannot pass with fewer checks.
TEST(Cp932, TheGamesTextsGoThereAndBack) {
  ASSERT_EQ(game::kIdiomTable.size(), 102u);
  for (const game::IdiomRow& row : game::kIdiomTable) {
    for (const char* text : {row.idiom, row.reading, row.meaning}) {
      const std::string bytes = Written(text);
      EXPECT_EQ(Read(bytes), text);
    }
    // Four characters of two bytes each make 8 bytes; 一期一会 in the next test is one such idiom.
    EXPECT_EQ(Written(row.idiom).size(), 8u) << row.idiom;  // four letters of two bytes
  }
}

// Writing each text must give exactly these bytes and reading them must give the same text, so
// these pairs are one-to-one; the backslash and the tilde stay single ASCII bytes both ways.
TEST(Cp932, CharactersAndCodesThatGoBothWays) {
  const struct {
    const char* name;
    std::string text, bytes;
  } cases[] = {
      {"nothing", "", ""},
      {"ASCII, the backslash and the tilde as they are", "a\\~\r\n", "a\x5c\x7e\r\n"},
      {"an idiom", "一期一会", "\x88\xea\x8a\xfa\x88\xea\x89\xef"},
      {"the repeat mark", "々", "\x81\x58"},
      {"the full-width tilde", "～", "\x81\x60"},
      {"a circled number", "①⑳", "\x87\x40\x87\x53"},
      {"NEC's row 13", "㈱№℡㍻", "\x87\x8a\x87\x82\x87\x84\x87\x7e"},
      {"nearly equal", "≒", "\x81\xe0"},
      {"IBM's extension", "ⅰ纊髙﨑", "\xfa\x40\xfa\x5c\xfb\xfc\xfa\xb1"},
      {"half-width kana", "｡ｱｲｳﾟ", "\xa1\xb1\xb2\xb3\xdf"},
      {"the user-defined area", "\xee\x80\x80\xee\x9d\x97", "\xf0\x40\xf9\xfc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.text), c.bytes);
    EXPECT_EQ(Read(c.bytes), c.text);
  }
}

// Writing these uses another character's code, so a read gives that other character: the yen sign
// goes out as the backslash's byte and reads back as a backslash. The tag character is dropped,
// not refused, and the letters around it stay.
TEST(Cp932, CharactersWrittenAsTheCodeOfAnother) {
  const struct {
    const char* name;
    std::string text, bytes, readBack;
  } cases[] = {
      {"the yen sign", "¥", "\x5c", "\\"},
      {"the overline", "‾", "\x7e", "~"},
      {"the wave dash", "〜", "\x81\x60", "～"},
      {"the double vertical line", "‖", "\x81\x61", "∥"},
      {"the minus sign", "−", "\x81\x7c", "－"},
      {"the em dash", "—", "\x81\x5c", "―"},
      {"cent, pound and not", "¢£¬", "\x81\x91\x81\x92\x81\xca", "￠￡￢"},
      {"a tag character, left out", "a\U000E0041b", "ab", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.text), c.bytes);
    EXPECT_EQ(Read(c.bytes), c.readBack);
  }
}

// Each byte pair here reads as a character that has another code as well, and writing that
// character picks the code in writtenBack, not the bytes it was read from; so a read and a write
// do not bring the bytes back.
TEST(Cp932, CodesReadAsACharacterWrittenWithAnotherCode) {
  const struct {
    const char* name;
    std::string bytes, text, writtenBack;
  } cases[] = {
      {"NEC's selection of IBM's extension", "\xed\x40", "纊", "\xfa\x5c"},
      {"NEC's row 13 where JIS has the same", "\x87\x90\x87\x9a", "≒∵", "\x81\xe0\x81\xe6"},
      {"IBM's extension where JIS has the same", "\xfa\x5b\xfa\x54", "∵￢", "\x81\xe6\x81\xca"},
      {"IBM's extension where NEC's row 13 has the same", "\xfa\x4a", "Ⅰ", "\x87\x54"},
      {"NEC's selection where IBM's extension has the same", "\xee\xef\xee\xf9", "ⅰ￢", "\xfa\x40\x81\xca"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes), c.text);
    EXPECT_EQ(Written(c.text), c.writtenBack);
  }
}

// Only the false result is checked, for characters outside CP932 and for UTF-8 that is malformed;
// what is left in `bytes` is not looked at.
TEST(Cp932, TextsWithoutShiftJisAreRefused) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"beyond the basic plane", "字😀"},
      {"the broken bar", "¦"},
      {"a byte-order mark", "\xef\xbb\xbf"},
      {"the character after the tags", "\U000E0080"},
      {"a byte that is no UTF-8", "a\xff"},
      {"an overlong NUL", "\xc0\x80"},
      {"an overlong letter A", "\xc1\x81"},
      {"an overlong kanji", "\xf0\x85\xad\x97"},
      {"a surrogate", "\xed\xa0\x80"},
      {"a character broken off", "字\xe5\xad"},
      {"past U+10FFFF", "\xf4\x90\x80\x80"},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_FALSE(save::Utf8ToCp932(c.text, bytes)) << c.name;
  }
}

// On a refusal the offset is where the refused character begins, and `text` holds what was read
// before it; in the second-line case a two-byte character and CR LF take offsets 0 to 3, so the
// stop is 4 and the text is 一 with the line end.
TEST(Cp932, BytesThatAreNoShiftJisStopWhereTheirCharacterStarts) {
  const struct {
    const char* name;
    std::string bytes;
    size_t stoppedAt;
    std::string before;
  } cases[] = {
      {"0x80", "\x80", 0, ""},
      {"0xA0", "a\xa0", 1, "a"},
      {"0xFD", "\xfd", 0, ""},
      {"0xFE", "\x88\xea\xfe", 2, "一"},
      {"0xFF", "\xff", 0, ""},
      {"a lead byte at the end", "ab\x88", 2, "ab"},
      {"a pair, then a lead byte at the end", "\x88\xea\x82", 2, "一"},
      {"a lead byte before a line's end", "\x81\n", 0, ""},
      {"the trail byte 0x7F", "\x81\x7f", 0, ""},
      {"a trail byte below the rows", "\xb1\x81\x3f", 1, "ｱ"},
      {"a trail byte past the rows", "\x81\xfd", 0, ""},
      {"an undefined pair within a row", "\x81\xad", 0, ""},
      {"a lead byte whose row is empty", "\x85\x40", 0, ""},
      {"on the second line", "\x88\xea\r\n\xeb\x40", 4, "一\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    size_t stoppedAt = 99;
    EXPECT_FALSE(save::Cp932ToUtf8(c.bytes, text, stoppedAt));
    EXPECT_EQ(stoppedAt, c.stoppedAt);
    EXPECT_EQ(text, c.before);
    // The overload without an offset must refuse the same bytes.
    EXPECT_FALSE(save::Cp932ToUtf8(c.bytes, text));
  }
}

}  // namespace

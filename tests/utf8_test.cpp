// The one UTF-8 decoder every text of the game goes through: strict
// decoding for what comes from outside (lists, file names, the face), and
// counting and picking out the characters of the game's own texts.
#include "media/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

struct DecodeCase {
  const char* what;
  std::string_view bytes;
  std::u32string decoded;  // the code points before the first bad byte, or all
  // The byte offset where the first bad sequence starts, or empty when every byte decodes.
  std::optional<size_t> badAt;
};

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, DecodesStrictUtf8AndStopsAtTheFirstBadSequence) {
  const DecodeCase& c = GetParam();
  std::u32string decoded;
  size_t at = 0;
  // Decoding ends at the first failure, so at then holds the offset of the bad sequence.
  for (char32_t cp; at < c.bytes.size();) {
    const size_t before = at;
    if (!media::NextCodePoint(c.bytes, at, cp)) {
      EXPECT_EQ(at, before) << "a bad sequence leaves the position where it was";
      break;
    }
    decoded.push_back(cp);
  }
  EXPECT_EQ(decoded, c.decoded);
  // NextCodePoint and FirstNonUtf8 must agree on where decoding fails.
  if (c.badAt) {
    EXPECT_EQ(at, *c.badAt);
    EXPECT_EQ(media::FirstNonUtf8(c.bytes), *c.badAt);
  } else {
    EXPECT_EQ(at, c.bytes.size());
    EXPECT_EQ(media::FirstNonUtf8(c.bytes), std::string_view::npos);
  }
}

// "Truncated" fails at 1 because the three-byte lead there has only one continuation byte;
// "BadContinuation" fails at 3 because the first character takes three bytes and 0x41 cannot
// continue a sequence.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    testing::Values(DecodeCase{"Empty", "", U"", {}},
                    DecodeCase{"Ascii", "a", U"a", {}},
                    DecodeCase{"TwoBytes", "\xC3\xA9", U"\u00E9", {}},
                    DecodeCase{"IterationMark", "々", U"\u3005", {}},
                    DecodeCase{"Kanji", "挙措", U"\u6319\u63AA", {}},
                    DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600", {}},
                    DecodeCase{"Truncated", "a\xE3\x80", U"a", 1},
                    DecodeCase{"StrayContinuation", "\x80", U"", 0},
                    DecodeCase{"OverlongTwoBytes", "\xC0\xAF", U"", 0},
                    DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", U"", 0},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", U"", 0},
                    DecodeCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", U"", 0},
                    DecodeCase{"BadContinuation", "字\xE3\x81\x41", U"字", 3},
                    DecodeCase{"NeverALeadByte", "\xFF", U"", 0}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.what); });

// CodePointAt gives the bytes of the nth code point, and an empty string at or past the end. A
// four-byte emoji counts as one, so n 2 in "a😀b" gives "b".
TEST(Utf8Characters, AreCountedAndPickedOutByCodePoint) {
  struct Case {
    std::string_view text;
    size_t n;
    std::string_view at;
  };
  const Case cases[] = {
      {"四字熟語", 0, "四"}, {"四字熟語", 3, "語"}, {"四字熟語", 4, ""}, {"a字b", 1, "字"},
      {"a\U0001F600b", 2, "b"}, {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(media::CodePointAt(c.text, c.n), c.at) << c.text << " " << c.n;
  EXPECT_EQ(media::CodePointCount("四字熟語"), 4u);
  EXPECT_EQ(media::CodePointCount("a字\U0001F600"), 3u);
  EXPECT_EQ(media::CodePointCount(""), 0u);
}

}  // namespace

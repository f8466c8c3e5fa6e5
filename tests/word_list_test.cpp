// Players' own word lists: the bytes of a .tsv or .csv file as spreadsheets
// and editors write them, turned into the entries the game can play and one
// message for every line it cannot. The face here is a stand-in with simple
// widths, so that every room is easy to reckon; list_fit_test.cpp checks
// the same reader against the real face and the game's own places.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "lists/word_list.h"

namespace lists {

// gtest finds this by argument-dependent lookup, which is why it sits in namespace lists. It
// prints a Message with both of its texts when an EXPECT_EQ on messages or refusals fails.
void PrintTo(const Message& m, std::ostream* os) { *os << "{" << m.japanese << " | " << m.english << "}"; }

}  // namespace lists

namespace {

using lists::Entry;
using lists::Message;
using lists::ReadWordList;
using lists::WordList;

// The messages as standard error tells them.
std::vector<std::string> English(const std::vector<Message>& messages) {
  // Keeps only the English texts, in order, so a test can compare messages with their file:line
  // prefixes as plain strings.
  std::vector<std::string> lines;
  for (const Message& m : messages) lines.push_back(m.english);
  return lines;
}

// Half a size for ASCII, a whole size for the rest; bold one pixel wider.
// Like the real one it has no glyphs for controls; it lacks an emoji and a
// rare kanji.
lists::TextMetrics FakeMetrics() {
  // The first function says whether the face has a glyph: nothing below U+0020, and not U+1F600 or
  // U+20BB7. The second counts UTF-8 bytes. Each ASCII byte adds points/2, each lead byte (0xC0
  // and up) adds points, and continuation bytes add nothing. Bold adds one pixel to any width
  // above zero. At 10 points, かちょうふうげつ花 is 9×10 = 90 px, and fifteen kanji in bold are 151.
  return {[](char32_t cp) { return cp >= 0x20 && cp != 0x1F600 && cp != 0x20BB7; },
          [](std::string_view text, int points, bool bold) {
            int width = 0;
            for (unsigned char c : text) {
              if (c < 0x80) width += points / 2;
              if (c >= 0xC0) width += points;  // each lead byte is one character
            }
            return width > 0 && bold ? width + 1 : width;
          }};
}

// Readings of up to eight letters and meanings of up to fifteen fit.
lists::Layout SmallLayout() {
  // Each place gives its names for the screen and for standard error, then a point size, bold or
  // not, and the pixels that fit. The review column is the tightest place for a reading: 80 px,
  // not bold, at 10 points, so 8 full-width characters. The hint line fits 15 characters in bold
  // (150 + 1 = 151), and the review's meaning line fits 15 plain ones (150).
  return {.reading = {{{"読みの行", "the reading line"}, 10, true, 101},
                      {{"ふりかえりの読みの欄", "the review's reading column"}, 10, false, 80}},
          .meaning = {{{"ヒントの行", "the hint line"}, 10, true, 151},
                      {{"ふりかえりの意味の行", "the review's meaning line"}, 10, false, 150}}};
}

WordList Read(std::string_view file, std::string_view bytes) {
  return ReadWordList(file, bytes, FakeMetrics(), SmallLayout());
}

// Three playable entries. Each word has exactly four characters, and じゅうにんといろ, at eight characters
// or 80 px, just fills the review's reading column.
const std::vector<Entry> kThree = {
    {"一期一会", "いちごいちえ", "一生に一度"},
    {"以心伝心", "いしんでんしん", "心が通じる"},
    {"十人十色", "じゅうにんといろ", "人それぞれ"},
};
// The same three entries as kThree, one line each, with cells split by tabs and each line ended by
// LF.
constexpr std::string_view kThreeTsv =
    "一期一会\tいちごいちえ\t一生に一度\n"
    "以心伝心\tいしんでんしん\t心が通じる\n"
    "十人十色\tじゅうにんといろ\t人それぞれ\n";

// kThreeTsv with commas for a .csv file.
std::string ThreeFor(std::string_view file) {
  // Swapping every tab is enough because no cell holds a comma or a quote. ends_with is
  // case-sensitive, so only a lower-case .csv name gets commas.
  std::string bytes(kThreeTsv);
  if (file.ends_with(".csv"))
    for (char& c : bytes)
      if (c == '\t') c = ',';
  return bytes;
}

// The size is asserted before the loop so the indexing stays in range. On a refused list, the
// refusal's English says why nothing was read.
void ExpectEntries(const WordList& list, const std::vector<Entry>& expected) {
  ASSERT_EQ(list.entries.size(), expected.size()) << list.refusal.english;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.entries[i].word, expected[i].word) << i;
    EXPECT_EQ(list.entries[i].reading, expected[i].reading) << i;
    EXPECT_EQ(list.entries[i].meaning, expected[i].meaning) << i;
  }
}

// Writes the byte-order mark, then each code unit as two bytes in the chosen order: U+4E00 becomes
// 00 4E little-endian and 4E 00 big-endian. A character outside the basic plane is already two
// code units in the u16string, so it comes out as a surrogate pair.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

// kThreeTsv in Shift_JIS, byte by byte.
const std::string kThreeCp932 =
    "\x88\xea\x8a\xfa\x88\xea\x89\xef\x09\x82\xa2\x82\xbf\x82\xb2\x82\xa2\x82\xbf\x82\xa6\x09"
    "\x88\xea\x90\xb6\x82\xc9\x88\xea\x93\x78\x0a"
    "\x88\xc8\x90\x53\x93\x60\x90\x53\x09\x82\xa2\x82\xb5\x82\xf1\x82\xc5\x82\xf1\x82\xb5\x82\xf1\x09"
    "\x90\x53\x82\xaa\x92\xca\x82\xb6\x82\xe9\x0a"
    "\x8f\x5c\x90\x6c\x8f\x5c\x90\x46\x09\x82\xb6\x82\xe3\x82\xa4\x82\xc9\x82\xf1\x82\xc6\x82\xa2\x82\xeb\x09"
    "\x90\x6c\x82\xbb\x82\xea\x82\xbc\x82\xea\x0a";

// The UTF-16 text ends its lines with CR LF while the others use LF, so both line ends are checked
// too. Equal digests show the entries match kThree in every field.
TEST(WordListEncoding, EveryEncodingOfTheToolsGivesTheSameList) {
  const std::u16string utf16 =
      u"一期一会\tいちごいちえ\t一生に一度\r\n以心伝心\tいしんでんしん\t心が通じる\r\n十人十色\tじゅうにんといろ\t人それぞれ\r\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-8", std::string(kThreeTsv)},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + std::string(kThreeTsv)},
      {"UTF-16 LE with a byte-order mark", Utf16(utf16, false)},
      {"UTF-16 BE with a byte-order mark", Utf16(utf16, true)},
      {"Shift_JIS", kThreeCp932},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WordList list = Read("three.tsv", c.bytes);
    EXPECT_TRUE(list.Playable()) << list.refusal.english;
    EXPECT_TRUE(list.messages.empty());
    ExpectEntries(list, kThree);
    EXPECT_EQ(lists::ListDigest(list.entries), lists::ListDigest(kThree));
  }
}

TEST(WordListEncoding, CharactersBeyondTheBasicPlaneSurviveUtf16) {
  // 𩸽 (U+29E3D) is a surrogate pair in UTF-16.
  const WordList list = Read("fish.tsv", Utf16(u"𩸽鮪鯛鰹\tほっけ\t魚\n" + std::u16string(u"一期一会\tいちご\t一度\n") +
                                                 u"以心伝心\tいしん\t心\n",
                                             false));
  ASSERT_TRUE(list.Playable()) << list.refusal.english;
  EXPECT_EQ(list.entries[0].word, "𩸽鮪鯛鰹");
}

// A refusal rejects the whole file: no entries and no line messages, only the one refusal naming
// the lines that disagree. Literals with NUL in them are built with an explicit length, because a
// C string stops at its first NUL. "\xFF\xFE" "a" is split so that a is not read as one more hex
// digit of the escape.
TEST(WordListEncoding, BytesThatAreNoSingleEncodingRefuseTheFile) {
  const std::string utf8Line = "一期一会\tいちごいちえ\t一生に一度\n";
  const struct {
    const char* name;
    std::string bytes;
    Message refusal;
  } cases[] = {
      {"a UTF-8 line, then Shift_JIS", utf8Line + kThreeCp932,
       {"1行目はUTF-8、2行目は別の文字コードです",
        "Line 1 of the file is UTF-8 but line 2 is not; save the whole file again as UTF-8."}},
      {"Shift_JIS, then a UTF-8 line", kThreeCp932 + utf8Line,
       {"4行目はUTF-8、1行目は別の文字コードです",
        "Line 4 of the file is UTF-8 but line 1 is not; save the whole file again as UTF-8."}},
      {"neither UTF-8 nor Shift_JIS", "abcd\tabc\tabc\n\x82\xff\n",
       {"文字コードが分かりません（2行目）",
        "The file is not in UTF-8, UTF-16 or Shift_JIS: line 2 has bytes that none of them allows. Save it again as "
        "UTF-8."}},
      {"UTF-8 broken off on a later line", utf8Line + "abcd\tab\t\xE3\x81\n",
       {"1行目はUTF-8、2行目は別の文字コードです",
        "Line 1 of the file is UTF-8 but line 2 is not; save the whole file again as UTF-8."}},
      {"a byte-order mark, then bytes that are not UTF-8", "\xEF\xBB\xBF" + utf8Line + kThreeCp932,
       {"UTF-8の印があるのに2行目がUTF-8ではありません",
        "The file starts as UTF-8 (it has a byte-order mark), but line 2 has bytes that are not UTF-8."}},
      {"NUL bytes: UTF-16 without its mark", std::string("a\0b\0", 4),
       {"テキストファイルではありません（1行目にNUL文字）",
        "The file holds NUL bytes (line 1): it is not a text file, or it is UTF-16 without a byte-order mark. Save "
        "it again as UTF-8."}},
      {"UTF-16 of an odd length", "\xFF\xFE" "a",
       {"UTF-16のファイルが文字の途中で終わっています", "The file is UTF-16 but ends in the middle of a character."}},
      {"UTF-16 with half a surrogate pair", Utf16(u"ab\n", false) + std::string("\x3D\xD8" "a\0", 4),
       {"UTF-16のファイルの2行目に壊れた文字があります",
        "The file is UTF-16 but line 2 has a broken character (half of a surrogate pair)."}},
      {"UTF-16 with a NUL character", Utf16(std::u16string(u"a\nb\0c", 5), true),
       {"テキストファイルではありません（2行目にNUL文字）",
        "The file holds NUL characters (line 2): it is not a text file."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WordList list = Read("bad.tsv", c.bytes);
    EXPECT_FALSE(list.Playable());
    EXPECT_EQ(list.refusal, c.refusal);
    EXPECT_TRUE(list.entries.empty());
    EXPECT_TRUE(list.messages.empty());
  }
}

// Three good lines, then the line under test as line 4: it alone is skipped,
// with exactly this reason, in Japanese for the screen and in English for
// standard error.
TEST(WordListLines, EachReasonALineIsSkippedFor) {
  // Each case holds the line under test and the file it is read from; the suffix chooses tabs or
  // commas and the wording of some hints. It also holds the reason in both languages, without its
  // line prefix. Some cases to trace: a long word is quoted by its first twelve characters and an
  // ellipsis, but counted in full (16). 花鳥風月,, loses its empty trailing cells, so it is a word
  // alone. A repeated word is reported against the line that kept it.
  const struct {
    const char* name;
    const char* file;
    std::string line;
    const char* japanese;
    const char* english;
  } cases[] = {
      {"a word alone", "l.tsv", "花鳥風月", "単語だけで読みと意味がありません（タブで区切って続けます）",
       "The line has only a word: add its reading and meaning, separated by tabs."},
      {"a word alone in a CSV", "l.csv", "花鳥風月,,", "単語だけで読みと意味がありません（カンマで区切って続けます）",
       "The line has only a word: add its reading and meaning, separated by commas."},
      {"no word", "l.tsv", "\tかちょう\t自然", "単語がありません", "The word is missing."},
      {"no reading", "l.tsv", "花鳥風月\t\t自然", "読みがありません", "The reading is missing."},
      {"no meaning", "l.tsv", "花鳥風月\tかちょう", "意味がありません", "The meaning is missing."},
      {"a word of five", "l.tsv", "花鳥風月花\tかちょう\t自然", "単語「花鳥風月花」は5文字です（4文字にしてください）",
       "The word 「花鳥風月花」 has 5 characters; a word needs exactly 4."},
      {"a word of three", "l.tsv", "花鳥風\tかちょう\t自然", "単語「花鳥風」は3文字です（4文字にしてください）",
       "The word 「花鳥風」 has 3 characters; a word needs exactly 4."},
      {"a sentence for a word", "l.tsv", "花鳥風月は自然の美しい景色のこと\tかちょう\t自然",
       "単語「花鳥風月は自然の美しい景…」は16文字です（4文字にしてください）",
       "The word 「花鳥風月は自然の美しい景…」 has 16 characters; a word needs exactly 4."},
      {"a space in the word", "l.tsv", "花鳥 風月\tかちょう\t自然", "単語に空白が入っています",
       "The word has a space in it."},
      {"an ideographic space in the word", "l.tsv", "花鳥\u3000風\tかちょう\t自然", "単語に空白が入っています",
       "The word has a space in it."},
      {"an invisible character in the word", "l.tsv", "花鳥\u200B風月\tかちょう\t自然",
       "単語に見えない制御文字（U+200B）が入っています", "The word has an invisible control character (U+200B)."},
      {"a decomposed kana in the word", "l.tsv", "カ\u3099ラス玉\tがらすだま\t玉",
       "単語に結合文字（U+3099）があります（合成済みの文字（NFC）で保存してください）",
       "The word has a combining mark (U+3099); save the file with composed characters (NFC)."},
      {"a kanji the face lacks", "l.tsv", "𠮷野家家\tよしのや\t店", "単語にフォントにない文字「𠮷」（U+20BB7）があります",
       "The word has a character the game's font cannot draw: 「𠮷」 (U+20BB7)."},
      {"an emoji in the meaning", "l.tsv", "花鳥風月\tかちょう\t自然😀", "意味にフォントにない文字「😀」（U+1F600）があります",
       "The meaning has a character the game's font cannot draw: 「😀」 (U+1F600)."},
      {"a tab in a quoted meaning", "l.csv", "花鳥風月,かちょう,\"自然\tの美\"", "意味に見えない制御文字（U+0009）が入っています",
       "The meaning has an invisible control character (U+0009)."},
      {"a line break in a quoted reading", "l.csv", "花鳥風月,\"かちょう\nふうげつ\",自然",
       "読みに改行が入っています（1行で表示します）", "The reading has a line break in it; the game shows it on one line."},
      {"a reading too long for the review", "l.tsv", "花鳥風月\tかちょうふうげつ花\t自然",
       "読みが長すぎます（ふりかえりの読みの欄に入るのは全角8文字まで）",
       "The reading is too long for the review's reading column: 90 pixels wide, where 80 fit (8 full-width "
       "characters)."},
      {"a meaning too long everywhere", "l.tsv", "花鳥風月\tかちょう\t一二三四五六七八九十一二三四五六",
       "意味が長すぎます（ヒントの行に入るのは全角15文字まで）",
       "The meaning is too long for the hint line: 161 pixels wide, where 151 fit (15 full-width characters)."},
      {"a fourth cell in a TSV", "l.tsv", "花鳥風月\tかちょう\t自然\t美",
       "列が4つあります（単語・読み・意味の3列にします。余分なタブを消してください）",
       "The line has 4 cells, but a list has 3: word, reading, meaning. Remove the extra tabs."},
      {"a comma in an unquoted CSV meaning", "l.csv", "花鳥風月,かちょう,自然の,美しさ,,",
       "列が4つあります（単語・読み・意味の3列にします。カンマを含む意味は「\"」で囲みます）",
       "The line has 4 cells, but a list has 3: word, reading, meaning. A meaning with a comma in it needs double "
       "quotes around it."},
      {"an empty cell between", "l.csv", "花鳥風月,,かちょう,自然",
       "列が4つあります（単語・読み・意味の3列にします。カンマを含む意味は「\"」で囲みます）",
       "The line has 4 cells, but a list has 3: word, reading, meaning. A meaning with a comma in it needs double "
       "quotes around it."},
      {"text after a closing quote", "l.csv", "花鳥風月,\"かちょう\"ふうげつ,自然",
       "閉じる「\"」の後に文字があります（「\"」の中の「\"」は2つ重ねます）",
       "Text follows the closing double quote of a cell; inside double quotes, write a double quote twice (\"\")."},
      {"a quote never closed", "l.csv", "花鳥風月,かちょう,\"自然", "この行で開いた「\"」が閉じていません",
       "A double quote opened on this line is never closed."},
      {"a word given twice", "l.tsv", "以心伝心\tいしん\t心", "単語「以心伝心」は2行目にもあります",
       "The word 以心伝心 is already on line 2."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WordList list = Read(c.file, ThreeFor(c.file) + c.line + "\n");
    ASSERT_EQ(list.messages.size(), 1u) << (list.messages.empty() ? "" : list.messages[0].english);
    EXPECT_EQ(list.messages[0].japanese, std::string("4行目：") + c.japanese);
    EXPECT_EQ(list.messages[0].english, std::string(c.file) + ":4: " + c.english);
    // The good lines must come through untouched, so one bad line never costs its neighbours.
    ExpectEntries(list, kThree);
  }
}

// Spaces and U+3000 around a cell are dropped, both outside and inside a quoted cell's quotes, so
// "  一生に一度 " gives 一生に一度. A tab beside a comma-split cell is dropped as well. A space between
// characters stays (心が 通じる), and empty cells at the end of a line are not counted.
TEST(WordListLines, CellsLoseTheSpacesAroundThemAndTrailingEmptyCells) {
  const WordList list = Read("l.csv",
                             " 一期一会 ,\u3000いちごいちえ\u3000, \"  一生に一度 \" ,,,\n"
                             "以心伝心,いしんでんしん,心が 通じる\n"
                             "十人十色\t,じゅうにんといろ,人それぞれ,\n");
  // The streamed text is built only when the check fails, that is when messages is not empty, so
  // messages[0] exists.
  EXPECT_TRUE(list.messages.empty()) << list.messages[0].english;
  ExpectEntries(list, {{"一期一会", "いちごいちえ", "一生に一度"},
                       {"以心伝心", "いしんでんしん", "心が 通じる"},
                       {"十人十色", "じゅうにんといろ", "人それぞれ"}});
}

// As a spreadsheet writes a CSV: CR LF, quotes where a cell needs them, a
// line break inside a cell; the numbers of the lines after it stay right.
TEST(WordListQuoting, CsvAsSpreadsheetsWriteIt) {
  const WordList list = Read("year1.csv",
                             "\"#title: 一年生, 前期\",,\r\n"
                             "一期一会,いちごいちえ,\"一生に一度, 出会い\"\r\n"
                             "以心伝心,いしんでんしん,\"\"\"心\"\"が通じる\"\r\n"
                             "十人十色,\"じゅうにん\r\nといろ\",人それぞれ\r\n"
                             "花鳥風月,かちょうふうげつ,\"自然の\"\"美\"\"\"\r\n"
                             "一期一会,いちごいちえ,重ねて\r\n"
                             "千差万別,せんさばんべつ,違いがさまざま");
  EXPECT_EQ(list.title, "一年生, 前期");
  ExpectEntries(list, {{"一期一会", "いちごいちえ", "一生に一度, 出会い"},
                       {"以心伝心", "いしんでんしん", "\"心\"が通じる"},
                       {"花鳥風月", "かちょうふうげつ", "自然の\"美\""},
                       {"千差万別", "せんさばんべつ", "違いがさまざま"}});
  EXPECT_EQ(English(list.messages), (std::vector<std::string>{
                                        "year1.csv:4: The reading has a line break in it; the game shows it on one line.",
                                        "year1.csv:7: The word 一期一会 is already on line 2.",
                                    }));
}

// A spreadsheet's "Unicode text" quotes a cell that holds a quote; a plain
// TSV may hold a quote inside a cell as it is.
TEST(WordListQuoting, TsvQuotesAsSpreadsheetsWriteThem) {
  // In a .tsv, a cell that begins with a quote is read as quoted, with its inner quotes doubled. A
  // quote later in a cell is plain text, and a comma is only text.
  const WordList list = Read("l.tsv",
                             "一期一会\tいちごいちえ\t\"\"\"一度\"\"の出会い\"\n"
                             "以心伝心\tいしんでんしん\t心が\"通じる\"\n"
                             "十人十色\tじゅうにんといろ\t\"人, それぞれ\"\n");
  EXPECT_TRUE(list.messages.empty()) << list.messages[0].english;
  ExpectEntries(list, {{"一期一会", "いちごいちえ", "\"一度\"の出会い"},
                       {"以心伝心", "いしんでんしん", "心が\"通じる\""},
                       {"十人十色", "じゅうにんといろ", "人, それぞれ"}});
}

TEST(WordListQuoting, AQuoteNeverClosedCostsOnlyItsOwnLine) {
  const WordList list = Read("l.csv",
                             "一期一会,\"いちごいちえ,一生に一度\n"
                             "以心伝心,いしんでんしん,心が通じる\n"
                             "十人十色,じゅうにんといろ,人それぞれ\n"
                             "花鳥風月,かちょうふうげつ,自然の美\n");
  EXPECT_EQ(English(list.messages),
            std::vector<std::string>{"l.csv:1: A double quote opened on this line is never closed."});
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0].word, "以心伝心");
}

TEST(WordListLines, EveryLineEndAndALastLineWithoutOne) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    std::string bytes;
    for (const Entry& e : kThree) bytes += e.word + "\t" + e.reading + "\t" + e.meaning + end;
    bytes += std::string(end) + "# a comment" + end + "花鳥風月\tかちょう";  // line 6, no line end
    const WordList list = Read("l.tsv", bytes);
    ExpectEntries(list, kThree);
    EXPECT_EQ(English(list.messages), std::vector<std::string>{"l.tsv:6: The meaning is missing."});
  }
}

// Each case puts its head lines before the three good ones, so entries stay at three whatever the
// title. With no usable title line, the title is the file's name without folders or extension, and
// the extension may be in any case. Here the name's four bytes that are not UTF-8 come out as four
// question marks. An empty title falls back to the file name with no message. A title the face
// cannot draw falls back with a message, and a second title is ignored with one.
TEST(WordListTitle, FromTheTitleLineOrTheFileName) {
  const struct {
    const char* name;
    const char* file;
    std::string head;
    const char* title;
    std::vector<Message> messages;
  } cases[] = {
      {"no title line", "lists/漢検 準2級.tsv", "# words of the test\n", "漢検 準2級", {}},
      {"an extension in capitals", "C.TSV", "", "C", {}},
      {"a name that is not UTF-8", "lists/\x8a\xbf\x8e\x9a.tsv", "", "????", {}},
      {"a title line", "a.tsv", "#title: 三年二組\n", "三年二組", {}},
      {"any case, a full-width colon, spaces", "a.tsv", "  # Title ：  三年二組　\n", "三年二組", {}},
      {"the empty cells a spreadsheet writes beside it", "a.csv", "#title: 三年二組,,\r\n", "三年二組", {}},
      {"an empty title", "a.tsv", "#title:\n", "a", {}},
      {"a second title", "a.tsv", "#title: 一組\n#title: 二組\n", "一組",
       {{"2行目：タイトルは1行目にもあります（この行は使いません）",
         "a.tsv:2: The list already has a title (line 1); this one is ignored."}}},
      {"a title with a tab in it", "a.tsv", "#title: 三年\t二組\n", "a",
       {{"1行目：タイトルにフォントにない文字U+0009があります（ファイル名を使います）",
         "a.tsv:1: The title has a character the game's font cannot draw: U+0009; the file's name is used instead."}}},
      {"a title the face cannot draw", "a.tsv", "#title: 😀組\n", "a",
       {{"1行目：タイトルにフォントにない文字「😀」（U+1F600）があります（ファイル名を使います）",
         "a.tsv:1: The title has a character the game's font cannot draw: 「😀」 (U+1F600); the file's name is used "
         "instead."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WordList list = Read(c.file, c.head + ThreeFor(c.file));
    EXPECT_EQ(list.title, c.title);
    EXPECT_EQ(list.messages, c.messages);
    EXPECT_EQ(list.entries.size(), 3u);
  }
}

// The column names people give a spreadsheet's first row: the reading's
// and the meaning's, or one of them beside the word column's.
TEST(WordListLines, AFirstRowOfColumnNamesIsSkippedWithAMessage) {
  for (const char* row :
       {"四字熟語\t読み\t意味", "word\tReading\tMeaning", "四字熟語\tふりがな\t意味", "熟語\tフリガナ\t説明",
        "言葉\tよみがな\t解説", "単語\t読み仮名\tメモ", "四字熟語\tかな\t意味", "漢字\tよみ\t説明",
        "単語\tふりがな"}) {
    SCOPED_TRACE(row);
    const WordList list = Read("l.tsv", row + ("\n" + std::string(kThreeTsv)));
    ExpectEntries(list, kThree);
    const Message heading{"1行目：列の見出しの行とみなしました（#で始めると注記になります）",
                          "l.tsv:1: This looks like a row of column names and is skipped; start it with # to say so."};
    EXPECT_EQ(list.messages, std::vector<Message>{heading});
  }
  // A word beside a reading or a meaning that only looks like a column's name.
  for (const char* word : {"四字熟語\tよじじゅくご\t四つの漢字の熟語", "花鳥風月\tふりがな\t自然の美しさ"}) {
    SCOPED_TRACE(word);
    const WordList list = Read("l.tsv", word + ("\n" + std::string(kThreeTsv)));
    EXPECT_EQ(list.entries.size(), 4u);
    EXPECT_TRUE(list.messages.empty());
  }
  // Past the first row it is a word like any other.
  const WordList later = Read("l.tsv", std::string(kThreeTsv) + "word\tよみ\t意味\n");
  EXPECT_EQ(later.entries.size(), 4u);
}

TEST(WordListLines, AQuoteInACommentLineStaysInIt) {
  // The quote before "of all" is never closed. It must not open a quoted cell that takes in the
  // lines below, which stay three entries.
  const WordList list = Read("l.csv", "# the \"best\" words, \"of all\n一期一会,いちご,一度\n以心伝心,いしん,心\n十人十色,じゅう,人\n");
  EXPECT_EQ(list.entries.size(), 3u);
  EXPECT_TRUE(list.messages.empty());
}

TEST(WordListRefusal, FewerThanThreeWordsAreUnplayableAndKeepTheirMessages) {
  // The third line's word has three characters and is skipped, leaving two. The refusal empties
  // entries but keeps the message for that line, unlike the encoding and size refusals.
  const WordList two = Read("l.tsv", "一期一会\tいちご\t一度\n以心伝心\tいしん\t心\n花鳥風\tかちょう\t自然\n");
  EXPECT_EQ(two.refusal, (Message{"単語が2語しかありません（3語以上必要です）",
                                   "The list is unplayable: only 2 words can be played, and a game needs at least 3."}));
  EXPECT_TRUE(two.entries.empty());
  EXPECT_EQ(two.messages.size(), 1u);
  const WordList one = Read("l.tsv", "一期一会\tいちご\t一度\n");
  EXPECT_EQ(one.refusal, (Message{"単語が1語しかありません（3語以上必要です）",
                                   "The list is unplayable: only 1 word can be played, and a game needs at least 3."}));
  // Only a comment and a blank line: with no line holding a word at all, the refusal is worded
  // differently from a count.
  const WordList none = Read("l.tsv", "# nothing yet\n\n");
  EXPECT_EQ(none.refusal,
            (Message{"使える単語がありません（3語以上必要です）",
                     "The list is unplayable: no line holds a word that can be played, and a game needs at least 3."}));
  // Good TSV bytes under a .txt name are still refused, so the suffix alone decides whether the
  // file is read.
  const WordList other = Read("words.txt", kThreeTsv);
  EXPECT_EQ(other.refusal,
            (Message{"ファイル名の終わりは.tsvか.csvにしてください",
                     "The file's name must end in .tsv (cells split by tabs) or .csv (cells split by commas)."}));
}

// Four different characters from a run of kanji for the i-th word.
std::string NumberedWord(int i) {
  // Writes i in base 64 as four digits, least first. Digit d picks from its own 64 code points
  // starting at U+4E00 + 64·d, so the four characters always differ and each i below 64⁴ gives a
  // different word. Every code point lies in U+4E00..U+4EFF and takes three UTF-8 bytes. For i =
  // 65 the digits are 1, 1, 0, 0, giving U+4E01, U+4E41, U+4E80 and U+4EC0.
  std::string word;
  for (int digit = 0; digit < 4; ++digit, i /= 64) {
    const char32_t cp = 0x4E00 + 64 * digit + i % 64;
    word += static_cast<char>(0xE0 | cp >> 12);
    word += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    word += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return word;
}

std::string ListOf(int words) {
  std::string bytes;
  // Only the words differ. Repeated readings and meanings are allowed, since this list reads with
  // no message.
  for (int i = 0; i < words; ++i) bytes += NumberedWord(i) + "\tおと\tわけ\n";
  return bytes;
}

TEST(WordListBounds, TwoThousandWordsAreReadAndOneMoreRefusesTheFile) {
  // kMostEntries is 2000, as the count checked below shows.
  const WordList most = Read("l.tsv", ListOf(lists::kMostEntries));
  EXPECT_EQ(most.entries.size(), 2000u);
  EXPECT_TRUE(most.messages.empty());
  // Lines that are skipped count as well; comments and blank lines do not.
  const WordList over = Read("l.tsv", "# many\n\n" + ListOf(lists::kMostEntries) + "花鳥風\tかちょう\t自然\n");
  EXPECT_EQ(over.refusal, (Message{"単語の行が2000行を超えています（分けてください）",
                                    "The file has more than 2000 lines of words; split it into smaller lists."}));
  EXPECT_TRUE(over.entries.empty());
  EXPECT_TRUE(over.messages.empty());
}

TEST(WordListBounds, OneMebibyteIsReadAndOneByteMoreRefusesTheFile) {
  std::string bytes(kThreeTsv);
  // Pads with one comment line so the file is exactly kMostListBytes; the 2 covers the # and the
  // line end.
  bytes += "#" + std::string(lists::kMostListBytes - bytes.size() - 2, 'x') + "\n";
  ASSERT_EQ(bytes.size(), lists::kMostListBytes);
  EXPECT_EQ(Read("l.tsv", bytes).entries.size(), 3u);
  // One more byte, an empty line, goes over the limit.
  const WordList over = Read("l.tsv", bytes + "\n");
  EXPECT_EQ(over.refusal, (Message{"ファイルが1MiBを超えています（分けてください）",
                                    "The file is larger than 1 MiB; split it into smaller lists."}));
  EXPECT_TRUE(over.entries.empty());
}

TEST(WordListDigest, StableForTheSameEntries) {
  // Saved games name their list by this value: it must never change. It is
  // 64-bit FNV-1a over the count and each field, every length in eight
  // bytes, low first.
  EXPECT_EQ(lists::ListDigest(kThree), "b47f4504f64cc794");
  // Only the entries enter the digest: not the file name, the title line or a blank line.
  EXPECT_EQ(lists::ListDigest(Read("other name.tsv", "#title: x\n\n" + std::string(kThreeTsv)).entries),
            lists::ListDigest(Read("three.tsv", kThreeTsv).entries));
}

TEST(WordListDigest, AnyChangeToWhatIsPlayedChangesIt) {
  std::vector<std::vector<Entry>> lists = {kThree};
  // Each call copies kThree, applies one change and adds the result, so lists ends up holding
  // kThree and six variants.
  auto changed = [&](auto change) {
    std::vector<Entry> copy = kThree;
    change(copy);
    lists.push_back(copy);
  };
  changed([](auto& e) { e[2].meaning += "。"; });
  changed([](auto& e) { e[0].reading = "いちごいちえ "; });
  changed([](auto& e) { std::swap(e[0], e[1]); });
  changed([](auto& e) { e.pop_back(); });
  // The same letters with the border between two fields moved.
  changed([](auto& e) { e[1].reading = "いしんでんしん心"; e[1].meaning = "が通じる"; });
  // Word and reading are joined into one field, with the reading left empty: the same letters with
  // the border moved.
  changed([](auto& e) { e[1].word = "以心伝心いしんでんしん"; e[1].reading = ""; });
  // Every pair must differ, so no change collides with another or with kThree.
  for (size_t i = 0; i < lists.size(); ++i)
    for (size_t j = i + 1; j < lists.size(); ++j)
      EXPECT_NE(lists::ListDigest(lists[i]), lists::ListDigest(lists[j])) << i << " " << j;
  // Sixteen characters: the 64-bit digest written as hex digits.
  EXPECT_EQ(lists::ListDigest(kThree).size(), 16u);
}

}  // namespace

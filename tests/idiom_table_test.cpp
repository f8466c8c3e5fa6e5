// Checks the idiom table against the rules the quiz relies on: four-kanji
// idioms, short hiragana readings and meanings that fit the one-line hint;
// and keeps the whole table, in its order, as it is.

#include "game/idiom_table.h"
#include "media/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using game::kIdiomTable;

// The text as code points by the game's own decoder; nothing when it is not
// strict UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  size_t at = 0;
  for (char32_t cp; at < text.size() && media::NextCodePoint(text, at, cp);) out.push_back(cp);
  if (at != text.size()) return std::nullopt;
  return out;
}

struct DecodedRow {
  bool ok = false;  // all three texts present and valid UTF-8
  std::u32string idiom;
  std::u32string reading;
  std::u32string meaning;
};

const std::vector<DecodedRow>& Decoded() {
  static const std::vector<DecodedRow> rows = [] {
    std::vector<DecodedRow> out;
    for (const auto& row : kIdiomTable) {
      DecodedRow d;
      if (row.idiom && row.reading && row.meaning) {
        const auto idiom = DecodeUtf8(row.idiom);
        const auto reading = DecodeUtf8(row.reading);
        const auto meaning = DecodeUtf8(row.meaning);
        if (idiom && reading && meaning) {
          d = {true, *idiom, *reading, *meaning};
        }
      }
      out.push_back(d);
    }
    return out;
  }();
  return rows;
}

bool IsKanji(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
bool IsHiragana(char32_t c) { return c >= 0x3041 && c <= 0x3096; }

constexpr char32_t kIterationMark = U'々';
constexpr char32_t kFullStop = U'。';

TEST(IdiomTable, EveryRowIsCompleteWellFormedText) {
  ASSERT_EQ(game::kIdiomCount, 102);
  ASSERT_EQ(kIdiomTable.size(), 102u);
  const auto& rows = Decoded();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A missing initialiser leaves null pointers behind, so this also
    // catches a table that is shorter than its declared size.
    ASSERT_TRUE(rows[i].ok) << "row " << i << " is missing or not UTF-8";
    for (const std::u32string* text :
         {&rows[i].idiom, &rows[i].reading, &rows[i].meaning}) {
      for (char32_t c : *text) {
        // Japanese text only: no ASCII (so no line breaks), no control
        // characters, and one UTF-16 code unit per character.
        EXPECT_GE(c, 0xA0u) << "row " << i;
        EXPECT_LE(c, 0xFFFFu) << "row " << i;
        EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF) << "row " << i;
        EXPECT_FALSE(c == 0x2028 || c == 0x2029 || c == 0x3000)
            << "row " << i << " has a line or word break";
      }
    }
  }
}

TEST(IdiomTable, IdiomsAreFourKanjiAndUnique) {
  std::set<std::u32string> seen;
  const auto& rows = Decoded();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& idiom = rows[i].idiom;
    ASSERT_EQ(idiom.size(), 4u) << "row " << i << ": " << kIdiomTable[i].idiom;
    EXPECT_TRUE(IsKanji(idiom[0])) << "row " << i;
    for (std::size_t k = 1; k < idiom.size(); ++k) {
      EXPECT_TRUE(IsKanji(idiom[k]) || idiom[k] == kIterationMark)
          << "row " << i << " character " << k;
    }
    EXPECT_TRUE(seen.insert(idiom).second)
        << "row " << i << " repeats " << kIdiomTable[i].idiom;
  }
}

TEST(IdiomTable, ReadingsAreShortHiraganaAndUnique) {
  std::set<std::u32string> seen;
  const auto& rows = Decoded();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& reading = rows[i].reading;
    EXPECT_GE(reading.size(), 5u) << "row " << i;
    EXPECT_LE(reading.size(), 10u) << "row " << i;
    EXPECT_TRUE(std::all_of(reading.begin(), reading.end(), IsHiragana))
        << "row " << i << ": " << kIdiomTable[i].reading;
    EXPECT_TRUE(seen.insert(reading).second)
        << "row " << i << " repeats " << kIdiomTable[i].reading;
  }
}

TEST(IdiomTable, MeaningsFitOnTheHintLine) {
  const auto& rows = Decoded();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_FALSE(rows[i].meaning.empty()) << "row " << i;
    EXPECT_LE(rows[i].meaning.size(), 38u) << "row " << i << ": " << kIdiomTable[i].meaning;
  }
}

// A meaning is one phrase, or two sentences each closed by a full stop.
TEST(IdiomTable, MeaningsWithFullStopsAreTwoWholeSentences) {
  const auto& rows = Decoded();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& m = rows[i].meaning;
    const auto stops = std::count(m.begin(), m.end(), kFullStop);
    if (stops == 0) continue;
    EXPECT_EQ(stops, 2) << "row " << i;
    EXPECT_EQ(m.back(), kFullStop) << "row " << i;
    const auto first = m.find(kFullStop);
    EXPECT_GT(first, 0u) << "row " << i << " has an empty first sentence";
    EXPECT_LT(first + 1, m.size() - 1) << "row " << i << " has an empty second sentence";
  }
}

// Saved games store row numbers, and every text of a row is part of the
// quiz: the table is frozen whole, in its order. A change to it must be
// meant, and then changes this digest with it.
TEST(IdiomTable, TheWholeTableInItsOrderIsFrozen) {
  uint64_t digest = 1469598103934665603ull;  // FNV-1a over every row
  const auto add = [&](std::string_view text) {
    for (const char c : std::string(text) + '\0') digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  };
  for (std::size_t i = 0; i < kIdiomTable.size(); ++i) {
    add(std::to_string(i));
    add(kIdiomTable[i].idiom);
    add(kIdiomTable[i].reading);
    add(kIdiomTable[i].meaning);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  EXPECT_STREQ(hex, "b188904998c658b9");
}

}  // namespace

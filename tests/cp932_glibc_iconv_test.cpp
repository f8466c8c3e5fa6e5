// Linux (glibc) only: the game's CP932 conversions against glibc's iconv,
// whose answers its table was made from, for every character and every
// sequence of one and two bytes, both ways: what is taken, what comes out,
// and where a refusal stops.
#ifdef __GLIBC__

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include "media/utf8.h"
#include "save/cp932.h"
#include "test_support.h"

namespace {

struct Result {
  bool ok = false;
  std::string out;
  size_t stoppedAt = 0;
  bool operator==(const Result&) const = default;
};

void PrintTo(const Result& r, std::ostream* os) {
  *os << (r.ok ? "taken" : "refused at " + std::to_string(r.stoppedAt)) << ", out " << testing::PrintToString(r.out);
}

// The game's conversion as it was made with iconv: one call after another
// through a small buffer until the input is used up or refused.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (Opened()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool Opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  Result Convert(std::string_view in) const {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    Result r{true, {}, 0};
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[256];
    while (srcLeft > 0) {
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const size_t done = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      r.out.append(buffer, dst);
      if (done == static_cast<size_t>(-1) && errno != E2BIG) {
        r.ok = false;
        r.stoppedAt = in.size() - srcLeft;
        break;
      }
    }
    return r;
  }

 private:
  iconv_t cd_;
};

Result Read(std::string_view cp932) {
  Result r;
  r.ok = save::Cp932ToUtf8(cp932, r.out, r.stoppedAt);
  return r;
}

Result Write(std::string_view utf8) {
  Result r;
  r.ok = save::Utf8ToCp932(utf8, r.out);
  return r;
}

class Cp932AgainstGlibcIconv : public testing::Test {
 protected:
  const Iconv reader_{"UTF-8", "CP932"};
  const Iconv writer_{"CP932", "UTF-8"};

  void SetUp() override { ASSERT_TRUE(reader_.Opened() && writer_.Opened()) << "glibc's iconv has no CP932 here"; }

  template <typename Each>
  int ReadingDifferences(Each&& forEachInput) {
    return CountDifferences(reader_, Read, true, forEachInput);
  }
  // Writing tells no offset.
  template <typename Each>
  int WritingDifferences(Each&& forEachInput) {
    return CountDifferences(writer_, Write, false, forEachInput);
  }

 private:
  // Each input through both the game and iconv; how many differed (the
  // first few are reported).
  template <typename Each>
  static int CountDifferences(const Iconv& iconv, Result (*game)(std::string_view), bool offsetCounts,
                              Each&& forEachInput) {
    int differences = 0;
    forEachInput([&](std::string_view in) {
      Result expected = iconv.Convert(in);
      if (!offsetCounts) expected.stoppedAt = 0;
      const Result actual = game(in);
      if (expected == actual) return;
      if (++differences <= 10)
        ADD_FAILURE() << "input " << testing::PrintToString(std::string(in)) << ": iconv "
                      << testing::PrintToString(expected) << ", the game " << testing::PrintToString(actual);
    });
    return differences;
  }
};

// Every sequence of `length` bytes, each with `before` in front of it.
template <typename Visit>
void EveryByteSequence(int length, std::string_view before, Visit&& visit) {
  std::string in(before);
  in.resize(before.size() + length);
  for (uint32_t n = 0; n < 1u << (8 * length); ++n) {
    for (int i = 0; i < length; ++i) in[before.size() + i] = static_cast<char>(n >> (8 * (length - 1 - i)));
    visit(in);
  }
}

TEST_F(Cp932AgainstGlibcIconv, ReadsEveryByteAndEveryPairOfBytesAlike) {
  for (std::string_view before : {"", "a", "\x88\xea"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(before)) + " before");
    EXPECT_EQ(ReadingDifferences([&](auto visit) { EveryByteSequence(1, before, visit); }), 0);
    EXPECT_EQ(ReadingDifferences([&](auto visit) { EveryByteSequence(2, before, visit); }), 0);
  }
}

TEST_F(Cp932AgainstGlibcIconv, ReadsTheKeptShiftJisFilesAlike) {
  const std::string fixtures = testing_support::FixtureDir();
  int files = 0;
  auto everyFile = [&](auto visit) {
    for (const std::string& path : {fixtures + "lists/two-thousand-cp932.tsv", fixtures + "save_kiroku.txt"}) {
      visit(testing_support::ReadBytes(path));
      ++files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(fixtures + "fuzz_word_list")) {
      visit(testing_support::ReadBytes(entry.path().string()));
      ++files;
    }
  };
  EXPECT_EQ(ReadingDifferences(everyFile), 0);
  EXPECT_GE(files, 5);
}

TEST_F(Cp932AgainstGlibcIconv, WritesEveryCodePointAlike) {
  // Surrogates too, in the form UTF-8 forbids; and each character again
  // between others, for what is written before a refusal and after a
  // character left out.
  auto everyCodePoint = [](std::string_view before, std::string_view after) {
    return [before, after](auto visit) {
      std::string in;
      for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        in = before;
        if (cp >= 0xD800 && cp <= 0xDFFF) {
          in += {static_cast<char>(0xED), static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
        } else {
          media::AppendUtf8(in, cp);
        }
        in += after;
        visit(in);
      }
    };
  };
  EXPECT_EQ(WritingDifferences(everyCodePoint("", "")), 0);
  EXPECT_EQ(WritingDifferences(everyCodePoint("字a", "b")), 0);
}

TEST_F(Cp932AgainstGlibcIconv, WritesEveryByteSequenceAlike) {
  for (std::string_view before : {"", "a"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(before)) + " before");
    EXPECT_EQ(WritingDifferences([&](auto visit) { EveryByteSequence(1, before, visit); }), 0);
    EXPECT_EQ(WritingDifferences([&](auto visit) { EveryByteSequence(2, before, visit); }), 0);
  }
  // Lead bytes of three and four: overlong forms, surrogates, values past
  // U+10FFFF and sequences broken off, each followed by any byte.
  auto longerForms = [](auto visit) {
    std::string in(4, '\0');
    for (int lead = 0xE0; lead <= 0xFF; ++lead)
      for (int second = 0; second < 256; ++second)
        for (int third : {0x00, 0x41, 0x80, 0xBF, 0xC0})
          for (int fourth : {0x80, 0xBF, 0x41}) {
            in = {static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third), static_cast<char>(fourth)};
            visit(std::string_view(in).substr(0, 3));
            visit(in);
          }
  };
  EXPECT_EQ(WritingDifferences(longerForms), 0);
}

}  // namespace

#endif  // __GLIBC__

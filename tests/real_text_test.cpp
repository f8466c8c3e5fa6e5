#include "replay/real_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// A value's bits as another type's (the web build's libc++ has no std::bit_cast).
template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

using replay::ParseReal;
using replay::RealText;

// The texts recordings hold: what std::to_chars wrote when they were made.
TEST(RealText, WritesTheShortestTextInTheShorterNotation) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123.456, "123.456"},
      {320.0, "320"},
      {100000.0, "1e+05"},  // five letters against six
      {123456.0, "123456"},
      {0.001, "0.001"},
      {0.0001, "1e-04"},
      {1.5e-7, "1.5e-07"},
      {1e21, "1e+21"},
      {9007199254740993.0, "9007199254740992"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {std::ldexp(1.0, 55), "36028797018963968"},           // its own digits, not ...970
      {std::ldexp(1.0, -1017), "7.120236347223045e-307"},  // the nearest 16 digits miss, the next up reads back
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealText(c.value), c.text) << c.text;
#if !defined(_WIN32)  // see below
    EXPECT_EQ(replay::RealTextFromCLibrary(c.value), c.text) << c.text;
#endif
  }
}

#if defined(__cpp_lib_to_chars)
std::string StandardText(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// The C library's route gives the same bytes as std::to_chars: every power
// of two (where a double's neighbours lie unevenly), numbers of any bits, and
// pointer positions of the game's picture. Windows' C runtime rounds the
// tiniest numbers inexactly; the game writes there through std::to_chars.
TEST(RealText, MatchesTheStandardLibrary) {
#if defined(_WIN32)
  GTEST_SKIP() << "the C runtime's strtod is not exact at the extremes";
#endif
  for (int power = -1074; power <= 1023; ++power) {
    const double value = std::ldexp(1.0, power);
    ASSERT_EQ(replay::RealTextFromCLibrary(value), StandardText(value)) << "2^" << power;
  }
  std::mt19937_64 draw(20261213);
  for (int i = 0; i < 50000; ++i) {
    const double value = BitCast<double>(draw());
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(replay::RealTextFromCLibrary(value), StandardText(value)) << BitCast<uint64_t>(value);
  }
  std::uniform_real_distribution<double> position(-64.0, 704.0);
  for (int i = 0; i < 20000; ++i) {
    const double value = position(draw);
    ASSERT_EQ(replay::RealTextFromCLibrary(value), StandardText(value)) << BitCast<uint64_t>(value);
    const double pixels = std::round(value * 4.0) / 4.0;
    ASSERT_EQ(replay::RealTextFromCLibrary(pixels), StandardText(pixels)) << pixels;
  }
}
#endif

TEST(RealText, ReadsBackEveryTextItWrites) {
  std::mt19937_64 draw(7);
  for (int i = 0; i < 30000; ++i) {
    const double value = BitCast<double>(draw());
    if (!std::isfinite(value)) continue;
    double read = 0.0;
    ASSERT_TRUE(ParseReal(RealText(value), read)) << RealText(value);
    ASSERT_EQ(BitCast<uint64_t>(read), BitCast<uint64_t>(value)) << RealText(value);
  }
}

TEST(ParseReal, TakesOnlyAWholeFiniteDecimal) {
  const struct {
    const char* text;
    bool taken;
    double value;
  } cases[] = {
      {"0", true, 0.0},        {"-12.5", true, -12.5}, {"1.", true, 1.0},     {".5", true, 0.5},
      {"1e+05", true, 1e5},    {"2E-3", true, 2e-3},   {"1e5", true, 1e5},    {"", false, 0},
      {"-", false, 0},         {".", false, 0},        {"+1", false, 0},      {" 1", false, 0},
      {"1 ", false, 0},        {"1e", false, 0},       {"1e+", false, 0},     {"0x10", false, 0},
      {"1,5", false, 0},       {"inf", false, 0},      {"nan", false, 0},     {"1e400", false, 0},
      {"--1", false, 0},       {"1.2.3", false, 0},
  };
  for (const auto& c : cases) {
    double value = 99.0;
    EXPECT_EQ(ParseReal(c.text, value), c.taken) << '"' << c.text << '"';
    EXPECT_EQ(value, c.taken ? c.value : 99.0) << '"' << c.text << '"';
  }
}

}  // namespace

#include "replay/real_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace replay {

namespace {

// A decimal as its significant digits and the power of ten of the first.
struct Digits {
  std::string digits;
  int exponent = 0;
};

double ReadBack(const Digits& d) {
  std::string text = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
  return std::strtod(text.c_str(), nullptr);
}

// `count` digits of |value|, rounded to the nearest.
Digits Rounded(double value, int count) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, value);
  const std::string text(buffer);
  const size_t e = text.find('e');
  Digits d;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  d.exponent = std::atoi(text.c_str() + e + 1);
  return d;
}

// The neighbour one unit away in the last digit (up or down), same length.
Digits Neighbour(Digits d, bool up) {
  int i = static_cast<int>(d.digits.size()) - 1;
  if (up) {
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i < 0) {
      d.digits.insert(0, "1");
      d.digits.pop_back();
      ++d.exponent;
    } else {
      ++d.digits[i];
    }
  } else {
    for (; i >= 0 && d.digits[i] == '0'; --i) d.digits[i] = '9';
    if (i < 0) return d;  // 0...0 has no smaller neighbour of this length
    --d.digits[i];
    if (d.digits[0] == '0') {
      d.digits.erase(0, 1);
      d.digits += '9';
      --d.exponent;
    }
  }
  return d;
}

// The fewest digits that read back as |value|. The nearest decimal of n
// digits may miss where the next double down lies closer than the next up
// (at a power of two) while its neighbour on the far side still reads back.
Digits Shortest(double value) {
  for (int count = 1; count < 17; ++count) {
    const Digits nearest = Rounded(value, count);
    if (ReadBack(nearest) == value) return nearest;
    const Digits other = Neighbour(nearest, ReadBack(nearest) < value);
    if (other.digits.size() == static_cast<size_t>(count) && ReadBack(other) == value) return other;
  }
  return Rounded(value, 17);
}

std::string Scientific(const Digits& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const int e = std::abs(d.exponent);
  text += d.exponent < 0 ? "e-" : "e+";
  if (e < 10) text += '0';
  return text + std::to_string(e);
}

// A whole number is written with all its own digits, not the shortest ones
// padded with zeros (as std::to_chars does): the same length either way.
std::string Fixed(double value, const Digits& d) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
  if (count <= d.exponent + 1) {
    char buffer[320];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

size_t DigitRun(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

}  // namespace

std::string RealTextFromCLibrary(double value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (!std::isfinite(value)) return sign + (std::isnan(value) ? "nan" : "inf");
  if (value == 0.0) return sign + "0";
  const Digits d = Shortest(std::fabs(value));
  const std::string fixed = Fixed(std::fabs(value), d), scientific = Scientific(d);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string RealText(double value) {
#if defined(__cpp_lib_to_chars)
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
#else
  return RealTextFromCLibrary(value);
#endif
}

bool ParseReal(std::string_view text, double& value) {
  size_t at = text.substr(0, 1) == "-" ? 1 : 0;
  const size_t whole = DigitRun(text, at);
  at += whole;
  size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = DigitRun(text, at + 1);
    at += 1 + fraction;
  }
  if (whole + fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t power = DigitRun(text, at);
    if (power == 0) return false;
    at += power;
  }
  if (at != text.size()) return false;
#if defined(__cpp_lib_to_chars)
  double read = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
#else
  const double read = std::strtod(std::string(text).c_str(), nullptr);
#endif
  if (!std::isfinite(read)) return false;
  value = read;
  return true;
}

}  // namespace replay

#include "game/text.h"

namespace game {

std::string Str(int32_t n) {
  std::string digits = std::to_string(n);
  return n >= 0 ? " " + digits : digits;
}

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

int CharCount(std::string_view text) {
  int count = 0;
  for (unsigned char c : text)
    if (!IsContinuation(c)) ++count;
  return count;
}

std::string_view CharAt(std::string_view text, int n) {
  size_t start = 0;
  for (int seen = 0; start < text.size(); ++seen) {
    size_t end = start + 1;
    while (end < text.size() && IsContinuation(static_cast<unsigned char>(text[end]))) ++end;
    if (seen == n) return text.substr(start, end - start);
    start = end;
  }
  return {};
}

}  // namespace game

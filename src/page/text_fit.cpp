#include "page/text_fit.h"

#include <algorithm>

#include "media/utf8.h"

namespace page {

namespace {

// A pixel wider than the face draws it rather than narrower.
int CharWidth(std::string_view ch, int points) {
  const int full = (points * 4 + 2) / 3;  // the em at 96 dots per inch
  size_t at = 0;
  char32_t c = 0xFFFD;
  media::NextCodePoint(ch, at, c);
  const bool half = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
  return half ? (full + 1) / 2 : full;
}

// The first character of a UTF-8 text, and the text after it.
std::string_view TakeChar(std::string_view& text) {
  const std::string_view ch = media::CodePointAt(text, 0);
  text.remove_prefix(ch.size());
  return ch;
}

}  // namespace

int TextWidth(std::string_view text, int points) {
  int width = 0;
  while (!text.empty()) width += CharWidth(TakeChar(text), points);
  return width;
}

std::vector<std::string> WrapText(std::string_view text, int points, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t lastSpace = std::string::npos;  // in `line`, just after a space
  while (!text.empty()) {
    const std::string_view ch = TakeChar(text);
    if (!line.empty() && TextWidth(line, points) + CharWidth(ch, points) > width) {
      // After a space in the second half of the line, or right here.
      const bool atSpace = lastSpace != std::string::npos && lastSpace * 2 >= line.size();
      lines.push_back(atSpace ? line.substr(0, lastSpace) : line);
      line = atSpace ? line.substr(lastSpace) : std::string();
      lastSpace = std::string::npos;
    }
    line += ch;
    if (ch == " ") lastSpace = line.size();
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

std::string FitText(std::string_view text, int points, int width) {
  static constexpr std::string_view kEllipsis = "…";
  if (TextWidth(text, points) <= width) return std::string(text);
  std::string fitted;
  int used = CharWidth(kEllipsis, points);
  while (!text.empty()) {
    const std::string_view ch = TakeChar(text);
    used += CharWidth(ch, points);
    if (used > width) break;
    fitted += ch;
  }
  return fitted + std::string(kEllipsis);
}

std::string FitMiddle(std::string_view head, std::string_view middle, std::string_view tail, int points, int width) {
  const int room = width - TextWidth(head, points) - TextWidth(tail, points);
  return std::string(head) + FitText(middle, points, std::max(room, 0)) + std::string(tail);
}

}  // namespace page

#include "lists/entry_check.h"

#include <algorithm>

#include "media/utf8.h"

namespace lists {

namespace {

constexpr size_t kWordLength = 4;
constexpr std::string_view kFullWidthSample = "国";

// A character a message names: by its code alone when it shows nothing.
std::string Shown(char32_t cp) {
  if (media::IsControl(cp) || media::IsSpace(cp)) return media::CodeName(cp);
  std::string text = "「";
  media::AppendUtf8(text, cp);
  return text + "」 (" + media::CodeName(cp) + ")";
}

// A cell quoted in a message: a long one by its beginning.
std::string Quoted(std::string_view cell) {
  constexpr size_t kMostShown = 12;
  size_t at = 0, count = 0;
  char32_t cp;
  while (count < kMostShown && media::NextCodePoint(cell, at, cp)) ++count;
  return "「" + std::string(cell.substr(0, at)) + (at < cell.size() ? "…" : "") + "」";
}

bool Drawable(const TextMetrics& metrics, char32_t cp) { return !metrics.drawable || metrics.drawable(cp); }

// What a cell holds that a line of text on the screen cannot show; empty
// when it holds none of it. `what` names the cell.
std::string CharacterProblem(std::string_view what, std::string_view text, bool spacesAllowed) {
  size_t at = 0;
  char32_t cp;
  while (media::NextCodePoint(text, at, cp)) {
    if (cp == '\n') return std::string(what) + " has a line break in it; the game shows it on one line.";
    if (!spacesAllowed && media::IsSpace(cp)) return std::string(what) + " has a space in it.";
    if (media::IsControl(cp))
      return std::string(what) + " has an invisible control character (" + media::CodeName(cp) + ").";
    if (media::IsCombining(cp))
      return std::string(what) + " has a combining mark (" + media::CodeName(cp) +
             "); save the file with composed characters (NFC).";
  }
  return {};
}

std::string WordProblem(const std::string& word, const TextMetrics& metrics) {
  if (word.empty()) return "The word is missing.";
  std::string problem = CharacterProblem("The word", word, false);
  if (!problem.empty()) return problem;
  const size_t length = media::CodePointCount(word);
  if (length != kWordLength)
    return "The word " + Quoted(word) + " has " + std::to_string(length) + " characters; a word needs exactly 4.";
  problem = UndrawableIn(word, metrics);
  return problem.empty() ? problem : "The word has " + problem + ".";
}

int Width(const TextMetrics& metrics, std::string_view text, const Room& room) {
  return metrics.width ? metrics.width(text, room.points, room.bold) : 0;
}

// "(about 36 full-width characters)": the room as a teacher counts it.
std::string RoomInCharacters(const TextMetrics& metrics, const Room& room) {
  const Room regular{room.where, room.points, false, room.width};
  const int one = Width(metrics, kFullWidthSample, regular);
  if (one <= 0) return {};
  const int boldExtra = Width(metrics, kFullWidthSample, room) - one;
  return " (" + std::to_string(std::max(0, room.width - boldExtra) / one) + " full-width characters)";
}

// The room the text overflows most, as a message says it; empty when it
// fits every room.
std::string FitProblem(std::string_view what, std::string_view text, const std::vector<Room>& rooms,
                       const TextMetrics& metrics) {
  const Room* worst = nullptr;
  int worstWidth = 0, worstOver = 0;
  for (const Room& room : rooms) {
    const int width = Width(metrics, text, room);
    if (width - room.width > worstOver) worst = &room, worstWidth = width, worstOver = width - room.width;
  }
  if (!worst) return {};
  return std::string(what) + " is too long for " + worst->where + ": " + std::to_string(worstWidth) +
         " pixels wide, where " + std::to_string(worst->width) + " fit" + RoomInCharacters(metrics, *worst) + ".";
}

std::string ShownTextProblem(std::string_view what, const std::string& text, const std::vector<Room>& rooms,
                             const TextMetrics& metrics) {
  if (text.empty()) return std::string(what) + " is missing.";
  std::string problem = CharacterProblem(what, text, true);
  if (!problem.empty()) return problem;
  problem = UndrawableIn(text, metrics);
  if (!problem.empty()) return std::string(what) + " has " + problem + ".";
  return FitProblem(what, text, rooms, metrics);
}

}  // namespace

std::string UndrawableIn(std::string_view text, const TextMetrics& metrics) {
  size_t at = 0;
  char32_t cp;
  while (media::NextCodePoint(text, at, cp))
    if (!Drawable(metrics, cp)) return "a character the game's font cannot draw: " + Shown(cp);
  return {};
}

std::string EntryProblem(const std::vector<std::string>& cells, char separator, const TextMetrics& metrics,
                         const Layout& layout, Entry& entry) {
  const std::string separatorName = separator == ',' ? "commas" : "tabs";
  if (cells.size() > 3) {
    return "The line has " + std::to_string(cells.size()) +
           " cells, but a list has 3: word, reading, meaning. " +
           (separator == ','
                ? "A meaning with a comma in it needs double quotes around it."
                : "Remove the extra tabs.");
  }
  if (cells.empty()) return "The word is missing.";
  entry.word = cells[0];
  if (cells.size() > 1) entry.reading = cells[1];
  if (cells.size() > 2) entry.meaning = cells[2];
  std::string problem = WordProblem(entry.word, metrics);
  if (!problem.empty()) return problem;
  if (cells.size() == 1) return "The line has only a word: add its reading and meaning, separated by " + separatorName + ".";
  problem = ShownTextProblem("The reading", entry.reading, layout.reading, metrics);
  if (!problem.empty()) return problem;
  return ShownTextProblem("The meaning", entry.meaning, layout.meaning, metrics);
}

}  // namespace lists

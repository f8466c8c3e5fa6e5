/*
 * Checks one parsed line of a word list and reports its first problem as a Japanese and English
 * Message. An empty english text means the line is fine. EntryProblem checks the cell count first,
 * then copies the cells into the entry. The word must be exactly four code points, with no spaces,
 * control characters or combining marks, and every character must be in the font. The reading and
 * then the meaning must be present, free of control characters, line breaks and combining marks,
 * drawable, and narrow enough for every room in their layout.
 */
#include "lists/entry_check.h"

#include <algorithm>

#include "media/utf8.h"

namespace lists {

namespace {

// Counted in code points, not bytes: "四字熟語" passes even though it is 12 bytes of UTF-8.
constexpr size_t kWordLength = 4;
// One full-width character, measured by RoomInCharacters to turn a room's pixels into a character
// count.
constexpr std::string_view kFullWidthSample = "国";

// The cells as a message names them.
const Message kWord{"単語", "The word"};
const Message kReading{"読み", "The reading"};
const Message kMeaning{"意味", "The meaning"};

// A character a message names: by its code alone when it shows nothing.
std::string Shown(char32_t cp, bool japanese) {
  const std::string code = media::CodeName(cp);
  // A control or space character would show as nothing inside the brackets, so only its code is
  // given.
  if (media::IsControl(cp) || media::IsSpace(cp)) return code;
  std::string text = "「";
  media::AppendUtf8(text, cp);
  return text + (japanese ? "」（" + code + "）" : "」 (" + code + ")");
}

// A cell quoted in a message: a long one by its beginning.
std::string Quoted(std::string_view cell) {
  // Quotes at most 12 code points; `at` ends as the byte offset after the last one taken, and the
  // ellipsis marks bytes left over.
  constexpr size_t kMostShown = 12;
  size_t at = 0, count = 0;
  char32_t cp;
  while (count < kMostShown && media::NextCodePoint(cell, at, cp)) ++count;
  return "「" + std::string(cell.substr(0, at)) + (at < cell.size() ? "…" : "") + "」";
}

// With no drawable function set, every character passes.
bool Drawable(const TextMetrics& metrics, char32_t cp) { return !metrics.drawable || metrics.drawable(cp); }

// `what` (the cell's name) followed by the rest of the message.
Message About(const Message& what, const std::string& japanese, const std::string& english) {
  return {what.japanese + japanese, what.english + english};
}

// What a cell holds that a line of text on the screen cannot show; empty
// when it holds none of it.
Message CharacterProblem(const Message& what, std::string_view text, bool spacesAllowed) {
  size_t at = 0;
  char32_t cp;
  while (media::NextCodePoint(text, at, cp)) {
    // The first code point that breaks a rule decides the message; for each code point the
    // line-break test comes first.
    if (cp == '\n')
      return About(what, "に改行が入っています（1行で表示します）", " has a line break in it; the game shows it on one line.");
    if (!spacesAllowed && media::IsSpace(cp)) return About(what, "に空白が入っています", " has a space in it.");
    const std::string code = media::CodeName(cp);
    if (media::IsControl(cp))
      return About(what, "に見えない制御文字（" + code + "）が入っています",
                   " has an invisible control character (" + code + ").");
    if (media::IsCombining(cp))
      return About(what, "に結合文字（" + code + "）があります（合成済みの文字（NFC）で保存してください）",
                   " has a combining mark (" + code + "); save the file with composed characters (NFC).");
  }
  return {};
}

// `what` has a character the font lacks, when `problem` says so.
Message WithUndrawable(const Message& what, const Message& problem) {
  // A problem counts as present only when its english text is non-empty.
  if (problem.english.empty()) return {};
  return About(what, "に" + problem.japanese + "があります", " has " + problem.english + ".");
}

Message WordProblem(const std::string& word, const TextMetrics& metrics) {
  if (word.empty()) return {"単語がありません", "The word is missing."};
  Message problem = CharacterProblem(kWord, word, false);
  if (!problem.english.empty()) return problem;
  const size_t length = media::CodePointCount(word);
  // For example, "一石二鳥だ" counts 5 and is refused with that count.
  if (length != kWordLength) {
    const std::string count = std::to_string(length);
    return {"単語" + Quoted(word) + "は" + count + "文字です（4文字にしてください）",
            "The word " + Quoted(word) + " has " + count + " characters; a word needs exactly 4."};
  }
  // The font is checked only once the word has its four characters.
  return WithUndrawable(kWord, UndrawableIn(word, metrics));
}

int Width(const TextMetrics& metrics, std::string_view text, const Room& room) {
  // With no width function every width is 0, so FitProblem never finds an overflow.
  return metrics.width ? metrics.width(text, room.points, room.bold) : 0;
}

// How many full-width characters the room holds, as a teacher counts it;
// 0 when the face cannot tell.
int RoomInCharacters(const TextMetrics& metrics, const Room& room) {
  // Example: one regular character is 20 pixels and bold is 22, so the extra is 2; a 202-pixel
  // bold room gives (202−2)/20 = 10 characters.
  const Room regular{room.where, room.points, false, room.width};
  const int one = Width(metrics, kFullWidthSample, regular);
  if (one <= 0) return 0;
  const int boldExtra = Width(metrics, kFullWidthSample, room) - one;
  return std::max(0, room.width - boldExtra) / one;
}

// The room the text overflows most, as a message says it; empty when it
// fits every room.
Message FitProblem(const Message& what, std::string_view text, const std::vector<Room>& rooms,
                   const TextMetrics& metrics) {
  const Room* worst = nullptr;
  int worstWidth = 0, worstOver = 0;
  for (const Room& room : rooms) {
    const int width = Width(metrics, text, room);
    // Only a strictly positive overflow counts, so text that exactly fits passes; the widest
    // overflow wins, and on a tie the earlier room stays.
    if (width - room.width > worstOver) worst = &room, worstWidth = width, worstOver = width - room.width;
  }
  if (!worst) return {};
  // When the face cannot measure, the characters count is 0 and the message leaves out the count.
  const int characters = RoomInCharacters(metrics, *worst);
  const std::string count = std::to_string(characters);
  return About(what,
               "が長すぎます（" + worst->where.japanese +
                   (characters > 0 ? "に入るのは全角" + count + "文字まで）" : "に入りません）"),
               " is too long for " + worst->where.english + ": " + std::to_string(worstWidth) + " pixels wide, where " +
                   std::to_string(worst->width) + " fit" +
                   (characters > 0 ? " (" + count + " full-width characters)" : "") + ".");
}

Message ShownTextProblem(const Message& what, const std::string& text, const std::vector<Room>& rooms,
                         const TextMetrics& metrics) {
  // The checks run in order (missing, bad characters, font, width), and the first failure is
  // returned.
  if (text.empty()) return About(what, "がありません", " is missing.");
  Message problem = CharacterProblem(what, text, true);
  if (!problem.english.empty()) return problem;
  problem = WithUndrawable(what, UndrawableIn(text, metrics));
  if (!problem.english.empty()) return problem;
  return FitProblem(what, text, rooms, metrics);
}

}  // namespace

Message UndrawableIn(std::string_view text, const TextMetrics& metrics) {
  size_t at = 0;
  char32_t cp;
  while (media::NextCodePoint(text, at, cp))
    if (!Drawable(metrics, cp))
      return {"フォントにない文字" + Shown(cp, true), "a character the game's font cannot draw: " + Shown(cp, false)};
  return {};
}

Message EntryProblem(const std::vector<std::string>& cells, char separator, const TextMetrics& metrics,
                     const Layout& layout, Entry& entry) {
  const bool csv = separator == ',';
  // A line with too many cells is refused before any cell is copied into the entry.
  if (cells.size() > 3) {
    const std::string count = std::to_string(cells.size());
    return {"列が" + count + "つあります（単語・読み・意味の3列にします。" +
                (csv ? std::string("カンマを含む意味は「\"」で囲みます）") : std::string("余分なタブを消してください）")),
            "The line has " + count + " cells, but a list has 3: word, reading, meaning. " +
                (csv ? "A meaning with a comma in it needs double quotes around it." : "Remove the extra tabs.")};
  }
  if (cells.empty()) return {"単語がありません", "The word is missing."};
  // The entry is filled before the word is checked, so it keeps its cells even when a problem is
  // returned.
  entry.word = cells[0];
  if (cells.size() > 1) entry.reading = cells[1];
  if (cells.size() > 2) entry.meaning = cells[2];
  Message problem = WordProblem(entry.word, metrics);
  if (!problem.english.empty()) return problem;
  // A line with only one cell is reported only after its word has passed, so a bad word is named
  // first.
  if (cells.size() == 1)
    return {std::string("単語だけで読みと意味がありません（") + (csv ? "カンマ" : "タブ") + "で区切って続けます）",
            std::string("The line has only a word: add its reading and meaning, separated by ") +
                (csv ? "commas" : "tabs") + "."};
  // The meaning is checked only once the reading passes, each against its own layout rooms.
  problem = ShownTextProblem(kReading, entry.reading, layout.reading, metrics);
  if (!problem.english.empty()) return problem;
  return ShownTextProblem(kMeaning, entry.meaning, layout.meaning, metrics);
}

}  // namespace lists

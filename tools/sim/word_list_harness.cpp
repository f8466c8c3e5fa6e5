/*
 * Reads the same bytes as a word list twice, once as a tab-separated file and once as a
 * comma-separated one, and checks each result against the reader's promises. The promises are:
 * word counts within bounds, four drawable characters to a word, texts that fit every layout room,
 * no word taken twice, a digest of 16 hex digits, messages in both languages and in line order,
 * and a second reading that comes out equal. The first broken promise comes back as text, and an
 * empty string means all were kept. FaceForExercise supplies the installed game font's metrics, or
 * measures by character count when there is none.
 */
#include "word_list_harness.h"

#include <set>
#include <string_view>

#include "lists/list_layout.h"
#include "media/utf8.h"
#include "media/font_lookup.h"
#include "media/platform.h"
#include "media/system.h"
#include "media/font_metrics.h"

namespace sim {

namespace {

// Every character of valid UTF-8 `text` passes `allowed`.
template <typename Allowed>
bool Every(std::string_view text, Allowed allowed) {
  // Invalid UTF-8 fails before decoding, so NextCodePoint sees only valid text, and empty text
  // passes.
  if (media::FirstNonUtf8(text) != std::string_view::npos) return false;
  size_t at = 0;
  char32_t cp;
  while (media::NextCodePoint(text, at, cp))
    if (!allowed(cp)) return false;
  return true;
}

// Returns the first reason an entry breaks a promise, or an empty string. The word must be exactly
// four code points, none of them a control, combining, space or undrawable character.
std::string EntryProblem(const lists::Entry& e, const lists::TextMetrics& metrics, const lists::Layout& layout) {
  auto shown = [&](char32_t cp) { return !media::IsControl(cp) && !media::IsCombining(cp) && metrics.drawable(cp); };
  if (media::CodePointCount(e.word) != 4 ||
      !Every(e.word, [&](char32_t cp) { return shown(cp) && !media::IsSpace(cp); }))
    return "an entry's word is not four drawable characters: " + e.word;
  // Pairs each text with its own rooms, so one loop checks both, and the text must fit each room
  // at that room's size and weight.
  for (const auto& [text, rooms] : {std::pair{&e.reading, &layout.reading}, std::pair{&e.meaning, &layout.meaning}}) {
    if (text->empty() || !Every(*text, shown)) return "an entry's reading or meaning cannot be shown: " + *text;
    for (const lists::Room& room : *rooms)
      if (metrics.width(*text, room.points, room.bold) > room.width)
        return "an entry's text does not fit " + room.where.english + ": " + *text;
  }
  return {};
}

// "FILE:LINE: reason" and 「LINE行目：理由」, the lines in the file's order;
// a refusal in both languages or in neither.
std::string MessagesProblem(const lists::WordList& list) {
  if (list.refusal.japanese.empty() != list.refusal.english.empty())
    return "a refusal in one language only: " + list.refusal.english + list.refusal.japanese;
  // Line numbers may repeat but never fall, so several messages for one line pass.
  long last = 0;
  for (const lists::Message& m : list.messages) {
    const std::string& message = m.english;
    if (!message.starts_with(list.file + ":")) return "a message without the file's name: " + message;
    const std::string_view rest = std::string_view(message).substr(list.file.size() + 1);
    // For file "a.tsv", "a.tsv:12: too long" leaves rest "12: too long", so colon is 2 and number
    // is "12"; the Japanese must then start "12行目：" and carry more after it.
    const size_t colon = rest.find(": ");
    if (colon == 0 || colon == std::string_view::npos || colon + 2 == rest.size() ||
        rest.substr(0, colon).find_first_not_of("0123456789") != std::string_view::npos)
      return "a message without its line and reason: " + message;
    const std::string number(rest.substr(0, colon));
    const std::string lineMark = number + "行目：";
    if (!m.japanese.starts_with(lineMark) || m.japanese.size() == lineMark.size())
      return "a Japanese message without its line and reason: " + m.japanese;
    const long line = std::stol(number);
    if (line < last) return "messages out of the file's order: " + message;
    last = line;
  }
  return {};
}

std::string ListProblem(const lists::WordList& list, const lists::TextMetrics& metrics, const lists::Layout& layout) {
  const size_t n = list.entries.size();
  // The bounds hold only for playable lists, and a refused list must have no entries.
  if (list.Playable() && (n < static_cast<size_t>(lists::kFewestEntries) || n > static_cast<size_t>(lists::kMostEntries)))
    return "a playable list of " + std::to_string(n) + " words";
  if (!list.Playable() && n != 0) return "a refused list with entries";
  if (list.title.empty() || !Every(list.title, [](char32_t cp) { return !media::IsControl(cp); }))
    return "a title that cannot be shown: " + list.title;
  std::set<std::string> words;
  for (const lists::Entry& e : list.entries) {
    const std::string problem = EntryProblem(e, metrics, layout);
    if (!problem.empty()) return problem;
    if (!words.insert(e.word).second) return "a word taken twice: " + e.word;
  }
  // The digest is checked only for its form: 16 lowercase hexadecimal digits.
  const std::string digest = lists::ListDigest(list.entries);
  if (digest.size() != 16 || digest.find_first_not_of("0123456789abcdef") != std::string::npos)
    return "a digest that is not 16 hexadecimal digits: " + digest;
  return MessagesProblem(list);
}

// Entries are compared through their digests, not one by one.
bool Same(const lists::WordList& a, const lists::WordList& b) {
  if (a.title != b.title || a.messages != b.messages || a.refusal != b.refusal) return false;
  return lists::ListDigest(a.entries) == lists::ListDigest(b.entries);
}

}  // namespace

std::string ExerciseWordList(const uint8_t* data, size_t size, const lists::TextMetrics& metrics) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const lists::Layout layout = lists::ListLayout();
  // Each extension reads the same bytes, and the first problem found stops the exercise.
  for (const char* file : {"fuzz.tsv", "fuzz.csv"}) {
    const lists::WordList list = lists::ReadWordList(file, bytes, metrics, layout);
    const std::string problem = ListProblem(list, metrics, layout);
    if (!problem.empty()) return std::string(file) + ": " + problem;
    // Reading the same bytes again must give an equal list.
    if (!Same(list, lists::ReadWordList(file, bytes, metrics, layout)))
      return std::string(file) + ": a second reading differs";
  }
  return {};
}

lists::TextMetrics FaceForExercise() {
  std::string error;
  try {
    // Both an empty optional and a PlatformError fall through to the fixed-width measure, and
    // `error` goes unused.
    if (std::optional<lists::TextMetrics> face =
            media::FontMetrics(media::FindGameFont(media::RunningProgramFolder() + "data/"), error))
      return *face;
  } catch (const media::PlatformError&) {
    // Without the face the exercise measures every character alike.
  }
  // Characters from U+0020 up to U+2FFFF count as drawable. Width is characters times points, plus
  // one when bold, so two characters at 10 points bold measure 21.
  return {[](char32_t cp) { return cp >= 0x20 && cp < 0x30000; },
          [](std::string_view text, int points, bool bold) {
            return static_cast<int>(media::CodePointCount(text)) * points + (bold ? 1 : 0);
          }};
}

}  // namespace sim

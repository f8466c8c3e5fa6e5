#include "lists/word_list.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "lists/encoding.h"
#include "lists/entry_check.h"
#include "lists/records.h"
#include "media/utf8.h"
#include "media/path_names.h"

namespace lists {

namespace {

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string_view WithoutExtension(std::string_view name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// A file's name may be any bytes; the title shows it as UTF-8.
std::string AsUtf8(std::string_view name) {
  std::string text;
  size_t at = 0;
  char32_t cp;
  while (at < name.size()) {
    if (media::NextCodePoint(name, at, cp)) {
      media::AppendUtf8(text, media::IsControl(cp) ? U'?' : cp);
    } else {
      text += '?';
      ++at;
    }
  }
  return text;
}

// '\t' for .tsv, ',' for .csv, 0 for any other name.
char SeparatorFor(std::string_view file) {
  const std::string name = AsciiLower(media::BaseName(file));
  if (name.ends_with(".tsv")) return '\t';
  if (name.ends_with(".csv")) return ',';
  return 0;
}

// A first row that names the columns, as spreadsheets are often begun.
bool IsHeadingRow(const std::vector<std::string>& cells) {
  static const std::string_view kReadings[] = {"読み", "よみ", "読み方", "よみかた", "reading", "yomi"};
  static const std::string_view kMeanings[] = {"意味", "いみ", "meaning"};
  if (cells.size() < 3) return false;
  const std::string reading = AsciiLower(cells[1]), meaning = AsciiLower(cells[2]);
  return std::find(std::begin(kReadings), std::end(kReadings), reading) != std::end(kReadings) &&
         std::find(std::begin(kMeanings), std::end(kMeanings), meaning) != std::end(kMeanings);
}

// "title: name" (any case, with a full-width colon too) gives the name;
// other comments give nothing.
std::string_view TitleIn(std::string_view comment, char separator) {
  comment = TrimBlanks(comment);
  if (AsciiLower(comment.substr(0, 5)) != "title") return {};
  comment = TrimBlanks(comment.substr(5));
  if (comment.starts_with(':'))
    comment.remove_prefix(1);
  else if (comment.starts_with("\uFF1A"))
    comment.remove_prefix(3);
  else
    return {};
  // A spreadsheet writes the empty cells beside the title's cell.
  while (!comment.empty() && (comment.back() == separator || comment.back() == ' ' || comment.back() == '\t'))
    comment = TrimBlanks(comment.substr(0, comment.size() - 1));
  return TrimBlanks(comment);
}

struct Reading {
  WordList& list;
  const TextMetrics& metrics;
  const Layout& layout;
  char separator;
  int titleLine = 0;
  int entryLines = 0;
  std::unordered_map<std::string, int> wordLines;  // every word taken, and its line

  void Skip(int line, const std::string& reason) {
    list.messages.push_back(list.file + ":" + std::to_string(line) + ": " + reason);
  }

  void TakeComment(const Record& record) {
    const std::string_view title = TitleIn(record.commentText, separator);
    if (title.empty()) return;
    if (titleLine != 0) {
      Skip(record.line, "The list already has a title (line " + std::to_string(titleLine) + "); this one is ignored.");
      return;
    }
    const std::string problem = UndrawableIn(title, metrics);
    if (!problem.empty()) {
      Skip(record.line, "The title has " + problem + "; the file's name is used instead.");
      return;
    }
    list.title = title;
    titleLine = record.line;
  }

  void TakeEntry(const Record& record) {
    if (!record.problem.empty()) return Skip(record.line, record.problem);
    if (entryLines == 1 && IsHeadingRow(record.cells))
      return Skip(record.line, "This looks like a row of column names and is skipped; start it with # to say so.");
    Entry entry;
    const std::string problem = EntryProblem(record.cells, separator, metrics, layout, entry);
    if (!problem.empty()) return Skip(record.line, problem);
    const auto [earlier, fresh] = wordLines.emplace(entry.word, record.line);
    if (!fresh)
      return Skip(record.line, "The word " + entry.word + " is already on line " + std::to_string(earlier->second) + ".");
    list.entries.push_back(std::move(entry));
  }

  // False when the file has too many entry lines to be read.
  bool Take(const Record& record) {
    if (record.comment) {
      TakeComment(record);
      return true;
    }
    if (++entryLines > kMostEntries) return false;
    TakeEntry(record);
    return true;
  }
};

void Refuse(WordList& list, std::string why) {
  list.refusal = std::move(why);
  list.entries.clear();
}

}  // namespace

WordList ReadWordList(std::string_view file, std::string_view bytes, const TextMetrics& metrics, const Layout& layout) {
  WordList list;
  list.file = file;
  list.title = AsUtf8(WithoutExtension(media::BaseName(file)));
  if (bytes.size() > kMostListBytes) {
    Refuse(list, "The file is larger than 1 MiB; split it into smaller lists.");
    return list;
  }
  const char separator = SeparatorFor(file);
  if (separator == 0) {
    Refuse(list, "The file's name must end in .tsv (cells split by tabs) or .csv (cells split by commas).");
    return list;
  }
  const DecodedText text = DecodeListBytes(bytes);
  if (!text.refusal.empty()) {
    Refuse(list, text.refusal);
    return list;
  }
  Reading reading{list, metrics, layout, separator, 0, 0, {}};
  RecordReader reader{text.utf8, separator};
  for (Record record; NextRecord(reader, record);) {
    if (!reading.Take(record)) {
      list.messages.clear();
      Refuse(list, "The file has more than " + std::to_string(kMostEntries) +
                       " lines of words; split it into smaller lists.");
      return list;
    }
  }
  const size_t taken = list.entries.size();
  if (taken < static_cast<size_t>(kFewestEntries)) {
    Refuse(list, taken == 0 ? "The list is unplayable: no line holds a word that can be played, and a game needs at least 3."
                            : "The list is unplayable: only " + std::to_string(taken) +
                                  (taken == 1 ? " word" : " words") + " can be played, and a game needs at least 3.");
  }
  return list;
}

std::string ListDigest(const std::vector<Entry>& entries) {
  uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a
  auto bytes = [&h](std::string_view b) {
    for (char c : b) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  };
  // Every length in eight bytes, low first, whatever the machine's order.
  auto length = [&bytes](uint64_t n) {
    char le[8];
    for (int i = 0; i < 8; ++i) le[i] = static_cast<char>(n >> (8 * i));
    bytes({le, sizeof le});
  };
  length(entries.size());
  for (const Entry& e : entries) {
    for (const std::string* field : {&e.word, &e.reading, &e.meaning}) {
      length(field->size());
      bytes(*field);
    }
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace lists

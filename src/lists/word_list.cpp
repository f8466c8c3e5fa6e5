/*
 * Turns the bytes of a .tsv or .csv file into a WordList. ReadWordList first refuses a file that
 * is too large, a name without the right extension, and text that cannot be decoded. It then feeds
 * each record from NextRecord to a Reading, which takes a "title:" comment, skips a heading row,
 * checks each entry with EntryProblem and drops repeated words, adding one message per skipped
 * line. Too many entry lines refuse the file and drop its messages; too few words taken refuse it
 * but keep them. ListDigest hashes the entries taken, in order.
 */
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
  // "a.b.csv" becomes "a.b". A name whose only dot comes first, such as ".tsv", is kept whole.
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// A file's name may be any bytes; the title shows it as UTF-8.
std::string AsUtf8(std::string_view name) {
  std::string text;
  size_t at = 0;
  char32_t cp;
  while (at < name.size()) {
    // A byte that does not begin a valid code point becomes '?', and the scan moves on one byte;
    // control characters also become '?'.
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
  // Only ASCII letters are lowered, which is enough for the extensions: "LIST.CSV" gets ','.
  const std::string name = AsciiLower(media::BaseName(file));
  if (name.ends_with(".tsv")) return '\t';
  if (name.ends_with(".csv")) return ',';
  return 0;
}

template <typename Names>
bool OneOf(const Names& names, std::string_view cell) {
  // The cell is lowered before comparing, so "Reading" matches "reading"; the Japanese names
  // compare as they are.
  return std::find(std::begin(names), std::end(names), AsciiLower(cell)) != std::end(names);
}

// A first row that names the columns, as spreadsheets are often begun: the
// reading's and the meaning's names, or one of them beside the word
// column's name (「四字熟語,ふりがな,意味」 would play 四字熟語 as a word).
bool IsHeadingRow(const std::vector<std::string>& cells) {
  static const std::string_view kWords[] = {"四字熟語", "熟語", "言葉", "単語"};
  static const std::string_view kReadings[] = {"読み", "よみ", "読み方", "よみかた", "ふりがな", "フリガナ",
                                               "よみがな", "読み仮名", "reading", "yomi"};
  static const std::string_view kMeanings[] = {"意味", "いみ", "説明", "解説", "meaning"};
  // {"word", "よみ", "意味"} is a heading, with a reading name and a meaning name. {"四字熟語", "意味"} is
  // one, with a meaning name beside a word name. {"漢字", "読み"} is not, as its first cell names no
  // word column.
  if (cells.size() < 2) return false;
  const bool reading = OneOf(kReadings, cells[1]);
  const bool meaning = cells.size() > 2 && OneOf(kMeanings, cells[2]);
  return (reading && meaning) || ((reading || meaning) && OneOf(kWords, cells[0]));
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
  // titleLine stays 0 until a title is taken. entryLines counts every entry record, skipped ones
  // included, so entryLines == 1 marks the file's first entry line.
  int titleLine = 0;
  int entryLines = 0;
  std::unordered_map<std::string, int> wordLines;  // every word taken, and its line

  // The Japanese message gives only the line; the English one uses "FILE:LINE: ".
  void Skip(int line, const Message& reason) {
    list.messages.push_back({std::to_string(line) + "行目：" + reason.japanese,
                             list.file + ":" + std::to_string(line) + ": " + reason.english});
  }

  void TakeComment(const Record& record) {
    const std::string_view title = TitleIn(record.commentText, separator);
    if (title.empty()) return;
    // Only the first usable title counts; each later one gets its own message.
    if (titleLine != 0) {
      const std::string first = std::to_string(titleLine);
      Skip(record.line, {"タイトルは" + first + "行目にもあります（この行は使いません）",
                         "The list already has a title (line " + first + "); this one is ignored."});
      return;
    }
    // An undrawable title leaves titleLine at 0, so a later title can still be taken.
    const Message problem = UndrawableIn(title, metrics);
    if (!problem.english.empty()) {
      Skip(record.line, {"タイトルに" + problem.japanese + "があります（ファイル名を使います）",
                         "The title has " + problem.english + "; the file's name is used instead."});
      return;
    }
    list.title = title;
    titleLine = record.line;
  }

  void TakeEntry(const Record& record) {
    // A damaged first record still used up entryLines == 1, so the line after it is never treated
    // as a heading.
    if (!record.problem.english.empty()) return Skip(record.line, record.problem);
    if (entryLines == 1 && IsHeadingRow(record.cells))
      return Skip(record.line, {"列の見出しの行とみなしました（#で始めると注記になります）",
                                "This looks like a row of column names and is skipped; start it with # to say so."});
    Entry entry;
    const Message problem = EntryProblem(record.cells, separator, metrics, layout, entry);
    if (!problem.english.empty()) return Skip(record.line, problem);
    // emplace keeps the first line's number, so every repeat of a word points back to where it was
    // first taken.
    const auto [earlier, fresh] = wordLines.emplace(entry.word, record.line);
    if (!fresh) {
      const std::string first = std::to_string(earlier->second);
      return Skip(record.line, {"単語「" + entry.word + "」は" + first + "行目にもあります",
                                "The word " + entry.word + " is already on line " + first + "."});
    }
    list.entries.push_back(std::move(entry));
  }

  // False when the file has too many entry lines to be read.
  bool Take(const Record& record) {
    if (record.comment) {
      TakeComment(record);
      return true;
    }
    // Skipped lines count too, but comments do not: the 2001st entry line refuses the file.
    if (++entryLines > kMostEntries) return false;
    TakeEntry(record);
    return true;
  }
};

void Refuse(WordList& list, Message why) {
  list.refusal = std::move(why);
  list.entries.clear();
}

}  // namespace

WordList ReadWordList(std::string_view file, std::string_view bytes, const TextMetrics& metrics, const Layout& layout) {
  WordList list;
  list.file = file;
  list.title = AsUtf8(WithoutExtension(media::BaseName(file)));
  if (bytes.size() > kMostListBytes) {
    Refuse(list, {"ファイルが1MiBを超えています（分けてください）",
                  "The file is larger than 1 MiB; split it into smaller lists."});
    return list;
  }
  const char separator = SeparatorFor(file);
  if (separator == 0) {
    Refuse(list, {"ファイル名の終わりは.tsvか.csvにしてください",
                  "The file's name must end in .tsv (cells split by tabs) or .csv (cells split by commas)."});
    return list;
  }
  const DecodedText text = DecodeListBytes(bytes);
  if (!text.refusal.english.empty()) {
    Refuse(list, text.refusal);
    return list;
  }
  Reading reading{list, metrics, layout, separator, 0, 0, {}};
  RecordReader reader{text.utf8, separator};
  for (Record record; NextRecord(reader, record);) {
    if (!reading.Take(record)) {
      // On this refusal the per-line messages are dropped; only the refusal is shown.
      list.messages.clear();
      const std::string most = std::to_string(kMostEntries);
      Refuse(list, {"単語の行が" + most + "行を超えています（分けてください）",
                    "The file has more than " + most + " lines of words; split it into smaller lists."});
      return list;
    }
  }
  const size_t taken = list.entries.size();
  // A list with one or two usable words is refused, but its messages stay to explain why the other
  // lines were skipped.
  if (taken < static_cast<size_t>(kFewestEntries)) {
    const std::string fewest = std::to_string(kFewestEntries);
    if (taken == 0)
      Refuse(list, {"使える単語がありません（" + fewest + "語以上必要です）",
                    "The list is unplayable: no line holds a word that can be played, and a game needs at least " +
                        fewest + "."});
    else
      Refuse(list, {"単語が" + std::to_string(taken) + "語しかありません（" + fewest + "語以上必要です）",
                    "The list is unplayable: only " + std::to_string(taken) + (taken == 1 ? " word" : " words") +
                        " can be played, and a game needs at least " + fewest + "."});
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
  // Writing the count and each field's length before its bytes keeps the boundaries apart: {"ab",
  // "c"} and {"a", "bc"} hash differently.
  length(entries.size());
  for (const Entry& e : entries) {
    for (const std::string* field : {&e.word, &e.reading, &e.meaning}) {
      length(field->size());
      bytes(*field);
    }
  }
  char hex[17];
  // Always sixteen lowercase hexadecimal digits, padded with zeros.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace lists

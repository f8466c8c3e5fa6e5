// A player's own list of four-character words, read from a .tsv or .csv
// file as a spreadsheet or a text editor writes it: UTF-8 (with or without a
// byte-order mark), UTF-16 with a byte-order mark, or Shift_JIS (CP932).
// Every line is checked on its own; a line that cannot be played is skipped
// with a message naming the file, the line and the reason.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/message.h"
#include "media/text_metrics.h"

namespace lists {

inline constexpr size_t kMostListBytes = 1024 * 1024;  // a longer file is refused, not read
inline constexpr int kMostEntries = 2000;              // entry lines past this refuse the file
inline constexpr int kFewestEntries = 3;               // one round's worth

// Each cell is taken without the ASCII and ideographic spaces around it.
struct Entry {
  std::string word;     // exactly four characters (code points), UTF-8
  std::string reading;  // UTF-8, one line that fits every reading room
  std::string meaning;  // UTF-8, one line that fits every meaning room
};

// One place the game shows a reading or a meaning, and the room it has there.
struct Room {
  Message where;  // for the message: 「ヒントの行」, "the hint line", ...
  int points = 12;
  bool bold = false;
  int width = 0;  // pixels
};

using media::TextMetrics;

// Where readings and meanings are shown: each must fit every room of its kind.
struct Layout {
  std::vector<Room> reading;
  std::vector<Room> meaning;
};

struct WordList {
  std::string file;                   // the name messages give as FILE
  std::string title;                  // "#title: ..." or the file name without its extension
  std::vector<Entry> entries;         // the entries taken, in the file's order
  // One per skipped line: 「LINE行目：理由」, "FILE:LINE: reason".
  std::vector<Message> messages;
  // Why the list cannot be played, without the file's name (the caller
  // shows it beside the list): in Japanese short enough for the title's
  // note, in English one sentence; empty when it can. A list refused for
  // having too few words keeps the messages that say why.
  Message refusal;
  bool Playable() const { return refusal.english.empty(); }
};

// Reads a list from the bytes of `file` (its extension, .tsv or .csv in any
// case, chooses the separator; `file` may be a path, and the title falls back
// to its last part without the extension). Never throws; a file that cannot
// be used at all comes back with `refusal` set and no entries.
WordList ReadWordList(std::string_view file, std::string_view bytes, const TextMetrics& metrics, const Layout& layout);

// Names a list by what can be played of it: a digest of the entries taken,
// in order, as 16 hexadecimal digits.
std::string ListDigest(const std::vector<Entry>& entries);

}  // namespace lists

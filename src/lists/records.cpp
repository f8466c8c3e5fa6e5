#include "lists/records.h"

namespace lists {

namespace {

constexpr std::string_view kIdeographicSpace = "\u3000";

bool AtLineEnd(const RecordReader& r) {
  return r.at >= r.text.size() || r.text[r.at] == '\n' || r.text[r.at] == '\r';
}

// Past one line end: LF, CR LF, or a lone CR as old Mac spreadsheets write.
void PassLineEnd(RecordReader& r) {
  if (r.at >= r.text.size()) return;
  if (r.text[r.at] == '\r' && r.at + 1 < r.text.size() && r.text[r.at + 1] == '\n') ++r.at;
  ++r.at;
  ++r.line;
}

size_t EndOfLine(std::string_view text, size_t from) {
  const size_t end = text.find_first_of("\r\n", from);
  return end == std::string_view::npos ? text.size() : end;
}

// Spaces may stand before the opening quote of a cell, as people type it.
size_t PastBlanks(std::string_view text, size_t at, char separator) {
  while (at < text.size()) {
    if (text[at] == ' ' || (text[at] == '\t' && separator != '\t'))
      ++at;
    else if (text.substr(at).starts_with(kIdeographicSpace))
      at += kIdeographicSpace.size();
    else
      break;
  }
  return at;
}

bool AtSeparator(const RecordReader& r) { return r.at < r.text.size() && r.text[r.at] == r.separator; }

// Up to the next separator or line end, as it stands.
void ReadPlain(RecordReader& r, std::string& cell) {
  const size_t start = r.at;
  while (!AtLineEnd(r) && !AtSeparator(r)) ++r.at;
  cell.append(r.text.substr(start, r.at - start));
}

// A quoted cell from its opening quote at `r.at`. False when the quote is
// never closed: the reader then stands at the end of the quote's line.
bool ReadQuoted(RecordReader& r, std::string& cell, Message& problem) {
  const size_t quoteLineEnd = EndOfLine(r.text, r.at);
  const int quoteLine = r.line;
  ++r.at;
  while (true) {
    const size_t stop = r.text.find_first_of("\"\r\n", r.at);
    if (stop == std::string_view::npos) {
      r.at = quoteLineEnd;
      r.line = quoteLine;
      return false;
    }
    cell.append(r.text.substr(r.at, stop - r.at));
    r.at = stop;
    if (r.text[stop] != '"') {
      cell += '\n';
      PassLineEnd(r);
    } else if (stop + 1 < r.text.size() && r.text[stop + 1] == '"') {
      cell += '"';
      r.at += 2;
    } else {
      ++r.at;
      break;
    }
  }
  r.at = PastBlanks(r.text, r.at, r.separator);
  if (!AtLineEnd(r) && !AtSeparator(r)) {
    problem = {"閉じる「\"」の後に文字があります（「\"」の中の「\"」は2つ重ねます）",
               "Text follows the closing double quote of a cell; inside double quotes, write a double quote twice (\"\")."};
    ReadPlain(r, cell);
  }
  return true;
}

// The cells of one record, its line ends included.
void ReadCells(RecordReader& r, Record& record) {
  while (true) {
    std::string cell;
    const size_t start = PastBlanks(r.text, r.at, r.separator);
    if (start < r.text.size() && r.text[start] == '"') {
      r.at = start;
      if (!ReadQuoted(r, cell, record.problem)) {
        record.problem = {"この行で開いた「\"」が閉じていません", "A double quote opened on this line is never closed."};
        PassLineEnd(r);
        return;
      }
    } else {
      ReadPlain(r, cell);
    }
    record.cells.emplace_back(TrimBlanks(cell));
    if (!AtSeparator(r)) break;
    ++r.at;
  }
  PassLineEnd(r);
  while (!record.cells.empty() && record.cells.back().empty()) record.cells.pop_back();
}

bool ReadComment(RecordReader& r, Record& record) {
  const size_t hash = PastBlanks(r.text, r.at, r.separator);
  if (hash >= r.text.size() || r.text[hash] != '#') return false;
  const size_t end = EndOfLine(r.text, hash);
  record.comment = true;
  record.commentText = r.text.substr(hash + 1, end - hash - 1);
  r.at = end;
  PassLineEnd(r);
  return true;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (true) {
    if (text.starts_with(' ') || text.starts_with('\t'))
      text.remove_prefix(1);
    else if (text.starts_with(kIdeographicSpace))
      text.remove_prefix(kIdeographicSpace.size());
    else if (text.ends_with(' ') || text.ends_with('\t'))
      text.remove_suffix(1);
    else if (text.ends_with(kIdeographicSpace))
      text.remove_suffix(kIdeographicSpace.size());
    else
      return text;
  }
}

bool NextRecord(RecordReader& reader, Record& record) {
  while (reader.at < reader.text.size()) {
    record = Record{};
    record.line = reader.line;
    if (ReadComment(reader, record)) return true;
    ReadCells(reader, record);
    // A cell a spreadsheet had to quote may hold a comment, a title with a comma.
    if (!record.cells.empty() && record.cells.front().starts_with('#') && record.problem.english.empty()) {
      record.comment = true;
      record.commentText = record.cells.front().substr(1);
      record.cells.clear();
      return true;
    }
    if (!record.cells.empty() || !record.problem.english.empty()) return true;
  }
  return false;
}

}  // namespace lists

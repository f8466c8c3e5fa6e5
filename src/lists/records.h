// The records of a .tsv or .csv text as spreadsheets write them: cells
// split by the separator, a cell in double quotes may hold the separator, a
// line break and doubled quotes. Line numbers count the file's lines, so a
// line break inside quotes keeps them right for what follows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lists/message.h"

namespace lists {

struct Record {
  int line = 0;                    // where it starts, from 1
  bool comment = false;            // a line starting with '#'
  std::string commentText;         // what follows the '#', for a comment
  std::vector<std::string> cells;  // trimmed; trailing empty cells dropped
  Message problem;                 // why the record is damaged; empty when it is not
};

struct RecordReader {
  std::string_view text;  // UTF-8
  char separator = '\t';
  size_t at = 0;
  int line = 1;
};

// The next record that is not blank; false at the end of the text.
bool NextRecord(RecordReader& reader, Record& record);

// `text` without the ASCII spaces, tabs and ideographic spaces around it.
std::string_view TrimBlanks(std::string_view text);

}  // namespace lists

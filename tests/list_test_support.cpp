/*
 * Builds players' list files from rows of the built-in idiom table and writes bytes where a
 * headless game looks for lists and for each list's own files. Presses go to the keyboard handler
 * between frames. The screens helpers set up a title whose list has five good words followed by
 * lines the reader skips, and open that list's messages page.
 */
#include "list_test_support.h"

#include <filesystem>
#include <fstream>

#include "game/idiom_table.h"
#include "input/keyboard.h"

namespace testing_support {

std::string ListText(int first, int count, const std::string& title) {
  // The optional "#title:" line must come first, ahead of the rows.
  std::string text = title.empty() ? "" : "#title: " + title + "\n";
  for (int i = first; i < first + count; ++i) {
    const game::IdiomRow& row = game::kIdiomTable[i];
    // One row per line: idiom, reading and meaning, separated by tabs.
    text += std::string(row.idiom) + "\t" + row.reading + "\t" + row.meaning + "\n";
  }
  return text;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ListsFolder(const HeadlessGame& h) { return h.dir.path + "data/lists/"; }

std::string ListSaves(const HeadlessGame& h, const std::string& listFile) {
  // The trailing slash lets callers append a file name directly.
  return h.dir.path + "data/list-saves/" + listFile + "/";
}

void Press(HeadlessGame& h, int key) { input::KeyDown(h.play, h.p, key); }

namespace screens {

void TitleWithList(HeadlessGame& h) {
  std::string text = ListText(0, 5, "五語");
  // These eight-character words are skipped by the list reader, which wants four characters, so
  // each adds a message.
  for (int i = 0; i < 40; ++i) text += "長すぎる熟語です\tよみ\t意味\n";
  WriteBytes(ListsFolder(h) + "five.tsv", text);
  Title(h);
}

void ListMessages(HeadlessGame& h) {
  TitleWithList(h);
  // L chooses the list, and M opens its messages page.
  for (int key : {media::kKeyL, media::kKeyY, media::kKeyM}) Press(h, key);
  h.Frames(1);
}

}  // namespace screens

}  // namespace testing_support

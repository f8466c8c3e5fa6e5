#include "lists/list_layout.h"

namespace lists {

// Every room runs from the text's left edge to the first thing that stands
// to its right on the same line. In play texts are bold once the letters
// have been drawn (frame/hud.cpp, text style), so the in-play rooms are
// measured bold, the review's (frame/review.cpp) regular.
//
// - The reading after a solved row, no-hint mode: 13 points at x 5, y 70,
//   under the letters' lower row. Nothing else stands on that line, so it
//   may run to the screen's edge less the same 5 pixels: 630.
// - The review's reading column: 13 points at x 232, left of the verdict
//   "○正解" / "×ミス" at x 412, less a gap of half a letter: 172. Ten kana
//   fit (17 pixels each); the built-in table's longest reading has ten.
// - The hint line: 12 points at x 5, y 90, to the screen's edge less 5
//   pixels: 630. The meaning after a solved row in no-hint mode stands at
//   the same place in the same size, so it is the same room.
// - The review's meaning line: 12 points at x 20, under the idiom's blocks,
//   up to the panel's frame at x 630: 610. The ▼ that says more follows
//   stands at x 606 on the bottom line: a meaning of more than 36 letters on
//   the last line of a screen runs under it, as the built-in table's
//   longest (38 letters, 608 pixels) does.
Layout ListLayout() {
  return Layout{
      .reading = {{{"正解の後の読みの行", "the reading line after a solved row"}, 13, true, 630},
                  {{"ふりかえりの読みの欄", "the review's reading column"}, 13, false, 172}},
      .meaning = {{{"ヒントの行", "the hint line"}, 12, true, 630},
                  {{"ふりかえりの意味の行", "the review's meaning line"}, 12, false, 610}},
  };
}

}  // namespace lists

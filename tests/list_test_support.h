// Players' lists for the tests: list files made of rows of the built-in
// table (whose readings and meanings fit where the game shows them), and
// where a game keeps a list's files.
#pragma once

#include <string>

#include "test_support.h"

namespace testing_support {

// The built-in idioms first..first+count-1 as the lines of a .tsv list,
// after a "#title:" line when a title is given.
std::string ListText(int first, int count, const std::string& title = "");

// Writes `bytes` to `path`, making its folder.
void WriteBytes(const std::string& path, const std::string& bytes);

// The lists folder of a headless game, and the folder of a list's own files.
std::string ListsFolder(const HeadlessGame& h);
std::string ListSaves(const HeadlessGame& h, const std::string& listFile);

// Presses a key on the game between frames.
void Press(HeadlessGame& h, int key);

// Frames played by the sim's player until `done` holds (at most `frames`).
template <typename Done>
void AutoplayUntil(HeadlessGame& h, int frames, Done done);

}  // namespace testing_support

#include "autoplay.h"
#include "input/dispatch.h"

template <typename Done>
void testing_support::AutoplayUntil(HeadlessGame& h, int frames, Done done) {
  for (int i = 0; i < frames && !h.p.Ended() && !done(); ++i) {
    input::DispatchAll(h.play, h.p, sim::AutoplayStep(h.play));
    h.Frames(1);
  }
}

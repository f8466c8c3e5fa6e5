// Feeds arbitrary bytes to the game as its two save files and runs the
// start-up, the title's answer and a little play; then saves on the way out
// and starts again from what was written. Shared by the fuzzer and the
// regression test that replays what the fuzzer found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

// The first two bytes (little-endian) give the length of data/record2.dat;
// the bytes after it become data/kiroku.txt. `appDir` ends in '/'. Returns
// what went wrong, empty when nothing did: the game must offer again every
// saved game it wrote itself.
std::string ExerciseSaveFiles(const uint8_t* data, size_t size, const std::string& appDir);

}  // namespace sim

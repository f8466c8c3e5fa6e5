// Feeds arbitrary bytes to the replay as a recording and replays it on the
// headless back end as far as it goes. Shared by the fuzzer and the
// regression test that replays what the fuzzer found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

// `appDir` (ending in '/') is the replaying program's folder. Returns what
// went wrong, empty when nothing did: whatever the bytes, the replay must
// end with a verdict and write nothing.
std::string ExerciseRecording(const uint8_t* data, size_t size, const std::string& appDir);

}  // namespace sim

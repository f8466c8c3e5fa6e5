// Standard input under node. Emscripten reads it with node's fs.readSync,
// which waits on a descriptor that blocks but fails at once with EAGAIN on
// one that does not (O_NONBLOCK, as node's own stream of standard input
// leaves it); the C library takes that failure for the end of the input, so
// a driver that waits for each answer before it sends the next command
// would end the sim at once. This reader waits for the bytes instead.
#include <emscripten.h>

#include <string>
#include <utility>

#include "line_source.h"

namespace sim {

namespace {

// Copies into `buffer` up to `capacity` bytes from standard input, waiting
// until some have come: their count, or 0 at the end of the input (a broken
// input ends it too, as it ends std::getline). Node cannot wait for a
// descriptor that does not block, so it looks again after a pause that
// grows from a tenth of a millisecond (an answer's driver is often quick)
// to 5 ms (it may be a person typing).
EM_JS(int, ReadStandardInput, (char* buffer, int capacity), {
  const fs = require('fs');
  const pause = new Int32Array(new SharedArrayBuffer(4));
  for (let ms = 0.1;; ms = Math.min(2 * ms, 5)) {
    try {
      return fs.readSync(0, HEAPU8, buffer, capacity, null);
    } catch (e) {
      if (e.code !== 'EAGAIN') return 0;
      Atomics.wait(pause, 0, 0, ms);
    }
  }
});

// Cuts the bytes into lines as std::getline does: at '\n' only, and a last
// line without its end still counts.
struct StandardInputReader {
  std::string pending;
  bool ended = false;

  bool operator()(std::string& line) {
    for (;;) {
      const size_t end = pending.find('\n');
      if (end != std::string::npos) {
        line.assign(pending, 0, end);
        pending.erase(0, end + 1);
        return true;
      }
      if (ended) {
        line = std::move(pending);
        pending.clear();
        return !line.empty();
      }
      char chunk[4096];
      const int count = ReadStandardInput(chunk, sizeof chunk);
      if (count > 0) pending.append(chunk, static_cast<size_t>(count));
      ended = count <= 0;
    }
  }
};

}  // namespace

LineSource StandardInputLines() { return StandardInputReader{}; }

}  // namespace sim

// A small, fast, seedable random source (splitmix64), uniform in [0, 1).
#pragma once

#include <cstdint>

namespace media {

struct Rng {
  uint64_t state = 0;

  double Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }
};

}  // namespace media

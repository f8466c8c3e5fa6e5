// Byte-level helpers shared by the sound and music generators: both build a
// file in memory (WAV is little-endian, MIDI big-endian) and save it at once.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

using Bytes = std::vector<std::uint8_t>;

inline void AppendText(Bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

inline void AppendLittleEndian(Bytes& out, std::uint32_t value, int byte_count) {
  for (int i = 0; i < byte_count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void AppendBigEndian(Bytes& out, std::uint32_t value, int byte_count) {
  for (int i = byte_count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Writes the whole file; on failure prints one line naming the file and the
// reason, so a broken build says exactly which asset it could not make.
inline bool SaveBytes(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "yojishot-assets: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "yojishot-assets: cannot write %s: write failed\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace assets

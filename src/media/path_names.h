// The names within a path, on every system alike: a recording made on one
// system names the files of another, and a player on Windows writes '\'.
#pragma once

#include <string_view>

namespace media {

inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// The last part of a path: what follows its last '/' or '\'.
inline std::string_view BaseName(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// Whether a path names its place from a root: "/...", "\\server\...", or a
// drive's "C:/..." or "C:\...".
inline bool IsAbsolutePath(std::string_view path) {
  if (!path.empty() && IsPathSeparator(path[0])) return true;
  const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':';
  return drive && IsPathSeparator(path[2]);
}

}  // namespace media

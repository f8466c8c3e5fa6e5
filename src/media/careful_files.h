// Files the player may have damaged or replaced by something else entirely:
// a bounded read that refuses anything but a regular file, and moving a bad
// file aside without ever replacing another one.
#pragma once

#include <string>

#include "media/platform.h"

namespace media {

// Missing when nothing is there; Failed, with the cause in `error`, when the
// path is not a regular file, is longer than `limit` bytes or cannot be read.
FileStatus ReadRegularFileFromDisk(const std::string& path, size_t limit, std::string& bytes, std::string& error);

// Renames `path` to the first free name of path.bad, path.bad.1 ...
// path.bad.99. Works for a folder or a pipe as well as for a file.
bool KeepAsideOnDisk(const std::string& path, std::string& keptAs, std::string& error);

}  // namespace media

// Whole-file reads and writes on the local disk, shared by both back ends.
#pragma once

#include <string>
#include <string_view>

#include "media/platform.h"

namespace media {

FileStatus ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Writes a temporary file beside `path`, flushes it to the disk and renames
// it over `path`, so a crash or a full disk never leaves half a file. The
// folder is made when it is missing.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace media

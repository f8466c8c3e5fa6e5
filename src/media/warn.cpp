/*
 * Prefixes messages with the program name and prints them to standard error.
 */
#include "media/warn.h"

#include <cstdio>

namespace media {

std::string WarningLine(std::string_view message) { return "yojishot: " + std::string(message); }

void Warn(std::string_view message) { std::fprintf(stderr, "%s\n", WarningLine(message).c_str()); }

}  // namespace media

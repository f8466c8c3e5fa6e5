// How the game tells its user about a problem it can live with or dies of:
// one line on standard error after the program's name.
#pragma once

#include <string>
#include <string_view>

namespace media {

// "yojishot: MESSAGE", as Warn writes it.
std::string WarningLine(std::string_view message);

// Writes "yojishot: MESSAGE" and a line break to standard error.
void Warn(std::string_view message);

}  // namespace media

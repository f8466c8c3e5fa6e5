// A failure that ends the program, shown in a message box as well as on
// standard error, for a player who started the game from the desktop and
// sees no terminal. Without a display it shows nothing; tests that provoke
// failures on a display turn it off with YOJISHOT_NO_ERROR_BOX=1.
#pragma once

#include <string>

namespace media {

inline constexpr const char* kNoErrorBoxVariable = "YOJISHOT_NO_ERROR_BOX";

// Shows `line` (as written to standard error) and waits for the player's OK.
void ShowErrorBox(const std::string& line);

}  // namespace media

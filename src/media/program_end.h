// The ways the program ends, for the input handlers, the main loop and the
// sim alike. Each asks the platform to end at once, with no further frame.
#pragma once

#include <string>

#include "media/platform.h"

namespace media {

// Every normal way out (quitting, saving on the way out): the song closed,
// the desktop display back, exit status 0.
void QuitProgram(Platform& p);

// Both error paths: the desktop display comes back, one line on standard
// error names the cause, and the program ends with a non-zero status.
void ErrorPath(Platform& p, const std::string& cause);

}  // namespace media

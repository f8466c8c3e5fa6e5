#include "media/program_end.h"

#include <exception>

#include "media/music.h"
#include "media/warn.h"

namespace media {

void QuitProgram(Platform& p) {
  CloseMusic(p);
  p.RestoreDisplay();
  p.EndProgram(0);
}

void ErrorPath(Platform& p, const std::string& cause) {
  try {
    p.RestoreDisplay();
  } catch (const std::exception&) {
    // The display is already gone; the program ends all the same.
  }
  Warn(cause);
  p.ShowError(WarningLine(cause));
  p.EndProgram(1);
}

}  // namespace media

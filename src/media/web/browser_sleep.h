// Handing the browser control for a while, from the game's own loop.
#pragma once

namespace media {

// Sleeps `ms` milliseconds while the browser runs its events and shows the
// last frame, then goes on where it stopped (Asyncify). Returns true when a
// key, a click or a touch ended the sleep early: the browser holds the page's
// timers back for a while after one.
bool SleepInBrowser(unsigned ms);

}  // namespace media

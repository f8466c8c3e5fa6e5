#include "media/web/browser_sleep.h"

#include <emscripten.h>

namespace media {

namespace {

// Chromium holds back every task of the page after a click or a key, timers
// included, until it has drawn its next picture: a frame due meanwhile would
// start up to a display frame late. The input's own handlers still run, so
// such input ends the sleep at once. SDL's handlers are on the canvas and the
// window, made before the first sleep, so they have queued the event by then.
EM_ASYNC_JS(int, SleepUntilTimeOrInput, (unsigned ms), {
  if (!Module.wakeOnInput) {
    Module.wakeOnInput = true;
    for (const type of ['keydown', 'keyup', 'mousedown', 'mouseup', 'touchstart', 'touchend'])
      window.addEventListener(type, () => Module.wakeForInput && Module.wakeForInput(), { passive: true });
  }
  return await new Promise((wake) => {
    const timer = setTimeout(() => {
      Module.wakeForInput = null;
      wake(0);
    }, ms);
    Module.wakeForInput = () => {
      clearTimeout(timer);
      Module.wakeForInput = null;
      wake(1);
    };
  });
});

}  // namespace

bool SleepInBrowser(unsigned ms) { return SleepUntilTimeOrInput(ms) != 0; }

}  // namespace media

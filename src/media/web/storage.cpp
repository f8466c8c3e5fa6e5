// The web's lasting storage: the page mounts the save folder over IndexedDB
// and stores it there (Module.storeChanges in the page's script); the game
// waits for that, so a save is reported done only once the browser holds it.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "media/system.h"

namespace media {

namespace {

// The page's answer: null when stored, else a malloc'ed text saying why not.
EM_ASYNC_JS(char*, StoreWithThePage, (), {
  let why = "the page cannot store files";
  try {
    why = Module.storeChanges ? await Module.storeChanges() : why;
  } catch (e) {
    why = String(e && e.message || e);
  }
  return why ? allocateUTF8(why) : 0;
});

}  // namespace

bool StoreChanges(std::string& error) {
  char* why = StoreWithThePage();
  if (!why) return true;
  error = std::string("the browser did not store the saved files: ") + why;
  std::free(why);
  return false;
}

}  // namespace media

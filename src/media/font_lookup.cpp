/*
 * Finds the file of the game's text face. FindGameFont tries the copy shipped under the data
 * folder, then the one in data/ beside the running program, and only then asks the system through
 * FindFontFile. A build without fontconfig has a FindFontFile that always returns empty, so there
 * the shipped copy is the only source. With fontconfig the family name becomes a pattern, the
 * configured and default substitutions are applied, and the best match is taken only when one of
 * its family names equals the name asked for.
 */
#include "media/font_lookup.h"

#ifdef YOJISHOT_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "media/disk.h"
#include "media/platform.h"
#include "media/system.h"

namespace media {

#ifndef YOJISHOT_FONTCONFIG
std::string FindFontFile(const std::string&) { return {}; }
#else
std::string FindFontFile(const std::string& family) {
  // A fontconfig that will not start gives the same empty result as a missing family.
  if (!FcInit()) return {};
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcFontMatch offers its closest font even when that is a substitute, hence the name check
  // below.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* matchedFamily = nullptr;
    FcChar8* path = nullptr;
    // Accept only the family asked for, under any of its names.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
      if (family == reinterpret_cast<const char*>(matchedFamily) &&
          FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The path lives inside `match`, so it is copied before that pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
        break;
      }
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

#endif

std::string FindGameFont(const std::string& dataFolder) {
  // Beside the pictures, or beside the running program (the sim, the tests).
  const std::string shipped = dataFolder + kGameFontFile;
  // The data folder comes first, so it wins over a copy beside the program.
  for (const std::string& file : {shipped, RunningProgramFolder() + "data/" + kGameFontFile})
    if (disk::Look(file, true) == disk::Node::File) return file;
  std::string file = FindFontFile(kGameFontFamily);
#ifdef YOJISHOT_FONTCONFIG
  // Only reached when neither shipped copy exists and the system has no such family.
  if (file.empty())
    throw PlatformError(std::string("missing font: the text face ") + kGameFontFamily +
                        " is not installed (Debian package fonts-ipafont-gothic)");
#else
  if (file.empty()) throw PlatformError("missing font: the text face " + shipped + " is not there");
#endif
  return file;
}

}  // namespace media

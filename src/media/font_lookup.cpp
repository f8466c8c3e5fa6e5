#include "media/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include "media/font_metrics.h"
#include "media/platform.h"

namespace media {

std::string FindFontFile(const std::string& family) {
  if (!FcInit()) return {};
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* matchedFamily = nullptr;
    FcChar8* path = nullptr;
    // Accept only the family asked for, under any of its names.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
      if (family == reinterpret_cast<const char*>(matchedFamily) &&
          FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file = reinterpret_cast<const char*>(path);
        break;
      }
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

std::string FindGameFont() {
  std::string file = FindFontFile(kGameFontFamily);
  if (file.empty())
    throw PlatformError(std::string("missing font: the text face ") + kGameFontFamily +
                        " is not installed (Debian package fonts-ipafont-gothic)");
  return file;
}

bool ListFont::Ready(std::string& error) {
  if (metrics) return true;
  try {
    metrics = FontMetrics(FindGameFont(), error);
  } catch (const PlatformError& e) {
    error = e.what();
  }
  return metrics.has_value();
}

}  // namespace media

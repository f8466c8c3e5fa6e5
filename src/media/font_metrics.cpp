#include "media/font_metrics.h"

#include <map>
#include <memory>
#include <unordered_map>

#include "media/files.h"
#include "media/font_lookup.h"
#include "media/utf8.h"
#include "media/platform.h"

namespace media {

namespace {

constexpr int kFontDpi = 96;
constexpr int kProbePoints = 12;  // a face has the same characters at every size
constexpr size_t kLargestFace = 64 << 20;  // a font file is far smaller

// Texts whose sum of advances must come out as SDL_ttf lays them out, or
// the face is measured the slow way throughout: pairs that kerning would
// close up, ligatures, glyphs of both widths, advances that do not add up.
constexpr const char* kProbes[] = {"AVATAR To Wa y. LT", "ffi fl fj", "国国国国国国国国国国国国あいうアイウ々ー", "ｱｲｳ１２３、。（）",
                                   "jjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjj"};

// One character of the face at one size: how far it moves the pen, and
// whether it adds just that to a text: its ink stays between the pen and
// its advance, and shaping leaves it as it is. A text of such characters is
// exactly as wide as their advances added up.
struct Glyph {
  int advance = 0;
  bool summable = false;
};

// The face's file in memory: FreeType reads a glyph's outline with a seek
// and a read each time from a file, which was most of the time.
struct FaceBytes {
  std::string bytes;
  explicit FaceBytes(const std::string& path) {
    std::string error;
    if (ReadWholeFile(path, kLargestFace, bytes, error) != FileStatus::Ok || bytes.size() > kLargestFace) bytes.clear();
  }
};

struct MeasuredFace {
  std::string file;
  FaceBytes inMemory{file};
  std::map<int, TTF_Font*> fonts;
  std::unordered_map<char32_t, bool> drawable;
  std::unordered_map<uint64_t, Glyph> glyphs;  // by size and character
  bool advancesAddUp = false;
  // The reader asks for one text at one size in both weights in turn.
  std::string lastText;
  int lastPoints = 0;
  int lastWidth = 0;

  MeasuredFace(const MeasuredFace&) = delete;
  MeasuredFace& operator=(const MeasuredFace&) = delete;
  explicit MeasuredFace(std::string f) : file(std::move(f)) {}
  ~MeasuredFace() {
    for (auto& [points, font] : fonts)
      if (font) TTF_CloseFont(font);
    TTF_Quit();
  }

  TTF_Font* At(int points) {
    auto found = fonts.find(points);
    if (found == fonts.end()) found = fonts.emplace(points, points > 0 ? Open(points) : nullptr).first;
    return found->second;
  }

  TTF_Font* Open(int points) {
    if (inMemory.bytes.empty()) return OpenFontAtSize(file, points);
    SDL_RWops* rw = SDL_RWFromConstMem(inMemory.bytes.data(), static_cast<int>(inMemory.bytes.size()));
    return rw ? TTF_OpenFontDPIRW(rw, 1, points, kFontDpi, kFontDpi) : nullptr;
  }

  bool Drawable(char32_t cp) {
    auto found = drawable.find(cp);
    if (found == drawable.end()) {
      TTF_Font* font = At(kProbePoints);
      found = drawable.emplace(cp, font && TTF_GlyphIsProvided32(font, cp) != 0).first;
    }
    return found->second;
  }

  // SDL_ttf's own measure: exact, but slow on long texts of many different
  // kanji, whose glyphs keep pushing each other out of its small cache.
  int LaidOutWidth(const std::string& text, int points) {
    TTF_Font* font = At(points);
    int w = 0, h = 0;
    return font && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
  }

  const Glyph& GlyphAt(char32_t cp, int points) {
    const uint64_t key = uint64_t{static_cast<uint32_t>(points)} << 32 | cp;
    auto found = glyphs.find(key);
    if (found != glyphs.end()) return found->second;
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    TTF_Font* font = At(points);
    // Marks take no room of their own and invisible characters none at all
    // once the text is shaped, whatever their glyph's advance says.
    const bool shapedAway = media::IsCombining(cp) || media::IsControl(cp);
    if (font && !shapedAway && TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &glyph.advance) == 0) {
      std::string alone;
      media::AppendUtf8(alone, cp);
      glyph.summable = minx >= 0 && maxx <= glyph.advance && LaidOutWidth(alone, points) == glyph.advance;
    }
    return glyphs.emplace(key, glyph).first->second;
  }

  // The advances added up; -1 when a character is not summable.
  int AdvancesAddedUp(std::string_view text, int points) {
    int width = 0;
    size_t at = 0;
    char32_t cp;
    while (media::NextCodePoint(text, at, cp)) {
      const Glyph& glyph = GlyphAt(cp, points);
      if (!glyph.summable) return -1;
      width += glyph.advance;
    }
    return at == text.size() ? width : -1;
  }

  bool ProbesAddUp() {
    for (int points : {12, 13})
      for (const char* probe : kProbes)
        if (AdvancesAddedUp(probe, points) != LaidOutWidth(probe, points)) return false;
    return true;
  }

  // As the canvas renders it: an empty text draws nothing.
  int RegularWidth(std::string_view text, int points) {
    if (text.empty()) return 0;
    if (points == lastPoints && text == lastText) return lastWidth;
    lastText = text;
    lastPoints = points;
    lastWidth = advancesAddUp ? AdvancesAddedUp(text, points) : -1;
    if (lastWidth < 0) lastWidth = LaidOutWidth(lastText, points);
    return lastWidth;
  }

  int Width(std::string_view text, int points, bool bold) {
    const int regular = RegularWidth(text, points);
    return regular > 0 && bold ? regular + kBoldExtraWidth : regular;
  }
};

}  // namespace

TTF_Font* OpenFontAtSize(const std::string& fontFile, int points) {
  return TTF_OpenFontDPI(fontFile.c_str(), points, kFontDpi, kFontDpi);
}

std::optional<TextMetrics> FontMetrics(const std::string& fontFile, std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return std::nullopt;
  }
  auto face = std::make_shared<MeasuredFace>(fontFile);  // from here on it quits the renderer
  if (!face->At(kProbePoints)) {
    error = "cannot open the font " + fontFile + ": " + TTF_GetError();
    return std::nullopt;
  }
  face->advancesAddUp = face->ProbesAddUp();
  return TextMetrics{
      [face](char32_t cp) { return face->Drawable(cp); },
      [face](std::string_view text, int points, bool bold) { return face->Width(text, points, bold); }};
}

bool ListFont::Ready(std::string& error) {
  if (metrics) return true;
  try {
    metrics = FontMetrics(FindGameFont(dataFolder), error);
  } catch (const PlatformError& e) {
    error = e.what();
  }
  return metrics.has_value();
}

}  // namespace media

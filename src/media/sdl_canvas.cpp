#include "media/sdl_canvas.h"

#include <SDL_image.h>

#include <cstring>
#include <functional>

#include "media/font_metrics.h"
#include "media/platform.h"

namespace media {

namespace {

// Every size the game draws text in; others are opened when first asked for.
constexpr int16_t kGameFontSizes[] = {9, 12, 13, 16, 18, 20, 23, 28};
// Scores and counts make new texts all game long; past this many the cache
// starts afresh rather than grow without end.
constexpr size_t kTextCacheLimit = 2048;

// What the sprites leave in the byte of a pixel that holds no colour (the
// renderings of texts blend into it): nothing under the opaque pictures,
// all ones under the keyed ones.
constexpr uint32_t kOpaqueUnusedByte = 0x00000000u;
constexpr uint32_t kKeyedUnusedByte = 0xFFFFFFFFu;

std::string SdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

// A picture in the target's pixel format. The byte the format leaves unused
// is set as the blends of texts expect to find it under a sprite; a pure
// black pixel of a keyed picture is all zero, the value its key skips.
SDL_Surface* LoadPicture(const std::string& path, const SDL_PixelFormat* format, bool keyed) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw PlatformError("a picture will not load: " + path + ": " + IMG_GetError());
  SDL_Surface* converted = SDL_ConvertSurface(loaded, format, 0);
  SDL_FreeSurface(loaded);
  if (!converted) throw PlatformError(SdlFailure("a picture will not convert: " + path));
  const uint32_t colour = format->Rmask | format->Gmask | format->Bmask;
  const uint32_t unusedByte = keyed ? kKeyedUnusedByte : kOpaqueUnusedByte;
  for (int y = 0; y < converted->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(converted->pixels) + y * converted->pitch);
    for (int x = 0; x < converted->w; ++x) {
      const uint32_t rgb = row[x] & colour;
      row[x] = keyed && rgb == 0 ? 0u : rgb | (unusedByte & ~colour);
    }
  }
  return converted;
}

// The same picture with pure black transparent, copied in runs that skip it.
SDL_Surface* KeyedCopy(SDL_Surface* picture) {
  SDL_Surface* keyed = SDL_DuplicateSurface(picture);
  if (!keyed) throw PlatformError(SdlFailure("cannot copy a picture"));
  SDL_SetColorKey(keyed, SDL_TRUE, 0);
  SDL_SetSurfaceRLE(keyed, 1);
  return keyed;
}

// Bold as screen fonts made it from a regular face: the glyphs written once
// more, one pixel to the right. Small marks keep their shape (the middle dot
// stays a dot), which an emboldened outline does not: it smears them. The
// two layers of one colour blend into one coverage.
SDL_Surface* Overstruck(SDL_Surface* regular, Color c) {
  SDL_Surface* bold = SDL_CreateRGBSurfaceWithFormat(0, regular->w + 1, regular->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!bold) return nullptr;
  const uint32_t rgb = uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
  for (int y = 0; y < regular->h; ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(regular->pixels) + y * regular->pitch);
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bold->pixels) + y * bold->pitch);
    for (int x = 0; x <= regular->w; ++x) {
      const uint32_t here = x < regular->w ? from[x] >> 24 : 0;
      const uint32_t left = x > 0 ? from[x - 1] >> 24 : 0;
      const uint32_t alpha = here + left - (here * left + 127) / 255;
      to[x] = alpha << 24 | rgb;
    }
  }
  return bold;
}

SDL_Rect ToSdl(const Rect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

size_t SdlCanvas::TextKeyHash::operator()(const TextKeyView& k) const {
  size_t h = std::hash<std::string_view>{}(k.text);
  const size_t style = (size_t{static_cast<uint16_t>(k.points)} << 25) ^ (size_t{k.bold} << 24) ^
                       (size_t{k.color.r} << 16) ^ (size_t{k.color.g} << 8) ^ k.color.b;
  return h ^ (style + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2));
}

SdlCanvas::SdlCanvas(SDL_Surface* target) : target_(target) {}

SdlCanvas::~SdlCanvas() {
  ForgetTexts();
  for (auto* pictures : {&pictures_, &keyedPictures_})
    for (SDL_Surface* s : *pictures)
      if (s) SDL_FreeSurface(s);
  for (auto& [points, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

void SdlCanvas::LoadSprites(const std::string& pictureDir) {
  for (int i = 0; i < kSpriteCount; ++i) {
    const std::string path = pictureDir + kSprites[i].file;
    pictures_[i] = LoadPicture(path, target_->format, kSprites[i].keyed);
    if (pictures_[i]->w != kSprites[i].width || pictures_[i]->h != kSprites[i].height)
      throw PlatformError("a picture has the wrong size: " + path);
    // The background and the logo have no black: a keyed copy of them is a plain one.
    if (!kSprites[i].keyed) continue;
    keyedPictures_[i] = KeyedCopy(pictures_[i]);
    // SDL encodes the runs at the first copy onto the back buffer: a pixel
    // now, before any frame is drawn over it, so no frame pays for it.
    SDL_Rect pixel{0, 0, 1, 1}, at{0, 0, 1, 1};
    SDL_BlitSurface(keyedPictures_[i], &pixel, target_, &at);
  }
}

void SdlCanvas::LoadFonts(const std::string& fontFile) {
  if (!ttfStarted_) {
    if (TTF_Init() != 0) throw PlatformError(std::string("cannot start the font renderer: ") + TTF_GetError());
    ttfStarted_ = true;
  }
  fontFile_ = fontFile;
  for (int16_t points : kGameFontSizes) FontFor(points);
}

TTF_Font* SdlCanvas::FontFor(int16_t points) {
  auto found = fonts_.find(points);
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = OpenFontAtSize(fontFile_, points);
  if (!font) throw PlatformError("missing font: cannot open " + fontFile_ + ": " + TTF_GetError());
  fonts_.emplace(points, font);
  return font;
}

void SdlCanvas::Copy(const CopyOp& op) {
  const int index = static_cast<int>(op.sprite);
  const bool keyed = op.keyed && keyedPictures_[index];
  SDL_Surface* picture = keyed ? keyedPictures_[index] : pictures_[index];
  if (!picture) return;
  SDL_Rect src = ToSdl(op.src);
  SDL_Rect dst{op.x, op.y, src.w, src.h};
  if (keyed) {
    SDL_BlitSurface(picture, &src, target_, &dst);
    return;
  }
  // Opaque copies row by row through the cache: SDL's own copy of a large
  // picture bypasses it, and every later blit of the frame then waits for
  // memory.
  SDL_Rect visible;
  if (!SDL_IntersectRect(&dst, &target_->clip_rect, &visible)) return;
  const int fromX = src.x + visible.x - dst.x, fromY = src.y + visible.y - dst.y;
  const size_t rowBytes = static_cast<size_t>(visible.w) * sizeof(uint32_t);
  for (int row = 0; row < visible.h; ++row) {
    const auto* from = static_cast<const uint8_t*>(picture->pixels) + (fromY + row) * picture->pitch + fromX * 4;
    auto* to = static_cast<uint8_t*>(target_->pixels) + (visible.y + row) * target_->pitch + visible.x * 4;
    std::memcpy(to, from, rowBytes);
  }
}

void SdlCanvas::Text(const TextOp& op) {
  if (op.text.empty() || fontFile_.empty()) return;
  const TextKeyView key{op.text, op.points, op.bold, op.color};
  auto found = texts_.find(key);
  if (found == texts_.end()) {
    if (texts_.size() >= kTextCacheLimit) ForgetTexts();
    TTF_Font* font = FontFor(op.points);
    const std::string text(op.text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), {op.color.r, op.color.g, op.color.b, 255});
    if (surface && op.bold) {
      SDL_Surface* bold = Overstruck(surface, op.color);
      SDL_FreeSurface(surface);
      surface = bold;
    }
    if (!surface) return;  // a text that cannot be rendered is not drawn
    found = texts_.emplace(TextKey{text, op.points, op.bold, op.color}, TextRendering(surface)).first;
    SDL_FreeSurface(surface);
  }
  found->second.BlendOnto(target_, op.x, op.y);
}

void SdlCanvas::Box(const BoxOp& op) {
  if (op.filled) {
    const SDL_Rect inside{op.x1, op.y1, op.x2 - op.x1 + 1, op.y2 - op.y1 + 1};
    SDL_FillRect(target_, &inside, SDL_MapRGB(target_->format, op.fill.r, op.fill.g, op.fill.b));
  }
  // The pen is centred on the box's edges; both corners are inside the box.
  const int w = op.penWidth < 1 ? 1 : op.penWidth;
  const int left = op.x1 - w / 2, top = op.y1 - w / 2;
  const int right = op.x2 + (w - 1) / 2, bottom = op.y2 + (w - 1) / 2;
  const SDL_Rect bands[4] = {
      {left, top, right - left + 1, w},
      {left, bottom - w + 1, right - left + 1, w},
      {left, top, w, bottom - top + 1},
      {right - w + 1, top, w, bottom - top + 1},
  };
  SDL_FillRects(target_, bands, 4, SDL_MapRGB(target_->format, op.pen.r, op.pen.g, op.pen.b));
}

void SdlCanvas::ForgetTexts() { texts_.clear(); }

}  // namespace media

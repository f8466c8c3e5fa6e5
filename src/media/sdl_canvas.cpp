#include "media/sdl_canvas.h"

#include <SDL_image.h>

#include <functional>

#include "media/platform.h"

namespace media {

namespace {

// Every size the game draws text in; others are opened when first asked for.
constexpr int16_t kGameFontSizes[] = {9, 12, 13, 16, 18, 20, 23, 28};
// Scores and counts make new texts all game long; past this many the cache
// starts afresh rather than grow without end.
constexpr size_t kTextCacheLimit = 2048;

std::string SdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

// Pure black becomes transparent in keyed sprites; everything else opaque.
SDL_Surface* LoadPicture(const std::string& path, bool keyed) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) throw PlatformError("a picture will not load: " + path + ": " + IMG_GetError());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) throw PlatformError(SdlFailure("a picture will not convert: " + path));
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const uint32_t rgb = row[x] & 0x00FFFFFFu;
      row[x] = (keyed && rgb == 0) ? 0u : (rgb | 0xFF000000u);
    }
  }
  SDL_UnlockSurface(argb);
  return argb;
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

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlCanvas::~SdlCanvas() {
  ForgetTexts();
  for (SDL_Texture* t : textures_)
    if (t) SDL_DestroyTexture(t);
  for (SDL_Surface* s : pictures_)
    if (s) SDL_FreeSurface(s);
  for (auto& [points, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

void SdlCanvas::LoadSprites(const std::string& pictureDir) {
  for (int i = 0; i < kSpriteCount; ++i) {
    pictures_[i] = LoadPicture(pictureDir + kSprites[i].file, kSprites[i].keyed);
    if (pictures_[i]->w != kSprites[i].width || pictures_[i]->h != kSprites[i].height)
      throw PlatformError(std::string("a picture has the wrong size: ") + pictureDir + kSprites[i].file);
    MakeSpriteTexture(i);
  }
}

void SdlCanvas::MakeSpriteTexture(int index) {
  if (textures_[index]) SDL_DestroyTexture(textures_[index]);
  textures_[index] = SDL_CreateTextureFromSurface(renderer_, pictures_[index]);
  if (!textures_[index]) throw PlatformError(SdlFailure(std::string("cannot make the sprite ") + kSprites[index].name));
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
  // 96 dots per inch: 12 points is a 16-pixel em.
  TTF_Font* font = TTF_OpenFontDPI(fontFile_.c_str(), points, 96, 96);
  if (!font) throw PlatformError("missing font: cannot open " + fontFile_ + ": " + TTF_GetError());
  fonts_.emplace(points, font);
  return font;
}

void SdlCanvas::Copy(const CopyOp& op) {
  SDL_Texture* texture = textures_[static_cast<int>(op.sprite)];
  if (!texture) return;
  SDL_SetTextureBlendMode(texture, op.keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  const SDL_Rect src = ToSdl(op.src);
  const SDL_Rect dst{op.x, op.y, src.w, src.h};
  SDL_RenderCopy(renderer_, texture, &src, &dst);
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
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const RenderedText rendered{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return;
    found = texts_.emplace(TextKey{text, op.points, op.bold, op.color}, rendered).first;
  }
  const SDL_Rect dst{op.x, op.y, found->second.w, found->second.h};
  SDL_RenderCopy(renderer_, found->second.texture, nullptr, &dst);
}

void SdlCanvas::Box(const BoxOp& op) {
  if (op.filled) {
    SDL_SetRenderDrawColor(renderer_, op.fill.r, op.fill.g, op.fill.b, 255);
    const SDL_Rect inside{op.x1, op.y1, op.x2 - op.x1 + 1, op.y2 - op.y1 + 1};
    SDL_RenderFillRect(renderer_, &inside);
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
  SDL_SetRenderDrawColor(renderer_, op.pen.r, op.pen.g, op.pen.b, 255);
  SDL_RenderFillRects(renderer_, bands, 4);
}

void SdlCanvas::ForgetTexts() {
  for (auto& [key, rendered] : texts_)
    if (rendered.texture) SDL_DestroyTexture(rendered.texture);
  texts_.clear();
}

void SdlCanvas::RecreateTextures() {
  ForgetTexts();
  for (int i = 0; i < kSpriteCount; ++i)
    if (pictures_[i]) MakeSpriteTexture(i);
}

}  // namespace media

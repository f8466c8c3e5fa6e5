// The game's pictures, drawn by code: the desert backdrop, the sprites and
// the brush-lettered captions. Sprites stand on pure black, which the game
// keys out as transparent, so black is kept for that alone.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets.h"
#include "media/draw_types.h"
#include "media/font_lookup.h"

namespace assets {
namespace {

constexpr float kPi = 3.14159265f;

using media::Sprite;

// ---------------------------------------------------------------- maths

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Hermite ease: 0 at or below edge0, 1 at or above edge1, and 0.5 halfway between.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// Minimum with a rounded joint `k` wide.
float SmoothMin(float a, float b, float k) {
  // h is 1 when a equals b and falls to 0 once they differ by k. Subtracting up to k/4 rounds the
  // corner: SmoothMin(1, 1, 0.3) is 0.925, while values more than k apart give the plain minimum.
  const float h = std::max(k - std::abs(a - b), 0.0f) / k;
  return std::min(a, b) - h * h * k * 0.25f;
}

struct Vec2 {
  float x = 0, y = 0;
};

Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

// Counter-clockwise in maths axes; with y growing downward in the pictures, it turns clockwise on
// screen.
Vec2 Rotate(Vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  // t projects p onto the segment, clamped to its ends. The max keeps a zero-length segment from
  // dividing by zero, so it gives the distance to that point.
  const float t = Clamp01(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-6f));
  return Length(p - (a + ab * t));
}

float PolylineDistance(Vec2 p, const std::vector<Vec2>& line) {
  float best = 1e9f;
  // A line of fewer than two points leaves 1e9, so nothing ever counts as near it.
  for (size_t i = 1; i < line.size(); ++i) best = std::min(best, SegmentDistance(p, line[i - 1], line[i]));
  return best;
}

bool InPolygon(const std::vector<Vec2>& poly, Vec2 p) {
  bool inside = false;
  // Even-odd rule: each edge crossed by a ray from p to the right flips `inside`. j trails i, so
  // the closing edge from the last vertex back to the first is included.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    // The first test requires the edge to straddle p's row, so b.y - a.y is never zero in the
    // division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// steps + 1 points on the quadratic Bezier from a to b, with t stepping evenly.
std::vector<Vec2> QuadraticCurve(Vec2 a, Vec2 control, Vec2 b, int steps) {
  std::vector<Vec2> line;
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    line.push_back(a * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + b * (t * t));
  }
  return line;
}

// ---------------------------------------------------------------- colour

struct Rgb {
  // Channels are on the 0..255 scale and are not clamped until ToByte.
  float r = 0, g = 0, b = 0;
};

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb Mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }

// Piecewise-linear colour ramp over stops sorted by position.
Rgb Ramp(std::initializer_list<std::pair<float, Rgb>> stops, float t) {
  // At least one stop must be given, in ascending order. Below the first stop the result is the
  // first colour and past the last it is the last colour. With stops -1, 0.2 and 1, t = 0.6 lies
  // halfway between the second and third colours.
  auto prev = *stops.begin();
  if (t <= prev.first) return prev.second;
  for (const auto& stop : stops) {
    if (t <= stop.first) return Mix(prev.second, stop.second, (t - prev.first) / (stop.first - prev.first));
    prev = stop;
  }
  return prev.second;
}

// ---------------------------------------------------------------- noise

// Seeded, so every build writes the same bytes.
class Xorshift {
 public:
  // A zero state would stay zero forever, so seed 0 is replaced by a fixed nonzero value.
  explicit Xorshift(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // The top 24 bits divided by 2^24 give a value in [0, 1).
  float Uniform() { return float(Next() >> 8) / 16777216.0f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint32_t state_;
};

class ValueNoise {
 public:
  explicit ValueNoise(uint32_t seed) : seed_(seed) {}

  // A pure function of seed and lattice point, giving a value in [0, 1). The same point always
  // yields the same value, and calls keep no state.
  float Lattice(int x, int y) const {
    uint32_t h = seed_ ^ (uint32_t(x) * 0x27d4eb2du) ^ (uint32_t(y) * 0x165667b1u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return float(h >> 8) / 16777216.0f;
  }

  // Smooth noise in [0,1] with unit lattice spacing.
  float At(float x, float y) const {
    // floor rather than truncation, so negative coordinates land in the right cell.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Fading the fractions with the smoothstep curve removes creases along lattice lines.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * tx;
    const float bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
  }

  // octaves must be at least 1. Each octave has half the weight and roughly twice the frequency of
  // the one before, with an offset so lattice points do not line up. Dividing by the total weight
  // keeps the result in [0, 1].
  float Fbm(float x, float y, int octaves) const {
    float sum = 0, weight = 0, amp = 1;
    for (int i = 0; i < octaves; ++i) {
      sum += amp * At(x, y);
      weight += amp;
      amp *= 0.5f;
      x = x * 2.03f + 17.1f;
      y = y * 2.03f + 5.3f;
    }
    return sum / weight;
  }

 private:
  uint32_t seed_;
};

// ---------------------------------------------------------------- canvas

// A paint stroke's result at one sample: colour and how much it covers.
struct Ink {
  Rgb colour;
  float alpha = 0;
};

// Where a shader is asked: position in picture pixels, and the sample's index
// (the same index addresses a Grid of the canvas's sample size).
struct Spot {
  // x and y are in picture pixels at the sample's centre; index is the sample's row-major position
  // in the canvas.
  float x, y;
  int index;
};

struct Box {
  float left, top, right, bottom;
};

// A square box of half-width radius around centre.
Box Around(Vec2 centre, float radius) {
  return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
}

// A float grid, used for glyph coverage and distance fields.
struct Grid {
  int w = 0, h = 0;
  std::vector<float> v;

  Grid() = default;
  // Row-major: cell (x, y) is v[y*w + x].
  Grid(int width, int height, float fill = 0) : w(width), h(height), v(size_t(width) * height, fill) {}
  // Reads outside the grid give 0, so sampling past an edge fades to nothing.
  float At(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[size_t(y) * w + x]; }

  // Bilinear, with x,y in cell units (cell centres at +0.5).
  float Sample(float x, float y) const {
    // The shift makes a cell centre map exactly onto that cell: Sample(2.5, 0.5) returns At(2, 0).
    x -= 0.5f;
    y -= 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = x - fx, ty = y - fy;
    const float top = At(ix, iy) * (1 - tx) + At(ix + 1, iy) * tx;
    const float bottom = At(ix, iy + 1) * (1 - tx) + At(ix + 1, iy + 1) * tx;
    return top * (1 - ty) + bottom * ty;
  }
};

// Supersampled picture with premultiplied colour and coverage per sample.
class Canvas {
 public:
  // Colour starts black and coverage zero; both vectors hold one entry per sample.
  Canvas(int width, int height, int samples)
      : width_(width), height_(height), ss_(samples), colour_(SampleCount()), cover_(SampleCount(), 0.0f) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return ss_; }
  int SampleWidth() const { return width_ * ss_; }
  int SampleHeight() const { return height_ * ss_; }
  size_t SampleCount() const { return size_t(width_) * height_ * ss_ * ss_; }
  Grid EmptyGrid() const { return Grid(SampleWidth(), SampleHeight()); }

  // Lays the shader's ink over what is there, sample by sample.
  template <class Shader>
  void Paint(Shader&& shade) {
    PaintWithin({0, 0, float(width_), float(height_)}, shade);
  }

  // The same, asking only within the box (picture pixels).
  template <class Shader>
  void PaintWithin(Box box, Shader&& shade) {
    // The box is turned into sample indices, with left and top rounded down and right and bottom
    // rounded up, then clamped to the canvas.
    const float step = 1.0f / float(ss_);
    const int x0 = std::max(0, int(box.left * ss_)), x1 = std::min(SampleWidth(), int(std::ceil(box.right * ss_)));
    const int y0 = std::max(0, int(box.top * ss_)), y1 = std::min(SampleHeight(), int(std::ceil(box.bottom * ss_)));
    for (int sy = y0; sy < y1; ++sy) {
      for (int sx = x0; sx < x1; ++sx) {
        const int index = sy * SampleWidth() + sx;
        // With 2 samples per pixel, sample column 3 is asked at x = 1.75.
        const Ink ink = shade(Spot{(float(sx) + 0.5f) * step, (float(sy) + 0.5f) * step, index});
        // Ink of zero alpha leaves the sample untouched.
        if (ink.alpha > 0) Over(index, ink);
      }
    }
  }

  // Picture pixel (px,py): average colour of its covered samples, and coverage.
  Ink Resolve(int px, int py) const {
    // Colour is stored premultiplied, so dividing the colour sum by the coverage sum gives the
    // covered samples' average. At 2x2 samples, two samples fully covered by red 200 resolve to
    // red 200 with alpha 0.5.
    Rgb sum;
    float cover = 0;
    for (int dy = 0; dy < ss_; ++dy) {
      for (int dx = 0; dx < ss_; ++dx) {
        const size_t i = size_t(py * ss_ + dy) * SampleWidth() + size_t(px * ss_ + dx);
        sum = sum + colour_[i];
        cover += cover_[i];
      }
    }
    // A pixel with nothing painted resolves to zero colour and zero alpha.
    if (cover <= 0) return {};
    return {sum * (1.0f / cover), cover / float(ss_ * ss_)};
  }

 private:
  // Standard "over" onto premultiplied storage. Alpha is clamped so over-bright coverage cannot
  // push colour past the ink's own.
  void Over(int index, const Ink& ink) {
    const float a = Clamp01(ink.alpha);
    colour_[index] = ink.colour * a + colour_[index] * (1 - a);
    cover_[index] = a + cover_[index] * (1 - a);
  }

  int width_, height_, ss_;
  std::vector<Rgb> colour_;
  std::vector<float> cover_;
};

// Coverage is all or nothing; edges soften only through supersampling.
Ink Solid(Rgb colour, bool inside) { return {colour, inside ? 1.0f : 0.0f}; }

// ---------------------------------------------------------------- output

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;     // 3 bytes a pixel
  // Filled by Flatten: every pixel of an unkeyed picture, and the at-least-half-covered pixels of
  // a keyed one.
  std::vector<uint8_t> figure;  // 1 where the picture is not transparent
};

// Rounds to the nearest byte after clamping to 0..255.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// Keyed pictures: a pixel at least half covered belongs to the figure and takes
// the figure's own colour (no fringe darkened toward the key); the rest is black.
Picture Flatten(const Canvas& canvas, bool keyed) {
  Picture pic{canvas.Width(), canvas.Height(), {}, {}};
  for (int y = 0; y < pic.h; ++y) {
    for (int x = 0; x < pic.w; ++x) {
      const Ink px = canvas.Resolve(x, y);
      // Unkeyed pictures keep every pixel; keyed ones drop any pixel covered less than half.
      const bool inside = !keyed || px.alpha >= 0.5f;
      uint8_t r = inside ? ToByte(px.colour.r) : 0, g = inside ? ToByte(px.colour.g) : 0,
              b = inside ? ToByte(px.colour.b) : 0;
      // A figure pixel that rounds to pure black is lifted to (1, 1, 1), keeping black for the key
      // alone.
      if (inside && r == 0 && g == 0 && b == 0) r = g = b = 1;
      pic.rgb.insert(pic.rgb.end(), {r, g, b});
      pic.figure.push_back(inside ? 1 : 0);
    }
  }
  return pic;
}

// Pure black exactly where transparent; a keyed picture has both a figure and key.
bool KeyRuleHolds(const Picture& pic, bool keyed, std::string& why) {
  size_t figure = 0;
  for (size_t i = 0; i < pic.figure.size(); ++i) {
    const bool black = pic.rgb[i * 3] == 0 && pic.rgb[i * 3 + 1] == 0 && pic.rgb[i * 3 + 2] == 0;
    // Each pixel must be black exactly when it is outside the figure. In an unkeyed picture every
    // pixel is figure, so the test only forbids black.
    if (black == bool(pic.figure[i])) {
      why = black ? "pure black inside the figure" : "colour in the transparent area";
      return false;
    }
    figure += pic.figure[i];
  }
  // Every picture needs some figure, and a keyed one also needs at least one transparent pixel.
  if (figure == 0 || (keyed && figure == pic.figure.size())) {
    why = figure == 0 ? "empty picture" : "no transparent area";
    return false;
  }
  return true;
}

bool SavePng(const Picture& pic, const std::string& path) {
  // A 24-bit RGB surface of the picture's size, freed when the pointer goes.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, pic.w, pic.h, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
  if (!surface) return false;
  for (int y = 0; y < pic.h; ++y) {
    // Rows are copied one at a time because the surface pitch may be wider than w*3 bytes.
    auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
    std::copy_n(pic.rgb.begin() + size_t(y) * pic.w * 3, pic.w * 3, row);
  }
  // IMG_SavePNG returns 0 on success.
  return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

// ---------------------------------------------------------------- fonts

struct FontFiles {
  // Paths of the two font files found by FindFonts.
  std::string mincho, gothic;
};

using FontPtr = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;

FontPtr OpenFont(const std::string& file, int pixels) {
  // Owns the opened font and closes it when dropped; null when the file cannot be opened.
  return FontPtr(TTF_OpenFont(file.c_str(), pixels), TTF_CloseFont);
}

// The text's coverage, cropped to its ink; empty grid on failure.
Grid RenderText(TTF_Font* font, const char* utf8) {
  // The text is rendered white with anti-aliased alpha, then converted to ARGB8888 so alpha is
  // always the top byte of a 32-bit pixel.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(TTF_RenderUTF8_Blended(font, utf8, {255, 255, 255, 255}),
                                                               SDL_FreeSurface);
  if (!raw) return {};
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> argb(
      SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
  if (!argb) return {};
  // Bounding box of every pixel with nonzero alpha. right stays -1 when nothing has ink, which
  // returns an empty grid.
  int left = argb->w, right = -1, top = argb->h, bottom = -1;
  auto alpha = [&](int x, int y) {
    // pitch is in bytes, so dividing by 4 gives 32-bit pixels per row.
    return static_cast<const uint32_t*>(argb->pixels)[size_t(y) * argb->pitch / 4 + x] >> 24;
  };
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (alpha(x, y) > 0)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  if (right < 0) return {};
  Grid grid(right - left + 1, bottom - top + 1);
  for (int y = 0; y < grid.h; ++y)
    for (int x = 0; x < grid.w; ++x) grid.v[size_t(y) * grid.w + x] = float(alpha(left + x, top + y)) / 255.0f;
  return grid;
}

// ---------------------------------------------------------------- lettering

// Where one glyph goes: a box in picture pixels, centred, turned by `angle`.
struct Placement {
  Vec2 centre;
  float width, height;
  float angle = 0;
  float rise = 0.06f;  // horizontals climb to the right, as a hand writes them
};

// Draws the glyph into a sample-resolution mask. A slow wobble of the lookup
// position bends the font's straight strokes the way a hand would.
void StampGlyph(Grid& mask, int ss, const Grid& glyph, const Placement& place, const ValueNoise& wobble) {
  // Half the box's diagonal, enlarged for the shear, plus 2 pixels for the wobble, which shifts
  // lookups by at most 1.2 pixels each way.
  const float reach = 0.5f * std::hypot(place.width, place.height) * (1 + place.rise) + 2;
  const int x0 = std::max(0, int((place.centre.x - reach) * ss)),
            x1 = std::min(mask.w, int((place.centre.x + reach) * ss));
  const int y0 = std::max(0, int((place.centre.y - reach) * ss)),
            y1 = std::min(mask.h, int((place.centre.y + reach) * ss));
  for (int sy = y0; sy < y1; ++sy) {
    for (int sx = x0; sx < x1; ++sx) {
      Vec2 p{(float(sx) + 0.5f) / float(ss), (float(sy) + 0.5f) / float(ss)};
      // The wobble is noise on a 20-pixel scale (0.05), read at an offset of 31 for the second
      // axis so the two axes differ, and scaled to between -1.2 and +1.2 pixels.
      p = p + Vec2{wobble.At(p.x * 0.05f, p.y * 0.05f) - 0.5f, wobble.At(p.x * 0.05f + 31, p.y * 0.05f) - 0.5f} * 2.4f;
      // Rotating by -angle brings the point into the glyph's own upright frame.
      const Vec2 local = Rotate(p - place.centre, -place.angle);
      const float u = (local.x / place.width + 0.5f) * float(glyph.w);
      // The box maps onto the glyph grid across its width and height. Adding rise*x to y shears
      // the glyph: at local x = +20 with rise 0.06, the lookup moves 1.2 pixels lower in the
      // glyph, so its strokes appear higher on the right.
      const float v = ((local.y + place.rise * local.x) / place.height + 0.5f) * float(glyph.h);
      float& cell = mask.v[size_t(sy) * mask.w + sx];
      // Max rather than sum, so overlapping glyphs never exceed full coverage.
      cell = std::max(cell, glyph.Sample(u, v));
    }
  }
}

// Squared distance transform along one line: the lower envelope of the
// parabolas rooted at each cell (Felzenszwalb and Huttenlocher).
void DistanceAlongLine(const std::vector<float>& f, std::vector<float>& d, int n) {
  // root[k] is the cell whose parabola is lowest between bound[k] and bound[k+1]. n must be at
  // least 1.
  std::vector<int> root(n);
  std::vector<double> bound(n + 1);
  auto meet = [&](int q, int r) {
    // meet gives the position where the parabolas rooted at q and r cross, in double precision,
    // since far cells carry values near 1e10.
    return ((double(f[q]) + double(q) * q) - (double(f[r]) + double(r) * r)) / (2.0 * (q - r));
  };
  int k = 0;
  root[0] = 0;
  bound[0] = -1e30;
  bound[1] = 1e30;
  for (int q = 1; q < n; ++q) {
    double s = meet(q, root[k]);
    while (s <= bound[k]) s = meet(q, root[--k]);
    root[++k] = q;
    bound[k] = s;
    bound[k + 1] = 1e30;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (bound[k + 1] < q) ++k;
    d[q] = float((q - root[k]) * (q - root[k])) + f[root[k]];
  }
}

// Euclidean distance (in cells) from every cell to the nearest cell of the set.
Grid DistanceToSet(const Grid& mask, bool wantInside) {
  constexpr float kFar = 1e10f;
  Grid dist(mask.w, mask.h);
  // Cells in the wanted set start at 0 and all others far away. A coverage of 0.5 or more counts
  // as ink.
  for (size_t i = 0; i < mask.v.size(); ++i) dist.v[i] = ((mask.v[i] >= 0.5f) == wantInside) ? 0.0f : kFar;
  const int longest = std::max(mask.w, mask.h);
  // The buffers are sized for the longer side so both passes can reuse them.
  std::vector<float> f(longest), d(longest);
  // Columns first, then rows over the column results: squared Euclidean distance separates into
  // two one-dimensional passes. The square root is taken only at the end.
  for (int x = 0; x < mask.w; ++x) {
    for (int y = 0; y < mask.h; ++y) f[y] = dist.v[size_t(y) * mask.w + x];
    DistanceAlongLine(f, d, mask.h);
    for (int y = 0; y < mask.h; ++y) dist.v[size_t(y) * mask.w + x] = d[y];
  }
  for (int y = 0; y < mask.h; ++y) {
    float* row = &dist.v[size_t(y) * mask.w];
    std::copy_n(row, mask.w, f.begin());
    DistanceAlongLine(f, d, mask.w);
    for (int x = 0; x < mask.w; ++x) row[x] = std::sqrt(d[x]);
  }
  return dist;
}

// Signed distance in picture pixels: negative inside the strokes.
Grid SignedDistance(const Grid& mask, int ss) {
  // outside is the distance to ink (0 on ink) and inside the distance to background (0 off ink).
  // Their difference is positive outside the strokes and negative within them; dividing by ss
  // turns cells into picture pixels, so a cell 6 samples from ink at ss 2 reads 3.
  Grid outside = DistanceToSet(mask, true);
  const Grid inside = DistanceToSet(mask, false);
  for (size_t i = 0; i < outside.v.size(); ++i) outside.v[i] = (outside.v[i] - inside.v[i]) / float(ss);
  return outside;
}

struct BrushStyle {
  float thicken;  // pixels added around every stroke
  float rough;    // pixels of ragged edge
  float outline;  // width of the rim around the ink
  // Ink and rim each run from their top colour to their bottom colour down the canvas; inkDry is
  // the colour of the dry streaks.
  Rgb inkTop, inkBottom, inkDry;
  Rgb rimTop, rimBottom;
  Rgb shadow;
  // In picture pixels, right and down.
  Vec2 shadowOffset;
  // Seeds both noise fields in PaintBrushLettering and the glyph wobble in SetGlyphs.
  uint32_t seed;
};

// Turns the glyphs' distance field into a brush's: strokes swell and thin
// with a slow "pressure", and edges fray with bristle-like streaks.
void RoughenStrokes(Grid& edge, int ss, const BrushStyle& style, const ValueNoise& ragged) {
  // Pressure reaches at most 1.65 and jag at most 0.6 either way, so a distance drops by less than
  // 2*thicken + 1.5*rough. Painting shows at most `outline` beyond zero, so cells past reach can
  // never appear and are skipped.
  const float reach = style.outline + 2 * style.thicken + 1.5f * style.rough + 1;  // beyond it nothing shows
  for (int sy = 0; sy < edge.h; ++sy) {
    for (int sx = 0; sx < edge.w; ++sx) {
      float& distance = edge.v[size_t(sy) * edge.w + sx];
      if (distance > reach) continue;
      const float x = float(sx) / float(ss), y = float(sy) / float(ss);
      // A slowly varying factor between 0.35 and 1.65, on a 20-pixel scale.
      const float pressure = 0.35f + 1.3f * ragged.Fbm(x * 0.05f + 50, y * 0.05f, 2);
      const Vec2 along = Rotate({x, y}, -0.5f);
      // Rotated coordinates, stretched 0.06 along and 1.2 across, give long thin streaks.
      const float bristles = ragged.Fbm(along.x * 0.06f + 90, along.y * 1.2f, 2) - 0.5f;
      const float jag = 0.7f * (ragged.Fbm(x * 0.35f, y * 0.35f, 3) - 0.5f) + 0.5f * bristles;
      // Lowering the distance grows the stroke: a cell 1 pixel outside, with thicken 1 and
      // pressure 1, lands on the edge.
      distance -= style.thicken * pressure + style.rough * 2.0f * jag;
    }
  }
}

// Ink colour inside a stroke `depth` pixels deep: darker at the rim where ink
// pools, with pale dry-brush streaks in the body.
Rgb InkColour(const BrushStyle& style, const ValueNoise& streaks, Spot s, float depth, float height) {
  const Vec2 along = Rotate({s.x, s.y}, 0.15f);
  const float dry =
      SmoothStep(0.55f, 0.75f, streaks.Fbm(along.x * 0.05f, along.y * 0.7f, 3)) * SmoothStep(0.3f, 1.6f, depth);
  // A vertical gradient over the canvas height, moved up to 75% toward the dry colour.
  const Rgb ink = Mix(Mix(style.inkTop, style.inkBottom, s.y / height), style.inkDry, 0.75f * dry);
  // Brightness rises from 0.88 at the edge to full at 1.5 pixels deep.
  return ink * (0.88f + 0.12f * SmoothStep(0.0f, 1.5f, depth));
}

// Brush lettering from a glyph mask: ragged thickened ink, a rim around it
// and a cast shadow under both.
void PaintBrushLettering(Canvas& canvas, const Grid& glyphs, const BrushStyle& style) {
  const int ss = canvas.Samples();
  const ValueNoise ragged(style.seed), streaks(style.seed * 7 + 3);
  // The field is kept at sample resolution, in picture pixels, the same size as the canvas's
  // samples, so a sample's index addresses it directly.
  Grid edge = SignedDistance(glyphs, ss);
  RoughenStrokes(edge, ss, style, ragged);
  const float height = float(canvas.Height());
  const int shiftX = int(std::lround(style.shadowOffset.x * ss)), shiftY = int(std::lround(style.shadowOffset.y * ss));
  // A soft edge one sample wide: distance 0 gives 0.5 coverage, and half a sample inside gives
  // full coverage.
  auto coverAt = [&](float distance) { return Clamp01(0.5f - distance * float(ss)); };
  // Three layers in order, shadow, then rim, then ink, each painted over the last.
  canvas.Paint([&](Spot s) {
    // The shadow reads the field shifted back by the offset in samples, so it appears down and to
    // the right.
    const int sx = s.index % edge.w - shiftX, sy = s.index / edge.w - shiftY;
    // Negative columns and rows are cut explicitly, because Grid::At would return 0 there, which
    // reads as a stroke edge.
    return Ink{style.shadow, sx < 0 || sy < 0 ? 0.0f : coverAt(edge.At(sx, sy) - style.outline)};
  });
  canvas.Paint([&](Spot s) {
    // The rim is the stroke pushed out by `outline` pixels.
    return Ink{Mix(style.rimTop, style.rimBottom, s.y / height), coverAt(edge.v[s.index] - style.outline)};
  });
  canvas.Paint([&](Spot s) {
    const float depth = -edge.v[s.index];
    // Samples more than a pixel outside the stroke cannot get any ink.
    if (depth < -1) return Ink{};
    return Ink{InkColour(style, streaks, s, depth, height), coverAt(-depth)};
  });
}

struct GlyphAt {
  const char* utf8;
  Placement place;
};

// Renders each glyph large and sets them into one mask of the canvas size.
std::optional<Grid> SetGlyphs(const Canvas& canvas, const std::string& fontFile, const std::vector<GlyphAt>& glyphs,
                              uint32_t seed) {
  // Glyphs are rendered at size 380 and then squeezed into their boxes by StampGlyph, so this size
  // only sets the detail.
  FontPtr font = OpenFont(fontFile, 380);
  if (!font) return std::nullopt;
  // The mask has the canvas's sample size, so a sample's index addresses it.
  Grid mask = canvas.EmptyGrid();
  const ValueNoise wobble(seed);
  for (const GlyphAt& g : glyphs) {
    const Grid glyph = RenderText(font.get(), g.utf8);
    // An empty grid means the render failed or the glyph had no ink; the whole mask is then given
    // up.
    if (glyph.w == 0) return std::nullopt;
    StampGlyph(mask, canvas.Samples(), glyph, g.place, wobble);
  }
  return mask;
}

// ---------------------------------------------------------------- haikei

constexpr float kTallestDune = 46;  // DuneHeight never exceeds this

// Dune field: ridges with a gentle windward side and a steep slip face,
// meandering and varying in height.
float DuneHeight(const ValueNoise& noise, float x, float z) {
  // Warps the ridge lines by up to 110 either way, on a broad scale.
  const float warp = (noise.Fbm(x * 0.005f, z * 0.005f, 3) - 0.5f) * 220.0f;
  // Ridges repeat every 130 units along the direction 0.8x + 0.6z.
  const float u = (x * 0.8f + z * 0.6f + warp) / 130.0f;
  const float phase = u - std::floor(u);
  // Within each ridge, `phase` runs from 0 to 1. The windward side rises over 72% of it and the
  // slip face drops over the last 28%; SmoothMin rounds the crest where the two meet, below 1.
  const float rise = std::max(0.0f, SmoothMin(phase / 0.72f, (1.0f - phase) / 0.28f, 0.3f));
  // Softens the profile while keeping 0 at 0 and 1 at 1.
  const float ridge = rise * rise * (1.5f - 0.5f * rise);
  const float amplitude = 6.0f + 26.0f * SmoothStep(0.25f, 0.75f, noise.Fbm(x * 0.004f + 9.0f, z * 0.004f, 2));
  // The ridge amplitude ranges from 6 to 32 and the broad swell adds up to 14, so the sum stays
  // within 46, kTallestDune.
  return amplitude * ridge + 14.0f * noise.Fbm(x * 0.003f + 40.0f, z * 0.003f, 2);
}

struct DesertView {
  // focal is in pixels. eyeHeight is in DuneHeight's units. sun and sunRadius are in picture
  // pixels.
  float horizon = 226;  // picture row of the horizon
  float focal = 560;
  float eyeHeight = 36;
  Vec2 sun{598, 110};
  float sunRadius = 19;
};

Rgb SkyColour(const DesertView& view, float x, float y) {
  // The sky ramps from the zenith at row 0 to the horizon row.
  Rgb sky = Ramp({{0.0f, {58, 116, 194}}, {0.55f, {100, 156, 212}}, {0.88f, {162, 196, 222}}, {1.0f, {206, 210, 206}}},
                 y / view.horizon);
  const float d = Length(Vec2{x, y} - view.sun);
  // Two exponential glows around the sun, a tight one and a wide one.
  sky = sky + Rgb{70, 60, 30} * std::exp(-d / 50.0f) + Rgb{28, 24, 10} * std::exp(-d / 150.0f);
  // The disc is solid within sunRadius, with a half-pixel soft edge.
  return Mix(sky, {255, 250, 226}, Clamp01(view.sunRadius + 0.5f - d));
}

// Sunlit sand: light from the right, a touch from behind the dunes.
Rgb SandColour(const ValueNoise& noise, float x, float z) {
  // Slopes from the eye's side, so a crest never takes the far face's light.
  constexpr float kStep = 0.08f;
  const float h = DuneHeight(noise, x, z);
  const float dx = (h - DuneHeight(noise, x - kStep, z)) / kStep, dz = (h - DuneHeight(noise, x, z - kStep)) / kStep;
  // Fine ripples fade with distance, to a third by z = 165.
  const float ripple =
      std::sin(x * 0.8f - z * 0.5f + noise.At(x * 0.08f, z * 0.08f) * 7) * 0.06f * std::exp(-z / 150.0f);
  // The surface normal (-dx, 1, -dz), tilted by the ripple.
  const float nx = -dx + ripple, ny = 1, nz = -dz;
  // (0.70, 0.52, 0.20) has length about 0.894, so the division normalises the light direction.
  // Flat sand lights at about 0.58.
  const float light = (nx * 0.70f + ny * 0.52f + nz * 0.20f) / std::sqrt(nx * nx + ny * ny + nz * nz) / 0.894f;
  return Ramp({{0.0f, {146, 96, 82}}, {0.5f, {190, 136, 92}}, {0.8f, {220, 172, 112}}, {1.1f, {238, 198, 138}}}, light);
}

// Fine grain, one value per picture pixel so it never smears into streaks.
float SandGrain(const ValueNoise& noise, int px, int py) { return noise.Lattice(px + 5000, py) - 0.5f; }

// The sand seen at each canvas sample; `covered` is 0 where the sky shows.
struct Terrain {
  std::vector<Rgb> colour;
  std::vector<uint8_t> covered;
};

// Ray-marches each sample column from the eye outward, front to back; the
// colours between two steps are blended so near sand shows no banding.
Terrain RenderDunes(const Canvas& canvas, const DesertView& view, const ValueNoise& noise) {
  const int ss = canvas.Samples(), width = canvas.SampleWidth(), height = canvas.SampleHeight();
  // Nothing is covered until a column's march reaches it.
  Terrain land{std::vector<Rgb>(canvas.SampleCount()), std::vector<uint8_t>(canvas.SampleCount(), 0)};
  const Rgb haze{204, 194, 182};
  for (int sx = 0; sx < width; ++sx) {
    // The column's horizontal slope: its offset from the picture's centre divided by focal.
    const float ray = ((float(sx) + 0.5f) / float(ss) - float(canvas.Width()) / 2) / view.focal;
    int lowestFree = height;
    // Starts below the picture, so the first step's blend has room.
    float prevRow = float(height) + 400;
    std::optional<Rgb> prevSand;
    // z runs from 40 to 4000, with steps growing with distance (0.4 + 0.8% of z). A column stops
    // once its top row is filled.
    for (float z = 40; z < 4000 && lowestFree > 0; z += 0.4f + z * 0.008f) {
      // If even the tallest possible dune at this distance would project at or below the highest
      // sample already filled, nothing further out can show.
      if ((view.horizon + (view.eyeHeight - kTallestDune) * view.focal / z) * float(ss) >= float(lowestFree)) break;
      // World x follows the ray, shifted by 300 into the dune field.
      const float x = ray * z + 300;
      const float row = (view.horizon + (view.eyeHeight - DuneHeight(noise, x, z)) * view.focal / z) * float(ss);
      // The topmost sample row this ridge reaches.
      const int top = std::max(0, int(std::ceil(row - 0.5f)));
      // Hidden behind nearer sand. Only the highest row seen is kept, for the next blend.
      if (top >= lowestFree) {
        prevRow = std::min(prevRow, row);
        continue;
      }
      // Haze thickens with distance, reaching 1 - e^-1 ≈ 63% at z = 1140.
      const Rgb sand = Mix(SandColour(noise, x, z), haze, 1.0f - std::exp(-(z - 40) / 1100.0f));
      // The first visible step blends with itself.
      if (!prevSand) prevSand = sand;
      for (int sy = top; sy < lowestFree; ++sy) {
        // t runs from this step's colour at its own ridge row toward the previous step's colour at
        // the previous row, so rows between two steps get a gradient instead of a band.
        const float t = Clamp01((float(sy) - row) / std::max(prevRow - row, 1.0f));
        // Grain takes one value per picture pixel and fades in over the 120 pixels below the
        // horizon.
        const float grain =
            SandGrain(noise, sx / ss, sy / ss) * 9.0f * Clamp01((float(sy) / ss - view.horizon) / 120.0f);
        land.colour[size_t(sy) * width + sx] = Mix(sand, *prevSand, t) + Rgb{1, 0.9f, 0.75f} * grain;
        land.covered[size_t(sy) * width + sx] = 1;
      }
      // Everything from top downward is now filled.
      lowestFree = top;
      prevRow = row;
      prevSand = sand;
    }
  }
  return land;
}

// A picture of the size the game draws the sprite at.
Canvas SpriteCanvas(Sprite sprite, int samples) {
  // Width and height come from the game's sprite table.
  return Canvas(media::Info(sprite).width, media::Info(sprite).height, samples);
}

Canvas DrawHaikei() {
  // Two samples per pixel; every sample is painted at full coverage.
  Canvas canvas = SpriteCanvas(Sprite::Haikei, 2);
  const DesertView view;
  const Terrain land = RenderDunes(canvas, view, ValueNoise(1234));
  canvas.Paint([&](Spot s) {
    // Sky wherever the dunes left a sample uncovered.
    return Ink{land.covered[s.index] ? land.colour[s.index] : SkyColour(view, s.x, s.y), 1};
  });
  return canvas;
}

// ---------------------------------------------------------------- blocks

struct BlockPalette {
  Rgb top, left, bottom, right, groove;
  Rgb face, faceDark, faceLight;
  // 0 gives no gloss.
  float sheen;  // diagonal gloss across the face, for metal
};

// A bevelled tile with a grained face; 1 px rounded corners.
Canvas DrawBlock(Sprite sprite, const BlockPalette& pal, uint32_t seed) {
  // One sample per pixel, so int(s.x) is exactly the pixel's column.
  Canvas canvas = SpriteCanvas(sprite, 1);
  const int right = canvas.Width() - 1, bottom = canvas.Height() - 1;
  const ValueNoise grain(seed);
  canvas.Paint([&](Spot s) {
    const int x = int(s.x), y = int(s.y);
    // The four corner pixels stay uncovered, which rounds the tile by one pixel.
    const bool corner = (x == 0 || x == right) && (y == 0 || y == bottom);
    const int toLeft = x, toRight = right - x, toTop = y, toBottom = bottom - y;
    const int nearest = std::min({toLeft, toRight, toTop, toBottom});
    Rgb c;
    if (nearest < 3) {
      // A bevel 3 pixels wide, coloured by the nearest edge; ties go to top, then left, bottom and
      // right.
      c = nearest == toTop ? pal.top : nearest == toLeft ? pal.left : nearest == toBottom ? pal.bottom : pal.right;
      // 1 - nearest is 1, 0 or -1, so the bevel is 6% brighter at the outermost pixel and 6%
      // darker at its inner pixel.
      c = c * (1.0f + 0.06f * float(1 - nearest));
    } else if (nearest == 3) {
      // A one-pixel groove ring, 3 pixels in.
      c = pal.groove;
    } else {
      // Horizontal bands bent by noise give the face its grain.
      const float wave = std::sin((s.y + 5.0f * grain.Fbm(s.x * 0.06f, s.y * 0.25f, 3)) * 1.35f);
      c = Ramp({{-1.0f, pal.faceDark}, {0.2f, pal.face}, {1.0f, pal.faceLight}}, wave);
      c = c * (0.93f + 0.14f * grain.At(s.x * 0.8f, s.y * 0.8f));
      // A Gaussian band about 7 pixels wide along the line x = 1.6y + 4.
      const float gloss = std::exp(-std::pow((s.x - 1.6f * s.y - 4.0f) / 7.0f, 2.0f));
      c = Mix(c, pal.faceLight * 1.15f, pal.sheen * gloss);
    }
    return Solid(c, !corner);
  });
  return canvas;
}

Canvas DrawWoodBlock() {
  const BlockPalette wood{.top = {184, 126, 78},
                          .left = {160, 106, 64},
                          .bottom = {74, 42, 24},
                          .right = {92, 54, 30},
                          .groove = {58, 32, 18},
                          .face = {112, 68, 38},
                          .faceDark = {92, 54, 30},
                          .faceLight = {128, 80, 45},
                          .sheen = 0.0f};
  // Each block has its own seed, so wood and gold grain differ.
  return DrawBlock(Sprite::Block, wood, 77);
}

Canvas DrawGoldBlock() {
  // A deep amber face keeps the white letter readable on the shine.
  const BlockPalette gold{.top = {255, 238, 150},
                          .left = {246, 212, 104},
                          .bottom = {140, 88, 14},
                          .right = {168, 108, 20},
                          .groove = {110, 64, 8},
                          .face = {164, 100, 14},
                          .faceDark = {146, 88, 12},
                          .faceLight = {184, 122, 24},
                          .sheen = 0.4f};
  return DrawBlock(Sprite::GoldBlock, gold, 91);
}

// ---------------------------------------------------------------- sprites

// Lambert-lit sphere-like shading for a blob, light from the upper left.
float BlobLight(float nx, float ny) {
  // The surface height of a unit hemisphere; 0 outside it.
  const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
  // The light direction (-0.5, -0.55, 0.67) points left and, since y grows downward, up.
  return std::max(0.0f, -0.5f * nx - 0.55f * ny + 0.67f * nz);
}

// Tilt of the rock face at p: each cell of a jittered lattice is one flat
// chipped facet, which is what makes a blob read as stone.
Vec2 FacetTilt(const ValueNoise& noise, Vec2 p) {
  // Seed points are jittered within 7-pixel cells. The 3x3 neighbourhood always contains the
  // nearest seed, and its cell sets the tilt.
  constexpr float kCell = 7.0f;
  float best = 1e9f;
  Vec2 tilt;
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      const int cx = int(std::floor(p.x / kCell)) + i, cy = int(std::floor(p.y / kCell)) + j;
      // Both jitters come from Lattice, with the coordinates swapped and offset for y.
      const Vec2 seed{(float(cx) + noise.Lattice(cx, cy)) * kCell, (float(cy) + noise.Lattice(cy, cx + 99)) * kCell};
      const float d = Length(p - seed);
      // The tilt of each facet is a fixed value for its cell, between -0.5 and 0.5 on each axis.
      if (d < best) best = d, tilt = {noise.Lattice(cx + 7, cy) - 0.5f, noise.Lattice(cx, cy + 7) - 0.5f};
    }
  }
  return tilt;
}

Canvas DrawStone() {
  Canvas canvas = SpriteCanvas(Sprite::Stone, 4);
  const ValueNoise lumps(501), grit(502);
  // An ellipse 21.5 by 12.5 pixels around this centre, before wobble.
  const Vec2 centre{25, 15.5f};
  canvas.Paint([&](Spot s) {
    const Vec2 d = Vec2{s.x, s.y} - centre;
    const float angle = std::atan2(d.y, d.x);
    const float wobble =
        1.0f + 0.22f * (lumps.Fbm(std::cos(angle) * 1.8f + 3, std::sin(angle) * 1.8f + 3, 3) - 0.5f) * 2;
    const float nx = d.x / (21.5f * wobble), ny = d.y / (12.5f * wobble);
    // Values of r below 1 are inside the stone.
    const float r = std::sqrt(nx * nx + ny * ny);
    const Vec2 tilt = FacetTilt(lumps, {s.x, s.y});
    const float light = BlobLight(nx * 0.9f + tilt.x * 0.7f, ny * 0.9f + tilt.y * 0.7f);
    Rgb c =
        Ramp({{0.0f, {50, 48, 50}}, {0.45f, {108, 104, 98}}, {0.8f, {166, 160, 150}}, {1.0f, {212, 206, 192}}}, light);
    const float fleck = grit.At(s.x * 1.9f, s.y * 1.9f);
    // The last 20% toward the rim darkens by up to 35%.
    c = c * (0.92f + 0.16f * fleck) * (1.0f - 0.35f * SmoothStep(0.8f, 1.0f, r));
    return Solid(c, r < 1);
  });
  return canvas;
}

Rgb SparkColour(float t) {
  // White-hot at t = 0, red at 1.
  return Ramp({{0.0f, {255, 255, 230}}, {0.35f, {255, 236, 110}}, {0.75f, {255, 150, 30}}, {1.0f, {230, 80, 20}}}, t);
}

// A star of glowing rays, radius `size`.
Ink Spark(Vec2 p, Vec2 centre, float size, int rays, float turn) {
  const Vec2 d = p - centre;
  const float r = Length(d) / size;
  // |cos(rays/2 · angle)| peaks `rays` times around the circle; raising it to the 6th power
  // narrows the rays.
  const float rayShape = std::pow(std::abs(std::cos(float(rays) * 0.5f * (std::atan2(d.y, d.x) + turn))), 6.0f);
  // The radius runs from 0.38 of size between rays to 1 at their tips.
  const float reach = 0.38f + 0.62f * rayShape;
  // Colour follows the distance along the ray toward its tip.
  return Solid(SparkColour(r / reach), r < reach);
}

Canvas DrawBomb() {
  Canvas canvas = SpriteCanvas(Sprite::Bakudan, 4);
  const Vec2 centre{23.5f, 30.5f};
  constexpr float kRadius = 17.5f;
  canvas.Paint([&](Spot s) {
    // Scaled so that |d| < 1 is the body.
    const Vec2 d = (Vec2{s.x, s.y} - centre) * (1.0f / kRadius);
    const float light = BlobLight(d.x, d.y);
    Rgb c = Ramp({{0.0f, {16, 18, 34}}, {0.5f, {34, 42, 72}}, {0.85f, {62, 76, 120}}, {1.0f, {96, 112, 160}}}, light);
    // A sharp glint upper left.
    const float glint = std::exp(-Length(d - Vec2{-0.38f, -0.42f}) / 0.09f);
    // Rim light only toward the lower right, where d.x + d.y is positive.
    const float rim = SmoothStep(0.78f, 1.0f, Length(d)) * Clamp01(d.x + d.y);
    c = Mix(c, {214, 226, 250}, glint) + Rgb{26, 36, 70} * rim;
    return Solid(c, Length(d) < 1);
  });
  canvas.Paint([&](Spot s) {  // collar the fuse comes out of
    const float u = (s.x - 23.5f) / 5.5f;
    const Rgb c = Ramp({{-1.0f, {96, 88, 70}}, {-0.4f, {196, 184, 150}}, {1.0f, {84, 76, 60}}}, u);
    // A band 11 pixels wide from y 10 to 16, lighter above 11.5.
    return Solid(c * (s.y < 11.5f ? 1.1f : 1.0f), std::abs(u) < 1 && s.y > 10 && s.y < 16);
  });
  // The fuse runs from the collar's top, curving up and right to (34.5, 5.5).
  const std::vector<Vec2> fuse = QuadraticCurve({23.5f, 10.5f}, {25, 3}, {34.5f, 5.5f}, 24);
  canvas.Paint([&](Spot s) {
    const Vec2 p{s.x, s.y};
    // Bands along diagonals alternate colour, like a twisted cord.
    const float twist = std::sin((p.x + p.y) * 1.6f);
    return Solid(twist > 0 ? Rgb{214, 184, 126} : Rgb{150, 118, 72}, PolylineDistance(p, fuse) < 1.15f);
  });
  // The spark sits at the fuse's tip and is asked only within its box.
  canvas.PaintWithin(Around({36, 5.5f}, 6), [&](Spot s) { return Spark({s.x, s.y}, {36, 5.5f}, 5.4f, 8, 0.2f); });
  return canvas;
}

// Caterpillar track along the hull's foot: grey links over small road wheels.
Rgb Track(float x, float y) {
  // Road wheels every 8 pixels on the row y = 105.5, 2.6 pixels in radius.
  const float wheel = Length(Vec2{std::fmod(x + 50, 8.0f) - 4.0f, y - 105.5f});
  if (wheel < 2.6f) return Mix({170, 170, 176}, {80, 80, 88}, wheel / 2.6f);
  // Links alternate brightness every 2 pixels; the band between y 102 and 108.5, behind the
  // wheels, is darker.
  const float link = std::fmod(x + 50, 4.0f) < 2.0f ? 1.15f : 0.85f;
  return Rgb{78, 74, 80} * (y < 102 || y > 108.5f ? link : 0.8f);
}

// Lit cylinder across `u` in [-1,1], with a bright streak left of centre.
Rgb Cylinder(float u, Rgb dark, Rgb mid, Rgb bright) {
  // The surface's facing for a cylinder seen side on; u beyond ±1 gives 0.
  const float facing = std::sqrt(std::max(0.0f, 1 - u * u));
  const float light = std::max(0.0f, -0.55f * u + 0.84f * facing);
  const Rgb c = Ramp({{0.0f, dark}, {0.6f, mid}, {1.0f, bright}}, light);
  // A Gaussian highlight at u = -0.42, mixed up to 70% toward white.
  return Mix(c, {246, 248, 255}, 0.7f * std::exp(-std::pow((u + 0.42f) / 0.12f, 2.0f)));
}

Rgb Gunmetal(float u) { return Cylinder(u, {34, 40, 56}, {92, 106, 132}, {176, 190, 212}); }
Rgb Brass(float u) { return Cylinder(u, {96, 64, 22}, {196, 150, 56}, {255, 226, 140}); }

// The column of the barrel's centre line in the 50x110 cannon picture; PaintCarriage centres on it
// too.
constexpr float kBarrelAxis = 32.5f;

// The barrel's outline from muzzle to breech, and where its brass bands sit.
struct BarrelSlice {
  float halfWidth;
  bool brass;
};

BarrelSlice BarrelAt(float y) {
  // Rows outside 2.5..92 have no barrel.
  if (y < 2.5f || y > 92) return {0, false};
  // The lip is 7.8 wide down to row 5.5, then narrows by 0.3 a row to row 10.
  if (y < 10) return {y < 5.5f ? 7.8f : 7.8f - (y - 5.5f) * 0.3f, true};  // flared muzzle lip
  // The tube widens by 0.05 a row, plus up to 1.8 more between rows 58 and 74.
  const float taper = 5.4f + (y - 10) * 0.05f + 1.8f * SmoothStep(58, 74, y);
  // Three bands, 1.4 wider than the tube, drawn in brass.
  if ((y > 26 && y < 29.5f) || (y > 52 && y < 56) || (y > 74 && y < 77)) return {taper + 1.4f, true};
  // A quarter ellipse from row 82 rounds the width to 0 at row 92.
  const float breech = y > 82 ? std::sqrt(1 - std::pow((y - 82) / 10.0f, 2.0f)) : 1.0f;  // rounded end
  return {taper * breech, false};
}

// The painters of the cannon take the 50x110 picture or, for the icon, a
// larger place on another canvas.
template <class Target>
void PaintBarrel(Target& canvas) {
  canvas.Paint([&](Spot s) {
    const BarrelSlice slice = BarrelAt(s.y);
    // u runs from -1 to 1 across the barrel; the max avoids dividing by zero where it has no
    // width.
    const float u = (s.x - kBarrelAxis) / std::max(slice.halfWidth, 0.1f);
    Rgb c = slice.brass ? Brass(u) : Gunmetal(u);
    if (s.y < 4.2f && std::abs(s.x - kBarrelAxis) < 5.5f) c = {44, 30, 26};  // the bore, seen from just above
    return Solid(c, slice.halfWidth > 0 && std::abs(u) < 1);
  });
}

// Two cheek plates hold the barrel by its trunnion; below them a hull runs
// out to both bottom corners on a track.
template <class Target>
void PaintCarriage(Target& canvas) {
  canvas.Paint([&](Spot s) {
    const float side = std::abs(s.x - kBarrelAxis);
    // Plates lie between 8.5 and 15 pixels from the axis. Their top slopes from row 69.2 at the
    // inner side up to row 64 at the outer side.
    const bool plate = side > 8.5f && side < 15.0f && s.y > 64 + (15 - side) * 0.8f;
    const Rgb c = Mix({196, 74, 52}, {120, 40, 32}, Clamp01((s.y - 64) / 28));
    const float pin = Length(Vec2{side - 11.8f, s.y - 76});
    // The trunnion pin, 11.8 from the axis at row 76, in brass shading.
    if (plate && pin < 2.6f) return Solid(Mix({255, 226, 140}, {150, 104, 36}, pin / 2.6f), true);
    // Outer edges and the top of the plates are lit 25% brighter.
    return Solid(side > 14 || s.y < 70 ? c * 1.25f : c, plate);
  });
  canvas.Paint([&](Spot s) {
    // t runs from 0 at row 88 to 1 at row 110.
    const float t = (s.y - 88.0f) / 22.0f;
    // The left edge slopes from x 11 out to 0 at the bottom and the right from 47.5 to 50, so the
    // hull reaches both bottom corners.
    const float left = 11.0f * (1 - t), right = 50.0f - 2.5f * (1 - t);
    Rgb c = Mix({176, 66, 48}, {116, 40, 32}, t);
    if (s.y < 90) c = {236, 144, 104};
    if (s.y > 96.5f && s.y < 98.5f) c = {240, 192, 64};
    const bool rivet = s.y > 92 && s.y < 94.5f && std::fmod(s.x + 2.0f, 6.5f) < 2.2f;
    if (rivet) c = {240, 164, 130};
    // Below row 100.5 the track replaces the hull's paint.
    if (s.y > 100.5f) c = Track(s.x, s.y);
    // t >= 0 keeps the hull below row 88.
    return Solid(c, t >= 0 && s.x > left && s.x < right);
  });
}

Canvas DrawCannon() {
  Canvas canvas = SpriteCanvas(Sprite::Hodai, 4);
  // The carriage is painted second, over the barrel's lower end.
  PaintBarrel(canvas);
  PaintCarriage(canvas);
  return canvas;
}

// A glowing ball in a 10x10 square.
Ink BulletInk(Spot s) {
  // A ball of radius 4.7 centred in the 10x10 square.
  const float r = Length(Vec2{s.x - 5, s.y - 5}) / 4.7f;
  // A glint, falling off over one pixel, up and left of centre.
  const float glint = std::exp(-Length(Vec2{s.x - 3.9f, s.y - 3.8f}) / 1.0f);
  return Solid(Mix(SparkColour(r * 0.95f), {255, 255, 255}, glint), r < 1);
}

Canvas DrawBullet() {
  Canvas canvas = SpriteCanvas(Sprite::Tama, 4);
  canvas.Paint(BulletInk);
  return canvas;
}

// Fire shape: ragged radius flaring upward; returns 0 at the rim, 1 at the heart.
float FlameHeat(const ValueNoise& noise, Vec2 p, Vec2 centre, float radius, float spikes) {
  // Returns a negative value outside the flame.
  const Vec2 d = p - centre;
  const float angle = std::atan2(d.y, d.x);
  // Noise around a circle of cos and sin, so the rim joins up; `spikes` sets how many lobes
  // appear.
  const float ragged = noise.Fbm(std::cos(angle) * spikes + 5, std::sin(angle) * spikes + 5, 3);
  // The flame reaches up to 35% further where d points upward. The 0.01 keeps the length nonzero
  // at the centre.
  const float upward = 1.0f + 0.35f * Clamp01(-d.y / Length(d + Vec2{0, 0.01f}));
  const float reach = radius * upward * (0.6f + 0.75f * ragged);
  return 1.0f - Length(d) / reach;
}

Rgb FireColour(float heat) {
  return Ramp({{0.0f, {190, 40, 18}},
               {0.25f, {236, 96, 24}},
               {0.55f, {255, 178, 40}},
               {0.8f, {255, 234, 120}},
               {1.0f, {255, 252, 220}}},
              heat);
}

void PaintShard(Canvas& canvas, const std::vector<Vec2>& shape, float tone) {
  // `shape` lists the polygon's vertices in order; the edge from the last back to the first is
  // included.
  canvas.Paint([&](Spot s) {
    const Vec2 p{s.x, s.y};
    if (!InPolygon(shape, p)) return Ink{};
    float edge = 1e9f;
    for (size_t i = 0; i < shape.size(); ++i)
      edge = std::min(edge, SegmentDistance(p, shape[i], shape[(i + 1) % shape.size()]));
    const float streak = 0.5f + 0.5f * std::sin((p.x * 0.8f + p.y * 1.3f) * 0.9f);
    // tone sets the base grey. The diagonal streak lightens it, and it darkens lower down from the
    // first vertex.
    Rgb c = Mix(Rgb{70, 78, 94}, Rgb{168, 178, 196}, Clamp01(tone + 0.25f * streak - 0.1f * (p.y - shape[0].y) / 10));
    // Within 1.3 pixels of an edge the shard glows orange.
    c = Mix(c, {255, 150, 50}, Clamp01(1.3f - edge) * 0.85f);  // torn edges glowing hot
    return Solid(c, true);
  });
}

Canvas DrawCannonDebris() {
  Canvas canvas = SpriteCanvas(Sprite::Bakuhatu, 4);
  const ValueNoise noise(711);
  canvas.Paint([&](Spot s) {
    const float heat = FlameHeat(noise, {s.x, s.y}, {25, 23}, 16.0f, 2.2f);
    // Scaling heat by 1.3 pushes the middle toward white-hot.
    return Solid(FireColour(heat * 1.3f), heat > 0);
  });
  // The shards are painted over the fire.
  PaintShard(canvas,
             {{11, 21}, {22, 13}, {25, 17}, {33, 12}, {40, 19}, {35, 24}, {38, 31}, {27, 29}, {21, 35}, {17, 28}},
             0.55f);
  PaintShard(canvas, {{3, 8}, {9, 5}, {10, 11}, {6, 13}}, 0.7f);
  PaintShard(canvas, {{41, 5}, {47, 9}, {43, 12}, {40, 9}}, 0.4f);
  PaintShard(canvas, {{42, 33}, {48, 36}, {44, 40}, {40, 37}}, 0.6f);
  const std::vector<Vec2> stub = QuadraticCurve({15, 26}, {24, 19}, {33, 22}, 16);
  // The stub is painted last, over the largest shard.
  canvas.Paint([&](Spot s) {  // barrel stub bent across the plate
    const float d = PolylineDistance({s.x, s.y}, stub);
    // u runs across the stub's 4-pixel half-width, offset so its highlight sits near the top.
    return Solid(Gunmetal((s.y - 22.0f) / 4.0f + 0.2f), d < 2.6f);
  });
  return canvas;
}

Canvas DrawBlast() {
  Canvas canvas = SpriteCanvas(Sprite::Bakuhatu2, 4);
  const ValueNoise noise(733), smoke(734);
  canvas.Paint([&](Spot s) {
    const float heat = FlameHeat(noise, {s.x, s.y}, {25, 25.0f}, 16.8f, 3.4f);
    const float soot =
        SmoothStep(0.62f, 0.8f, smoke.Fbm(s.x * 0.18f, s.y * 0.18f, 3)) * (1 - SmoothStep(0.2f, 0.5f, heat));
    return Solid(Mix(FireColour(heat * 1.25f), {120, 36, 22}, 0.7f * soot), heat > 0);
  });
  // Seeded, so the seven sparks land in the same places on every build.
  Xorshift rng(735);
  for (int i = 0; i < 7; ++i) {
    const float angle = rng.Range(0, 2 * kPi), dist = rng.Range(18.5f, 22.0f);
    // A ring 18.5 to 22 pixels from the centre, squashed vertically to 82%.
    const Vec2 at{25 + std::cos(angle) * dist, 24 + std::sin(angle) * dist * 0.82f};
    const float size = rng.Range(2.2f, 3.2f);
    canvas.PaintWithin(Around(at, size), [&](Spot s) { return Spark({s.x, s.y}, at, size, 4, angle); });
  }
  return canvas;
}

// ---------------------------------------------------------------- captions

std::optional<Canvas> DrawLettering(Sprite sprite, const std::string& font, const std::vector<GlyphAt>& glyphs,
                                    const BrushStyle& style) {
  // Two samples per pixel. The glyph mask is built at that sample resolution.
  Canvas canvas = SpriteCanvas(sprite, 2);
  const std::optional<Grid> mask = SetGlyphs(canvas, font, glyphs, style.seed);
  // No picture when the font cannot open or a glyph renders empty.
  if (!mask) return std::nullopt;
  PaintBrushLettering(canvas, *mask, style);
  return canvas;
}

// Titles: sumi ink with a gold rim and a dark cast shadow.
BrushStyle TitleStyle(uint32_t seed) {
  return {.thicken = 1.0f,
          .rough = 0.9f,
          .outline = 3.0f,
          .inkTop = {44, 32, 58},
          .inkBottom = {22, 16, 30},
          .inkDry = {124, 108, 142},
          .rimTop = {255, 232, 120},
          .rimBottom = {238, 132, 26},
          .shadow = {70, 32, 20},
          .shadowOffset = {2.5f, 3.0f},
          .seed = seed};
}

// A glyph box of the given size whose sheared, rimmed and shadowed ink stays
// inside the picture when centred at `centre`.
Placement FittedBox(Vec2 centre, float width, float height) {
  Placement place{centre, width, height};
  // The shear raises one side of the glyph and lowers the other by rise*width/2, so the height
  // shrinks by rise*width. An 82-wide box at rise 0.06 loses 4.92.
  place.height -= place.rise * width;
  return place;
}

std::optional<Canvas> DrawTitle(const FontFiles& fonts, const char* kanji, Sprite sprite, uint32_t seed) {
  const BrushStyle style = TitleStyle(seed);
  const float width = media::Info(sprite).width, height = media::Info(sprite).height;
  // Margins for the rim and 1.2 pixels on every side, plus the shadow offset on the right and
  // bottom.
  const float left = style.outline + 1.2f, right = style.outline + style.shadowOffset.x + 1.2f;
  const float top = style.outline + 1.2f, bottom = style.outline + style.shadowOffset.y + 1.2f;
  const Vec2 centre{(left + width - right) / 2, (top + height - bottom) / 2};
  // The box shrinks by twice thicken, since strokes swell outward by up to that much.
  const float grow = 2 * style.thicken;
  return DrawLettering(sprite, fonts.mincho,
                       {{kanji, FittedBox(centre, width - left - right - grow, height - top - bottom - grow)}}, style);
}

std::optional<Canvas> DrawGameOver(const FontFiles& fonts) {
  const BrushStyle style{.thicken = 1.0f,
                         .rough = 0.7f,
                         .outline = 2.4f,
                         .inkTop = {200, 30, 24},
                         .inkBottom = {130, 14, 16},
                         .inkDry = {230, 100, 74},
                         .rimTop = {255, 240, 214},
                         .rimBottom = {250, 200, 160},
                         .shadow = {60, 16, 14},
                         .shadowOffset = {2.0f, 2.0f},
                         .seed = 4201};
  std::vector<GlyphAt> glyphs;
  const char* kanji[] = {"目", "的", "未", "達"};
  // Four glyphs in a row, 74 pixels apart, starting at x 38 on row 39.
  for (int i = 0; i < 4; ++i) glyphs.push_back({kanji[i], FittedBox({38.0f + 74.0f * float(i), 39.0f}, 64, 66)});
  return DrawLettering(Sprite::GameOver, fonts.mincho, glyphs, style);
}

// Outer glyphs lower, inner ones higher, each turned to follow the arc.
std::optional<Canvas> DrawGameClear(const FontFiles& fonts) {
  const BrushStyle style{.thicken = 1.2f,
                         .rough = 0.7f,
                         .outline = 2.8f,
                         .inkTop = {40, 70, 184},
                         .inkBottom = {16, 30, 112},
                         .inkDry = {100, 136, 224},
                         .rimTop = {255, 255, 255},
                         .rimBottom = {210, 232, 255},
                         .shadow = {20, 28, 70},
                         .shadowOffset = {2.0f, 2.5f},
                         .seed = 4301};
  std::vector<GlyphAt> glyphs;
  const char* kanji[] = {"目", "的", "達", "成"};
  const Vec2 arcCentre{185, 313};
  constexpr float kRadius = 260, kSpread = 0.33f;
  for (int i = 0; i < 4; ++i) {
    // Angles run -0.495, -0.165, 0.165 and 0.495.
    const float angle = (float(i) - 1.5f) * kSpread;
    // The arc's centre lies far below. The first glyph lands at about (61.5, 84.2) and the second
    // at about (142.3, 56.5), so the outer glyphs sit lower.
    const Vec2 at = arcCentre + Vec2{std::sin(angle), -std::cos(angle)} * kRadius;
    Placement place = FittedBox(at, 78, 82);
    place.angle = angle;
    glyphs.push_back({kanji[i], place});
  }
  return DrawLettering(Sprite::GameClear, fonts.mincho, glyphs, style);
}

// Four glyphs stepping down from the top left, with twinkles in the free corners.
std::optional<Canvas> DrawNewRecord(const FontFiles& fonts) {
  const BrushStyle style{.thicken = 0.9f,
                         .rough = 0.7f,
                         .outline = 3.0f,
                         .inkTop = {236, 44, 36},
                         .inkBottom = {168, 16, 30},
                         .inkDry = {255, 124, 92},
                         .rimTop = {255, 238, 124},
                         .rimBottom = {242, 162, 30},
                         .shadow = {96, 24, 16},
                         .shadowOffset = {2.5f, 2.5f},
                         .seed = 4401};
  std::vector<GlyphAt> glyphs;
  const char* kanji[] = {"祝", "新", "記", "録"};
  for (int i = 0; i < 4; ++i)
    glyphs.push_back({kanji[i], FittedBox({49.0f + 93.5f * float(i), 50.0f + 30.3f * float(i)}, 82, 88)});
  std::optional<Canvas> canvas = DrawLettering(Sprite::NewRecord, fonts.mincho, glyphs, style);
  if (!canvas) return std::nullopt;
  // Seeded, so twinkle sizes and turns are the same on every build.
  Xorshift rng(4402);
  const Vec2 spots[] = {{290, 20}, {350, 44}, {238, 12}, {330, 10}, {24, 156}, {70, 180}, {116, 164}, {40, 120}};
  for (const Vec2& at : spots) {
    const float size = rng.Range(4.5f, 8.0f), turn = rng.Range(0, 1);
    // Painted after the lettering, so the twinkles lie over it.
    canvas->PaintWithin(Around(at, size), [&](Spot s) { return Spark({s.x, s.y}, at, size, 4, turn); });
  }
  return canvas;
}

// ---------------------------------------------------------------- logo plate

void PaintText(Canvas& canvas, const Grid& text, Vec2 topLeft, Rgb colour) {
  const int ss = canvas.Samples();
  // The text grid is laid one cell per sample, so the top-left is converted to samples.
  const int ox = int(topLeft.x * ss), oy = int(topLeft.y * ss);
  canvas.Paint([&](Spot s) {
    const int sx = s.index % canvas.SampleWidth() - ox, sy = s.index / canvas.SampleWidth() - oy;
    // Coverage is used directly as alpha; outside the grid At gives 0 and nothing is painted.
    return Ink{colour, text.At(sx, sy)};
  });
}

void PaintTarget(Canvas& canvas, Vec2 centre) {
  canvas.Paint([&](Spot s) {
    const Vec2 d = Vec2{s.x, s.y} - centre;
    const float r = Length(d);
    const bool cross = (std::abs(d.x) < 0.7f || std::abs(d.y) < 0.7f) && r < 15;
    // Rings alternate red and cream every 3.2 pixels.
    const Rgb ring = (int(r / 3.2f) % 2 == 0) ? Rgb{228, 44, 36} : Rgb{250, 244, 228};
    return Solid(cross ? Rgb{40, 30, 24} : ring, r < 12.8f || cross);
  });
}

std::optional<Canvas> DrawLogo(const FontFiles& fonts) {
  Canvas canvas = SpriteCanvas(Sprite::Rogo, 2);
  const float width = float(canvas.Width()), height = float(canvas.Height());
  canvas.Paint([&](Spot s) {
    // The frame is banded by distance to the nearest edge: dark up to 1.5, gold to 3, brown to 4.
    const float edge = std::min({s.x, width - s.x, s.y, height - s.y});
    Rgb c = Mix({36, 70, 150}, {18, 34, 90}, s.y / height);
    if (edge < 1.5f)
      c = {120, 70, 20};
    else if (edge < 3.0f)
      c = {250, 206, 90};
    else if (edge < 4.0f)
      c = {150, 96, 26};
    return Ink{c, 1};
  });
  PaintTarget(canvas, {22, 21.5f});
  // Sizes are multiplied by the sample count, because text grids are laid one cell per sample.
  FontPtr title = OpenFont(fonts.mincho, 23 * canvas.Samples()), latin = OpenFont(fonts.gothic, 10 * canvas.Samples());
  if (!title || !latin) return std::nullopt;
  const Grid kanji = RenderText(title.get(), "四字熟語砲"), name = RenderText(latin.get(), "Y O J I   S H O T");
  if (kanji.w == 0 || name.w == 0) return std::nullopt;
  const float ss = float(canvas.Samples());
  // Each text is centred in the 154 pixels to the right of x 41, beside the target; its width in
  // samples is divided back into pixels.
  const float kanjiLeft = 41 + (154 - float(kanji.w) / ss) / 2, nameLeft = 41 + (154 - float(name.w) / ss) / 2;
  // Each copy is painted twice, half a pixel apart, to thicken the strokes. A dark copy one pixel
  // right and down goes first as a shadow.
  for (const float bold : {0.0f, 0.5f}) PaintText(canvas, kanji, {kanjiLeft + 1 + bold, 7}, {14, 20, 50});
  for (const float bold : {0.0f, 0.5f}) PaintText(canvas, kanji, {kanjiLeft + bold, 6}, {255, 246, 220});
  PaintText(canvas, name, {nameLeft, 31}, {250, 206, 90});
  return canvas;
}

// ---------------------------------------------------------------- the icon

// A sprite's painter drawn `scale` times larger, its top-left corner at
// `origin` of another canvas.
struct Placed {
  Canvas& target;
  Vec2 origin;
  // How many target pixels one sprite pixel spans.
  float scale;
  Vec2 size;  // the sprite's

  template <class Shader>
  void Paint(Shader&& shade) {
    // Only the scaled sprite's box is asked, so shapes a painter would draw past its own picture
    // are cut at the same edges.
    const Box box{origin.x, origin.y, origin.x + size.x * scale, origin.y + size.y * scale};
    target.PaintWithin(box, [&](Spot s) {
      // Each target spot is mapped back into sprite pixels before the painter sees it.
      return shade(Spot{(s.x - origin.x) / scale, (s.y - origin.y) / scale, s.index});
    });
  }
};

// The picture's colour at (x, y), blended between pixel centres.
Rgb SampleBilinear(const Picture& pic, float x, float y) {
  // Clamping at the edges repeats the border pixels for reads beyond the picture.
  x = std::clamp(x - 0.5f, 0.0f, float(pic.w - 1));
  y = std::clamp(y - 0.5f, 0.0f, float(pic.h - 1));
  const int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, pic.w - 1), y1 = std::min(y0 + 1, pic.h - 1);
  auto at = [&](int px, int py) {
    const uint8_t* c = &pic.rgb[(size_t(py) * pic.w + px) * 3];
    return Rgb{float(c[0]), float(c[1]), float(c[2])};
  };
  const float tx = x - float(x0), ty = y - float(y0);
  return Mix(Mix(at(x0, y0), at(x1, y0), tx), Mix(at(x0, y1), at(x1, y1), tx), ty);
}

// The icon is drawn once this large and then scaled down to each size.
constexpr int kIconMaster = 512;
// The tile sits 16 pixels in from each side, with corners of radius 96.
constexpr float kIconInset = 16, kIconCorner = 96;

// Signed distance to the icon's rounded square: negative inside.
float TileDistance(Vec2 p) {
  // The straight half-length is 256 - 16 - 96 = 144.
  const float middle = kIconMaster / 2.0f, straight = middle - kIconInset - kIconCorner;
  const Vec2 q{std::abs(p.x - middle) - straight, std::abs(p.y - middle) - straight};
  // Rounded-box distance: -240 at the centre, and 0 at (16, 256) on the left edge, where q is (96,
  // -144).
  return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - kIconCorner;
}

// A corner of the desert under the sun in a rounded square, the title's
// 砲 in brush ink, and the cannon firing at it.
std::optional<Canvas> DrawIconMaster(const FontFiles& fonts) {
  Canvas canvas(kIconMaster, kIconMaster, 2);
  // The desert is drawn and flattened unkeyed, so every pixel is there to sample.
  const Picture desert = Flatten(DrawHaikei(), false);
  constexpr float kCropLeft = 232, kCropSize = 408;
  // The 480-pixel tile maps onto 408 desert pixels starting at column 232, a factor of 0.85.
  const float crop = kCropSize / (kIconMaster - 2 * kIconInset);
  canvas.Paint([&](Spot s) {
    const Rgb sky = SampleBilinear(desert, kCropLeft + (s.x - kIconInset) * crop, (s.y - kIconInset) * crop);
    return Solid(sky, TileDistance({s.x, s.y}) < 0);
  });
  // The title's lettering, its brush widths grown with the glyph.
  BrushStyle style = TitleStyle(5105);
  // The glyph is about 2.4 times the size of a title glyph.
  constexpr float kGrow = 2.4f;
  style.thicken *= kGrow;
  style.rough *= kGrow;
  style.outline *= kGrow;
  style.shadowOffset = style.shadowOffset * kGrow;
  const std::optional<Grid> glyph =
      SetGlyphs(canvas, fonts.mincho, {{"砲", FittedBox({250, 168}, 262, 262)}}, style.seed);
  if (!glyph) return std::nullopt;
  PaintBrushLettering(canvas, *glyph, style);
  constexpr float kCannonScale = 1.75f, kCannonAxis = 32.5f;
  // Places the cannon's axis at x 256 and its bottom at row 488: origin (199.125, 295.5).
  Placed cannon{canvas, {256 - kCannonAxis * kCannonScale, 488 - 110 * kCannonScale}, kCannonScale, {50, 110}};
  PaintBarrel(cannon);
  PaintCarriage(cannon);
  // A bullet 32 pixels across, centred at (256, 276).
  Placed bullet{canvas, {256 - 5 * 3.2f, 276 - 5 * 3.2f}, 3.2f, {10, 10}};
  bullet.Paint(BulletInk);
  // A dark rim keeps the square apart from a light desktop.
  canvas.Paint([&](Spot s) {
    const float d = TileDistance({s.x, s.y});
    // A band 5 pixels wide inside the tile's edge, at 70% cover.
    return Ink{{70, 44, 24}, d < 0 && d > -5 ? 0.7f : 0.0f};
  });
  return canvas;
}

// Colour times coverage, so pixels of different coverage average right.
struct Premultiplied {
  // Colour channels are already multiplied by a.
  float r = 0, g = 0, b = 0, a = 0;
};

// How much of the pixel (x, y) the rounded square covers, from 4x4 spots.
float TileCover(int x, int y) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) inside += TileDistance({float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4}) < 0;
  return float(inside) / 16.0f;
}

// The master's pixels, cut to the rounded square.
std::vector<Premultiplied> IconPixels(const Canvas& canvas) {
  std::vector<Premultiplied> pixels(size_t(kIconMaster) * kIconMaster);
  for (int y = 0; y < kIconMaster; ++y) {
    for (int x = 0; x < kIconMaster; ++x) {
      const Ink px = canvas.Resolve(x, y);
      // Pixels are cut by both the canvas's own coverage and the tile's.
      const float a = px.alpha * TileCover(x, y);
      pixels[size_t(y) * kIconMaster + x] = {px.colour.r * a, px.colour.g * a, px.colour.b * a, a};
    }
  }
  return pixels;
}

// The share of source pixel `i` that falls into [from, to), in source pixels.
float Overlap(int i, float from, float to) { return std::max(0.0f, std::min(to, float(i + 1)) - std::max(from, float(i))); }

// Each pixel of the smaller icon is the average of the master's pixels it covers.
std::vector<Premultiplied> ScaleDown(const std::vector<Premultiplied>& master, int size) {
  // Master pixels per output pixel: 10.67 for a 48-pixel icon.
  const float step = float(kIconMaster) / float(size);
  std::vector<Premultiplied> out(size_t(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float left = x * step, top = y * step;
      Premultiplied sum;
      // The rows and columns an output pixel touches, with partial ones at its edges weighted by
      // their overlap.
      for (int sy = int(top); sy < std::min(kIconMaster, int(std::ceil(top + step))); ++sy) {
        const float wy = Overlap(sy, top, top + step);
        for (int sx = int(left); sx < std::min(kIconMaster, int(std::ceil(left + step))); ++sx) {
          const float w = wy * Overlap(sx, left, left + step);
          const Premultiplied& p = master[size_t(sy) * kIconMaster + sx];
          sum = {sum.r + p.r * w, sum.g + p.g * w, sum.b + p.b * w, sum.a + p.a * w};
        }
      }
      const float area = step * step;
      // Dividing by the full area means a fully covered output pixel has alpha 1.
      out[size_t(y) * size + x] = {sum.r / area, sum.g / area, sum.b / area, sum.a / area};
    }
  }
  return out;
}

bool SaveRgbaPng(const std::vector<Premultiplied>& pixels, int size, const std::string& path) {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!surface) return false;
  for (int y = 0; y < size; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch;
    for (int x = 0; x < size; ++x) {
      const Premultiplied& p = pixels[size_t(y) * size + x];
      // Undoes the premultiplication; pixels of zero alpha come out black.
      const float unmix = p.a > 0 ? 1.0f / p.a : 0.0f;
      row[4 * x] = ToByte(p.r * unmix);
      row[4 * x + 1] = ToByte(p.g * unmix);
      row[4 * x + 2] = ToByte(p.b * unmix);
      row[4 * x + 3] = ToByte(p.a * 255.0f);
    }
  }
  return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

// ---------------------------------------------------------------- the list

// Every sprite's picture: its file, size and key are the game's (media::kSprites).
struct PictureJob {
  Sprite sprite;
  // Returns no picture when a font or glyph cannot be drawn.
  std::function<std::optional<Canvas>(const FontFiles&)> draw;
};

std::vector<PictureJob> AllPictures() {
  // Wraps a painter that needs no fonts.
  auto plain = [](Canvas (*draw)()) { return [draw](const FontFiles&) { return std::optional<Canvas>(draw()); }; };
  // Binds the glyph, sprite and seed of each title picture.
  auto title = [](const char* kanji, Sprite sprite, uint32_t seed) {
    return [=](const FontFiles& fonts) { return DrawTitle(fonts, kanji, sprite, seed); };
  };
  // WritePictures writes the pictures in this order and stops at the first failure.
  return {
      {Sprite::Haikei, plain(DrawHaikei)},
      {Sprite::Block, plain(DrawWoodBlock)},
      {Sprite::GoldBlock, plain(DrawGoldBlock)},
      {Sprite::Stone, plain(DrawStone)},
      {Sprite::Bakudan, plain(DrawBomb)},
      {Sprite::Hodai, plain(DrawCannon)},
      {Sprite::Tama, plain(DrawBullet)},
      {Sprite::Bakuhatu, plain(DrawCannonDebris)},
      {Sprite::Bakuhatu2, plain(DrawBlast)},
      {Sprite::GameOver, DrawGameOver},
      {Sprite::GameClear, DrawGameClear},
      {Sprite::Title0, title("四", Sprite::Title0, 5101)},
      {Sprite::Title1, title("字", Sprite::Title1, 5102)},
      {Sprite::Title2, title("熟", Sprite::Title2, 5103)},
      {Sprite::Title3, title("語", Sprite::Title3, 5104)},
      {Sprite::Title4, title("砲", Sprite::Title4, 5105)},
      {Sprite::Rogo, DrawLogo},
      {Sprite::NewRecord, DrawNewRecord},
  };
}

bool WriteOne(const PictureJob& job, const FontFiles& fonts, const std::string& dir) {
  const media::SpriteInfo& info = media::Info(job.sprite);
  // Only the lettering and logo painters can fail, and they fail on fonts, so the message carries
  // the font renderer's error.
  const std::optional<Canvas> canvas = job.draw(fonts);
  if (!canvas) {
    std::fprintf(stderr, "yojishot-assets: cannot draw %s: %s\n", info.file, TTF_GetError());
    return false;
  }
  // The sprite's own key flag decides whether the picture is cut to its figure.
  const Picture pic = Flatten(*canvas, info.keyed);
  std::string why;
  if (!KeyRuleHolds(pic, info.keyed, why)) {
    std::fprintf(stderr, "yojishot-assets: %s is wrong: %s\n", info.file, why.c_str());
    return false;
  }
  const std::string path = dir + "/" + info.file;
  if (!SavePng(pic, path)) {
    std::fprintf(stderr, "yojishot-assets: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  return true;
}

std::optional<FontFiles> FindFonts() {
  const std::string mincho = media::FindFontFile("IPAMincho"), gothic = media::FindFontFile("IPAGothic");
  // An empty path means the font was not found; the message names the first one missing.
  if (mincho.empty() || gothic.empty()) {
    std::fprintf(stderr, "yojishot-assets: font %s not found (install fonts-ipafont-mincho and fonts-ipafont-gothic)\n",
                 mincho.empty() ? "IPAMincho" : "IPAGothic");
    return std::nullopt;
  }
  return FontFiles{mincho, gothic};
}

}  // namespace

namespace {

// Runs `draw` with the fonts found and the font renderer and PNG writer
// started; false when any of them is missing or `draw` fails.
bool WithFonts(const std::function<bool(const FontFiles&)>& draw) {
  // Fonts are looked up before the font renderer starts, so a missing font never needs a TTF_Quit.
  const std::optional<FontFiles> fonts = FindFonts();
  if (!fonts) return false;
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "yojishot-assets: cannot start the font renderer: %s\n", TTF_GetError());
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  const bool ok = draw(*fonts);
  // Both libraries are shut down after drawing, whether it succeeded or not.
  IMG_Quit();
  TTF_Quit();
  return ok;
}

bool WriteIconSizes(const FontFiles& fonts, const std::string& dir) {
  const std::optional<Canvas> master = DrawIconMaster(fonts);
  if (!master) {
    std::fprintf(stderr, "yojishot-assets: cannot draw the icon: %s\n", TTF_GetError());
    return false;
  }
  // The master is resolved and cut to the tile once, then reused for every size.
  const std::vector<Premultiplied> pixels = IconPixels(*master);
  for (const int size : kIconSizes) {
    // One file per size in kIconSizes, named by its size; writing stops at the first failure.
    const std::string path = dir + "/yojishot-" + std::to_string(size) + ".png";
    if (!SaveRgbaPng(ScaleDown(pixels, size), size, path)) {
      std::fprintf(stderr, "yojishot-assets: cannot write %s: %s\n", path.c_str(), SDL_GetError());
      return false;
    }
  }
  return true;
}

}  // namespace

bool WritePictures(const std::string& dir) {
  return WithFonts([&](const FontFiles& fonts) {
    bool ok = true;
    // Because of &&, once a job fails the remaining ones are skipped.
    for (const PictureJob& job : AllPictures()) ok = ok && WriteOne(job, fonts, dir);
    return ok;
  });
}

bool WriteIcons(const std::string& dir) {
  // Icons need the fonts and libraries just as the pictures do.
  return WithFonts([&](const FontFiles& fonts) { return WriteIconSizes(fonts, dir); });
}

}  // namespace assets

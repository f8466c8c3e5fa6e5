/*
 * Copies a rendered text's ARGB pixels once and notes, row by row, the spans with nonzero alpha.
 * BlendOnto then cuts those spans to the target's clip rectangle and blends only them. Where SSE2
 * is compiled in, four pixels go at a time and the rest go through BlendPixel, giving the same
 * bytes.
 */
#include "media/text_blend.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace media {

TextRendering::TextRendering(const SDL_Surface* argb) : w_(argb->w), h_(argb->h) {
  pixels_.resize(static_cast<size_t>(w_) * h_);
  rowRuns_.reserve(h_ + 1);
  for (int y = 0; y < h_; ++y) {
    // Rows may be padded, so each is read at the surface's pitch and stored packed.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    std::copy(row, row + w_, pixels_.begin() + static_cast<ptrdiff_t>(y) * w_);
    // Row y's runs are runs_[rowRuns_[y]] up to, but not including, runs_[rowRuns_[y + 1]].
    rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
    for (int x = 0; x < w_;) {
      if ((row[x] >> 24) == 0) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < w_ && (row[x] >> 24) != 0) ++x;
      runs_.push_back({static_cast<uint16_t>(from), static_cast<uint16_t>(x)});
    }
  }
  // The closing index gives the last row an end, so rowRuns_[row + 1] is valid for every row.
  rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
}

namespace {

#ifdef __SSE2__
// Two pixels of a register, one byte a 16-bit lane, blended the way
// BlendPixel does each byte: (s * a >> 8) + (d * (255 - a) >> 8), with 255
// for a in the top byte's lane.
__m128i BlendLanes(__m128i source, __m128i under) {
  // Lanes hold blue, green, red and alpha for each pixel, so copying lane 3 across the low half
  // and lane 7 across the high half spreads each pixel's alpha over its lanes.
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
  const __m128i topLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  // Or-ing 255 into the top lanes weights them 255, and xor with 255 gives 255 - alpha. Products
  // stay within 16 bits: 255 * 255 = 65025.
  const __m128i sourceWeight = _mm_or_si128(alpha, topLane);
  const __m128i underWeight = _mm_xor_si128(alpha, _mm_set1_epi16(255));
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(source, sourceWeight), 8),
                       _mm_srli_epi16(_mm_mullo_epi16(under, underWeight), 8));
}

// Four pixels at once; the same result as BlendPixel on each.
void BlendFour(const uint32_t* from, uint32_t* to) {
  const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
  const __m128i zero = _mm_setzero_si128();
  const __m128i blended =
      _mm_packus_epi16(BlendLanes(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(under, zero)),
                       BlendLanes(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(under, zero)));
  // No alpha keeps what is under, full alpha takes the source as it is.
  const __m128i alphaBits = _mm_and_si128(source, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  // Per pixel, all ones where alpha is 0 or 255, mirroring BlendPixel's early returns. With alpha
  // 128, red 200 over red 100 keeps the blend: 100 + 49 = 149.
  const __m128i clear = _mm_cmpeq_epi32(alphaBits, zero);
  const __m128i solid = _mm_cmpeq_epi32(alphaBits, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  __m128i out = _mm_or_si128(_mm_and_si128(solid, source), _mm_andnot_si128(solid, blended));
  out = _mm_or_si128(_mm_and_si128(clear, under), _mm_andnot_si128(clear, out));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), out);
}
#endif

void BlendRun(const uint32_t* from, uint32_t* to, int count) {
  int i = 0;
#ifdef __SSE2__
  for (; i + 4 <= count; i += 4) BlendFour(from + i, to + i);
#endif
  for (; i < count; ++i) to[i] = BlendPixel(from[i], to[i]);
}

}  // namespace

void TextRendering::BlendOnto(SDL_Surface* target, int x, int y) const {
  const SDL_Rect& clip = target->clip_rect;
  // For example, x = 630, width 20 and a clip from 0 to 640 give columns 0 to 9; with no overlap
  // the ranges are empty.
  const int firstRow = std::max(0, clip.y - y), endRow = std::min(h_, clip.y + clip.h - y);
  const int firstColumn = std::max(0, clip.x - x), endColumn = std::min(w_, clip.x + clip.w - x);
  for (int row = firstRow; row < endRow; ++row) {
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + (y + row) * target->pitch) + x;
    const uint32_t* from = pixels_.data() + static_cast<ptrdiff_t>(row) * w_;
    for (uint32_t r = rowRuns_[row]; r < rowRuns_[row + 1]; ++r) {
      const int begin = std::max<int>(runs_[r].from, firstColumn), end = std::min<int>(runs_[r].to, endColumn);
      if (begin < end) BlendRun(from + begin, to + begin, end - begin);
    }
  }
}

}  // namespace media

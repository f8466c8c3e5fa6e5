// The colours of the game's texts, and the usual step before a group of
// texts: a size handed to the back buffer and a colour.
#pragma once

#include "media/draw.h"

namespace frame {

inline constexpr media::Color kWhite{255, 255, 255};
inline constexpr media::Color kBlack{0, 0, 0};
inline constexpr media::Color kYellow{255, 255, 0};
inline constexpr media::Color kRed{255, 0, 0};
inline constexpr media::Color kBlue{0, 0, 255};
inline constexpr media::Color kGreen{0, 255, 0};
inline constexpr media::Color kNavy{0, 0, 128};
inline constexpr media::Color kDarkGreen{0, 64, 0};
inline constexpr media::Color kDarkRed{64, 0, 0};
inline constexpr media::Color kCaptionBrown{192, 64, 0};

// The window's font in `points`, handed over, and the text colour.
inline void Style(media::Platform& p, int16_t points, media::Color color) {
  media::SetFontSize(p, points);
  media::SetForeColor(p, color);
}

}  // namespace frame

/*
 * Fits the fixed 640x480 game picture into a window. WindowScale picks a whole-number window size,
 * Letterbox centres the scaled picture, and the Game and Window functions convert positions
 * through the Area that Letterbox returns.
 */
#include "media/window_fit.h"

#include <algorithm>
#include <cmath>

namespace media {

int WindowScale(int usableWidth, int usableHeight, int wanted) {
  // For 1920x1080: min(3, 2) gives 2, and a wanted 3 is also cut to 2.
  const int fits = std::max(1, std::min(usableWidth / kScreenWidth, usableHeight / kScreenHeight));
  return wanted > 0 ? std::min(wanted, fits) : fits;
}

Area Letterbox(int width, int height) {
  const double scale = std::min(width / double(kScreenWidth), height / double(kScreenHeight));
  // For 1920x1080: scale 2.25 gives 1440x1080 at x 240, y 0.
  const int w = static_cast<int>(kScreenWidth * scale), h = static_cast<int>(kScreenHeight * scale);
  return {(width - w) / 2, (height - h) / 2, w, h};
}

double GameX(double windowX, const Area& picture) {
  // A zero-sized picture maps to 0 rather than dividing by zero.
  return picture.w > 0 ? (windowX - picture.x) * kScreenWidth / picture.w : 0.0;
}

double GameY(double windowY, const Area& picture) {
  return picture.h > 0 ? (windowY - picture.y) * kScreenHeight / picture.h : 0.0;
}

int WindowX(double gameX, const Area& picture) {
  // Floor, then +0.5, aims at the pixel's centre.
  return picture.x + static_cast<int>(std::floor((std::floor(gameX) + 0.5) * picture.w / kScreenWidth));
}

int WindowY(double gameY, const Area& picture) {
  return picture.y + static_cast<int>(std::floor((std::floor(gameY) + 0.5) * picture.h / kScreenHeight));
}

bool OverPicture(double gameX, double gameY) {
  return gameX >= 0 && gameX < kScreenWidth && gameY >= 0 && gameY < kScreenHeight;
}

}  // namespace media

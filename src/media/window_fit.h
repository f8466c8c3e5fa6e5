// Where the 640x480 picture stands in a window or on a screen, and how the
// pointer maps to game pixels: plain arithmetic, shared by both ways the SDL
// back end shows a frame.
#pragma once

#include "media/draw_types.h"

namespace media {

// How the game starts its display.
struct DisplayOptions {
  bool windowed = false;  // in a window instead of the whole screen
  int scale = 0;          // the window in multiples of 640x480; 0: the largest that fits
};

// A rectangle of window pixels: left, top, width, height.
struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Area&) const = default;
};

// The largest whole multiple of 640x480 that fits a desktop area of this
// size (at least 1); a wanted scale (above 0) is taken when it fits.
int WindowScale(int usableWidth, int usableHeight, int wanted);

// The largest 4:3 rectangle in the middle of a window of this size: the
// picture, with black bars beside or above and below it.
Area Letterbox(int width, int height);

// A window position in game pixels, given where the picture stands.
double GameX(double windowX, const Area& picture);
double GameY(double windowY, const Area& picture);

// The window position of the middle of a game pixel.
int WindowX(double gameX, const Area& picture);
int WindowY(double gameY, const Area& picture);

// Whether a position in game pixels lies on the picture.
bool OverPicture(double gameX, double gameY);

}  // namespace media

// Plain types of the drawing contract: sprites, rectangles, colours and the
// drawing operations that reach a back end once media/draw.h has checked
// them (a copy lies wholly inside its sprite and the screen).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "media/data_files.h"

namespace media {

// One sprite per picture, in the order they are made at start-up.
enum class Sprite : uint8_t {
  Haikei, Block, GoldBlock, Stone, Bakudan, Hodai, Tama, Bakuhatu, Bakuhatu2,
  GameOver, GameClear, Title0, Title1, Title2, Title3, Title4, Rogo, NewRecord,
};
inline constexpr int kSpriteCount = 18;
static_assert(kPictureFiles.size() == kSpriteCount);

struct SpriteInfo {
  const char* name;  // as the game's state and the sim name it: "Title(0)"
  const char* file;  // picture file in the data folder, named in data_files.h
  int16_t width;
  int16_t height;
  bool keyed;  // pure black is transparent in keyed copies
};

inline constexpr std::array<SpriteInfo, kSpriteCount> kSprites = {{
    {"Haikei", kPictureFiles[0], 640, 480, false},
    {"Block", kPictureFiles[1], 50, 30, true},
    {"GoldBlock", kPictureFiles[2], 50, 30, true},
    {"Stone", kPictureFiles[3], 50, 30, true},
    {"Bakudan", kPictureFiles[4], 50, 50, true},
    {"Hodai", kPictureFiles[5], 50, 110, true},
    {"Tama", kPictureFiles[6], 10, 10, true},
    {"Bakuhatu", kPictureFiles[7], 50, 42, true},
    {"Bakuhatu2", kPictureFiles[8], 50, 45, true},
    {"GameOver", kPictureFiles[9], 300, 79, true},
    {"GameClear", kPictureFiles[10], 370, 152, true},
    {"Title(0)", kPictureFiles[11], 105, 118, true},
    {"Title(1)", kPictureFiles[12], 84, 118, true},
    {"Title(2)", kPictureFiles[13], 75, 118, true},
    {"Title(3)", kPictureFiles[14], 102, 118, true},
    {"Title(4)", kPictureFiles[15], 111, 118, true},
    {"Rogo", kPictureFiles[16], 200, 43, false},
    {"NewRecord", kPictureFiles[17], 380, 193, true},
}};

inline constexpr const SpriteInfo& Info(Sprite s) { return kSprites[static_cast<int>(s)]; }
inline constexpr Sprite TitleSprite(int i) { return static_cast<Sprite>(static_cast<int>(Sprite::Title0) + i); }

// (left, top, right, bottom); right and bottom are exclusive.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

inline constexpr Rect WholeSprite(Sprite s) { return {0, 0, Info(s).width, Info(s).height}; }

struct Color {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// BltFast flags.
inline constexpr int kWait = 16;
inline constexpr int kWaitKeyed = 17;

// A sprite copy that lies wholly inside both the sprite and the screen.
struct CopyOp {
  Sprite sprite;
  Rect src;
  int32_t x, y;
  bool keyed;
};

struct TextOp {
  int32_t x, y;
  int16_t points;
  bool bold;
  Color color;
  std::string_view text;  // UTF-8; valid only during the call
};

struct BoxOp {
  int32_t x1, y1, x2, y2;
  int16_t penWidth;
  Color pen;
  bool filled;
  Color fill;
};

}  // namespace media

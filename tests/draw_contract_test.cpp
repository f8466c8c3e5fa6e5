// The drawing contract every part of the game draws through: unclipped
// copies are all or nothing, the clipping rules with their quirks, the clip
// results kept in the game's state, the text style that stays as it was
// left, and the pixels the software renderer makes of it all.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/blit.h"
#include "media/draw.h"
#include "media/font_lookup.h"
#include "media/software_screen.h"
#include "test_support.h"

namespace {

using media::Color;
using media::CopyOp;
using media::Rect;
using media::Sprite;
using testing_support::AssetDir;
using testing_support::OpsOfLastFrame;
using testing_support::TempDir;

// A back buffer that records what reaches it; Flip makes it readable.
struct Recorder {
  // Declared before `p`, because members are built in declaration order and `p` takes this
  // directory's path when it is built.
  TempDir dir;
  media::HeadlessPlatform p{dir.path, AssetDir()};

  // Each call flips and so ends a frame of its own; calling Copies and then Texts would read two
  // different frames, so a test reads its ops with one of them after all its drawing.
  std::vector<CopyOp> Copies() {
    p.Flip();
    return OpsOfLastFrame<CopyOp>(p);
  }
  std::vector<media::RecordedText> Texts() {
    p.Flip();
    return OpsOfLastFrame<media::RecordedText>(p);
  }
};

// `drawn` says whether BltFast must accept the copy; when false it must both report a result other
// than kBltOk and record nothing.
struct BltCase {
  const char* what;
  Sprite sprite;
  Rect src;
  int32_t x, y;
  bool drawn;
};

class BltFastEdges : public testing::TestWithParam<BltCase> {};

// An accepted copy must reach the buffer once with its sprite, source and position unchanged; a
// refused one must leave no partial copy behind.
TEST_P(BltFastEdges, CopiesWhollyOrNotAtAll) {
  const BltCase& c = GetParam();
  Recorder r;
  const int32_t result = media::BltFast(r.p, c.x, c.y, c.sprite, c.src, media::kWaitKeyed);
  const std::vector<CopyOp> copies = r.Copies();
  if (c.drawn) {
    EXPECT_EQ(result, media::kBltOk);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].sprite, c.sprite);
    EXPECT_EQ(copies[0].src, c.src);
    EXPECT_EQ(copies[0].x, c.x);
    EXPECT_EQ(copies[0].y, c.y);
  } else {
    EXPECT_NE(result, media::kBltOk);
    EXPECT_TRUE(copies.empty()) << "a refused copy must draw nothing";
  }
}

// Rectangles are left, top, right, bottom, with right and bottom excluded: this one is 50 wide and
// 30 tall, as the cases below bear out.
constexpr Rect kStone{0, 0, 50, 30};

// A copy is taken only when it lies wholly within 640 by 480: at y 450 the 30 rows end at 480 and
// fit, at 451 one row is over. The cases near INT32_MAX and INT32_MIN check that a far position is
// refused and never wraps round to a place that fits.
INSTANTIATE_TEST_SUITE_P(
    Screen, BltFastEdges,
    testing::Values(
        BltCase{"stone_on_the_bottom_edge", Sprite::Stone, kStone, 100, 450, true},
        BltCase{"stone_one_row_over_the_bottom", Sprite::Stone, kStone, 100, 451, false},
        BltCase{"block_on_the_right_edge", Sprite::Block, kStone, 590, 10, true},
        BltCase{"block_one_column_over_the_right", Sprite::Block, kStone, 591, 10, false},
        BltCase{"top_left_corner", Sprite::Stone, kStone, 0, 0, true},
        BltCase{"one_column_over_the_left", Sprite::Stone, kStone, -1, 0, false},
        BltCase{"one_row_over_the_top", Sprite::Stone, kStone, 0, -1, false},
        BltCase{"bottom_right_corner", Sprite::Tama, Rect{0, 0, 10, 10}, 630, 470, true},
        BltCase{"background_over_the_whole_screen", Sprite::Haikei, Rect{0, 0, 640, 480}, 0, 0, true},
        BltCase{"background_shifted_one_pixel", Sprite::Haikei, Rect{0, 0, 640, 480}, 1, 0, false},
        BltCase{"far_beyond_the_right", Sprite::Stone, kStone, INT32_MAX - 10, 0, false},
        BltCase{"far_beyond_the_bottom", Sprite::Stone, kStone, 0, INT32_MAX - 10, false},
        BltCase{"far_beyond_the_left", Sprite::Stone, kStone, INT32_MIN, 0, false},
        // The size that counts is the rectangle's, not the sprite's.
        BltCase{"piece_of_a_sprite_near_the_corner", Sprite::Haikei, Rect{600, 450, 640, 480}, 600, 450, true},
        BltCase{"piece_fits_where_the_whole_would_not", Sprite::Stone, Rect{0, 0, 20, 10}, 620, 470, true}),
    [](const testing::TestParamInfo<BltCase>& info) { return std::string(info.param.what); });

// The source must be neither empty nor inverted and must lie within the sprite: the block is 50 by
// 30, so a right of 51 or a bottom of 31 is refused, while an inner piece is copied.
INSTANTIATE_TEST_SUITE_P(
    SourceRectangle, BltFastEdges,
    testing::Values(BltCase{"empty_width", Sprite::Block, Rect{10, 0, 10, 30}, 100, 100, false},
                    BltCase{"empty_height", Sprite::Block, Rect{0, 5, 50, 5}, 100, 100, false},
                    BltCase{"inverted_horizontally", Sprite::Block, Rect{40, 0, 10, 30}, 100, 100, false},
                    BltCase{"inverted_vertically", Sprite::Block, Rect{0, 20, 50, 10}, 100, 100, false},
                    BltCase{"past_the_sprite_right", Sprite::Block, Rect{0, 0, 51, 30}, 100, 100, false},
                    BltCase{"past_the_sprite_bottom", Sprite::Block, Rect{0, 0, 50, 31}, 100, 100, false},
                    BltCase{"left_of_the_sprite", Sprite::Block, Rect{-1, 0, 50, 30}, 100, 100, false},
                    BltCase{"above_the_sprite", Sprite::Block, Rect{0, -1, 50, 30}, 100, 100, false},
                    BltCase{"inner_piece", Sprite::Block, Rect{10, 5, 40, 25}, 100, 100, true}),
    [](const testing::TestParamInfo<BltCase>& info) { return std::string(info.param.what); });

// Only kWaitKeyed gives a keyed copy; kWait gives an unkeyed one whatever the sprite, the logo
// included.
TEST(BltFastFlags, SeventeenCopiesWithTheColourKeySixteenWithout) {
  Recorder r;
  media::BltFast(r.p, 0, 0, Sprite::Block, kStone, media::kWaitKeyed);
  media::BltFast(r.p, 0, 0, Sprite::Block, kStone, media::kWait);
  media::BltFast(r.p, 0, 0, Sprite::Rogo, Rect{0, 0, 200, 43}, media::kWait);
  const std::vector<CopyOp> copies = r.Copies();
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_TRUE(copies[0].keyed);
  EXPECT_FALSE(copies[1].keyed);
  EXPECT_FALSE(copies[2].keyed);
}

// `rect`, `clipX` and `clipY` are what ClipToScreen must return for `src` placed at `x`, `y`.
struct ClipCase {
  const char* what;
  Rect src;
  int16_t x, y;
  Rect rect;
  int16_t clipX, clipY;
};

class ClipToScreenCases : public testing::TestWithParam<ClipCase> {};

// The part off the screen is taken out of the source rectangle and the position moved to the edge,
// so the visible pixels stay where they were.
TEST_P(ClipToScreenCases, CutsAtTheEdges) {
  const ClipCase& c = GetParam();
  const media::ClipResult out = media::ClipToScreen(c.src, c.x, c.y);
  EXPECT_EQ(out.rect, c.rect);
  EXPECT_EQ(out.x, c.clipX);
  EXPECT_EQ(out.y, c.clipY);
}

// At x -20 the 20 columns off the left go, so the left becomes 20 and x becomes 0; at x 620 the
// right end would be 670, 30 past 640, so the right shrinks from 50 to 20 and x stays; a top at
// -100 keeps rows 100 to 152 drawn from y 0.
INSTANTIATE_TEST_SUITE_P(
    Edges, ClipToScreenCases,
    testing::Values(
        ClipCase{"inside_unchanged", kStone, 100, 100, kStone, 100, 100},
        ClipCase{"left_edge_shows_the_right_columns", kStone, -20, 5, Rect{20, 0, 50, 30}, 0, 5},
        ClipCase{"right_edge_keeps_the_left_columns", kStone, 620, 5, Rect{0, 0, 20, 30}, 620, 5},
        ClipCase{"reaching_640_exactly_is_not_cut", kStone, 590, 5, kStone, 590, 5},
        ClipCase{"top_edge_shows_the_lower_rows", Rect{0, 0, 370, 152}, 135, -100, Rect{0, 100, 370, 152}, 135, 0},
        ClipCase{"bottom_edge_keeps_the_upper_rows", kStone, 10, 460, Rect{0, 0, 50, 20}, 10, 460},
        ClipCase{"reaching_480_exactly_is_left_alone", kStone, 10, 450, kStone, 10, 450},
        ClipCase{"corner_cut_on_both_axes", kStone, -10, -7, Rect{10, 7, 50, 30}, 0, 0},
        ClipCase{"source_not_at_the_origin_left_and_top", Rect{20, 5, 50, 30}, -10, -3, Rect{30, 8, 50, 30}, 0, 0},
        ClipCase{"source_not_at_the_origin_bottom", Rect{0, 10, 50, 30}, 0, 470, Rect{0, 10, 50, 20}, 0, 470}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.what); });

// What ClipToScreen does not handle: the following copy simply fails.
INSTANTIATE_TEST_SUITE_P(
    Quirks, ClipToScreenCases,
    testing::Values(
        ClipCase{"wholly_right_turns_inverted", kStone, 660, 5, Rect{0, 0, -20, 30}, 660, 5},
        ClipCase{"wholly_left_turns_inverted", kStone, -80, 5, Rect{80, 0, 50, 30}, 0, 5},
        ClipCase{"wholly_above_turns_inverted", Rect{0, 0, 370, 152}, 135, -200, Rect{0, 200, 370, 152}, 135, 0},
        ClipCase{"wholly_below_turns_inverted", kStone, 10, 500, Rect{0, 0, 50, -20}, 10, 500},
        ClipCase{"wider_than_the_screen_is_cut_only_at_the_left", Rect{0, 0, 700, 10}, -10, 0, Rect{10, 0, 700, 10},
                 0, 0},
        ClipCase{"taller_than_the_screen_is_cut_only_at_the_top", Rect{0, 0, 10, 600}, 0, -10, Rect{0, 10, 10, 600},
                 0, 0}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.what); });

struct ClippedCase {
  const char* what;
  Sprite sprite;
  int16_t x, y;
  bool drawn;
};

class BlitClippedCases : public testing::TestWithParam<ClippedCase> {};

// Whatever BlitClipped copies is exactly what ClipToScreen left in the state.
TEST_P(BlitClippedCases, KeepsTheClipInTheGameStateAndCopiesIt) {
  // The expected clip comes from ClipToScreen itself, with the whole sprite as source, so these
  // cases tie BlitClipped to it, not to fixed numbers.
  const ClippedCase& c = GetParam();
  Recorder r;
  game::Game g;
  const Rect whole = media::WholeSprite(c.sprite);
  game::BlitClipped(g, r.p, c.sprite, whole, c.x, c.y, media::kWaitKeyed);
  const media::ClipResult expected = media::ClipToScreen(whole, c.x, c.y);
  EXPECT_EQ(g.ClipRect, expected.rect);
  EXPECT_EQ(g.ClipX, expected.x);
  EXPECT_EQ(g.ClipY, expected.y);
  const std::vector<CopyOp> copies = r.Copies();
  if (!c.drawn) {
    EXPECT_TRUE(copies.empty());
    return;
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].src, g.ClipRect);
  EXPECT_EQ(copies[0].x, g.ClipX);
  EXPECT_EQ(copies[0].y, g.ClipY);
  EXPECT_TRUE(copies[0].keyed);
}

// The title picture at y 476 keeps 4 rows; at y 480 the bottom cut leaves none, an empty rectangle
// the copy refuses, yet the clip is still kept in the state.
INSTANTIATE_TEST_SUITE_P(
    Letters, BlitClippedCases,
    testing::Values(ClippedCase{"half_over_the_left", Sprite::Block, -20, 5, true},
                    ClippedCase{"half_over_the_right", Sprite::Block, 620, 5, true},
                    ClippedCase{"wrapped_out_right", Sprite::Block, 660, 5, false},
                    ClippedCase{"wrapped_out_left", Sprite::Block, -80, 5, false},
                    ClippedCase{"clear_caption_partly_in", Sprite::GameClear, 135, -100, true},
                    ClippedCase{"clear_caption_still_out", Sprite::GameClear, 135, -200, false},
                    ClippedCase{"title_picture_rising_from_below", Sprite::Title1, 205, 476, true},
                    ClippedCase{"title_picture_still_below", Sprite::Title1, 205, 480, false}),
    [](const testing::TestParamInfo<ClippedCase>& info) { return std::string(info.param.what); });

// 152 rows placed at -100 lose their first 100, so rows 100 to 152, 52 in all, are copied starting
// at the top row.
TEST(BlitClipped, ClearCaptionAtMinus100DrawsItsLower52RowsAtTheTop) {
  Recorder r;
  game::Game g;
  game::BlitClipped(g, r.p, Sprite::GameClear, Rect{0, 0, 370, 152}, 135, -100, media::kWaitKeyed);
  const std::vector<CopyOp> copies = r.Copies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].src, (Rect{0, 100, 370, 152}));
  EXPECT_EQ(copies[0].y, 0);
}

TEST(BlitClipped, AFailedCopyStillLeavesItsClipInTheState) {
  Recorder r;
  game::Game g;
  // A value no clip here gives, so the checks below prove the refused copy still overwrote it.
  g.ClipRect = Rect{1, 2, 3, 4};
  game::BlitClipped(g, r.p, Sprite::Block, kStone, 660, 7, media::kWaitKeyed);
  EXPECT_EQ(g.ClipRect, (Rect{0, 0, -20, 30}));
  EXPECT_EQ(g.ClipX, 660);
  EXPECT_EQ(g.ClipY, 7);
}

// Size, weight and colour live on the platform until set again; each DrawText records whatever
// they were at that moment, and changing one leaves the other two.
TEST(TextStyle, SizeWeightAndColourStayAsTheLastStepLeftThem) {
  Recorder r;
  media::SetFontSize(r.p, 20);
  media::SetFontBold(r.p, true);
  media::SetForeColor(r.p, Color{0, 0, 255});
  media::DrawText(r.p, 10, 20, "一");
  media::SetFontSize(r.p, 13);  // bold stays
  media::DrawText(r.p, 30, 40, "二");
  media::SetFontBold(r.p, false);  // size and colour stay
  media::DrawText(r.p, 50, 60, "三");
  const std::vector<media::RecordedText> texts = r.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].points, 20);
  EXPECT_TRUE(texts[0].bold);
  EXPECT_EQ(texts[0].color, (Color{0, 0, 255}));
  EXPECT_EQ(texts[0].x, 10);
  EXPECT_EQ(texts[0].y, 20);
  EXPECT_EQ(texts[0].text, "一");
  EXPECT_EQ(texts[1].points, 13);
  EXPECT_TRUE(texts[1].bold);
  EXPECT_EQ(texts[1].color, (Color{0, 0, 255}));
  EXPECT_EQ(texts[2].points, 13);
  EXPECT_FALSE(texts[2].bold);
  EXPECT_EQ(texts[2].color, (Color{0, 0, 255}));
}

// The flip ends the frame but must not reset the style set before it.
TEST(TextStyle, SurvivesTheFlipIntoTheNextFrame) {
  Recorder r;
  media::SetFontSize(r.p, 28);
  media::SetFontBold(r.p, true);
  media::SetForeColor(r.p, Color{255, 0, 0});
  r.p.Flip();
  media::DrawText(r.p, 0, 0, "次");
  const std::vector<media::RecordedText> texts = r.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].points, 28);
  EXPECT_TRUE(texts[0].bold);
  EXPECT_EQ(texts[0].color, (Color{255, 0, 0}));
}

// DrawText uses the font last handed over; SetFontSize hands one over and SetFont hands over the
// window's font, so a change made straight to windowFont shows only after SetFont.
TEST(TextStyle, TextUsesTheFontLastHandedOverNotTheWindowsFontAsChanged) {
  Recorder r;
  media::SetFontSize(r.p, 16);
  r.p.draw.windowFont = media::Font{23, true};  // changed, not yet handed over
  media::DrawText(r.p, 0, 0, "前");
  media::SetFont(r.p);
  media::DrawText(r.p, 0, 0, "後");
  const std::vector<media::RecordedText> texts = r.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].points, 16);
  EXPECT_FALSE(texts[0].bold);
  EXPECT_EQ(texts[1].points, 23);
  EXPECT_TRUE(texts[1].bold);
}

// The outline takes its colour from SetForeColor and its width from SetDrawWidth; fill style 0
// gives a box filled in the fill colour and fill style 1 an unfilled one.
TEST(BoxStyle, OutlineWidthColourAndFillComeFromTheSettings) {
  Recorder r;
  media::SetForeColor(r.p, Color{255, 255, 255});
  media::SetDrawWidth(r.p, 2);
  media::SetFillColor(r.p, Color{0, 255, 0});
  media::SetFillStyle(r.p, 0);
  media::DrawBox(r.p, 1, 2, 3, 4);
  media::SetFillStyle(r.p, 1);
  media::DrawBox(r.p, 5, 6, 7, 8);
  r.p.Flip();
  const std::vector<media::BoxOp> boxes = OpsOfLastFrame<media::BoxOp>(r.p);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].x1, 1);
  EXPECT_EQ(boxes[0].y2, 4);
  EXPECT_EQ(boxes[0].penWidth, 2);
  EXPECT_EQ(boxes[0].pen, (Color{255, 255, 255}));
  EXPECT_TRUE(boxes[0].filled);
  EXPECT_EQ(boxes[0].fill, (Color{0, 255, 0}));
  EXPECT_FALSE(boxes[1].filled);
}

// The software renderer that composes every real frame: black is
// transparent in keyed copies only, and the background replaces everything.
class RenderedPixels : public testing::Test {
 protected:
  // The canvas loads its own sprites; the same files are loaded again through SDL_image and
  // converted to 32-bit XRGB so At can read them, and these copies are the pixels each test
  // expects.
  void SetUp() override {
    screen_.Canvas().LoadSprites(AssetDir());
    for (Sprite s : {Sprite::Haikei, Sprite::Block, Sprite::Rogo}) {
      SDL_Surface* loaded = IMG_Load((AssetDir() + media::Info(s).file).c_str());
      ASSERT_NE(loaded, nullptr) << IMG_GetError();
      pictures_[static_cast<int>(s)] = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  void TearDown() override {
    for (SDL_Surface* s : pictures_)
      if (s) SDL_FreeSurface(s);
  }

  // Rows start `pitch` bytes apart, which may be more than four bytes per pixel; the mask drops
  // the unused top byte so only red, green and blue are compared.
  static uint32_t At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] &
           0x00FFFFFFu;
  }
  uint32_t Picture(Sprite s, int x, int y) { return At(pictures_[static_cast<int>(s)], x, y); }
  uint32_t Screen(int x, int y) { return At(screen_.Pixels(), x, y); }

  // Draws the whole sprite straight onto the canvas, past BltFast's checks, so these tests see the
  // renderer alone.
  void Copy(Sprite s, int x, int y, bool keyed) {
    screen_.Canvas().Copy({s, media::WholeSprite(s), x, y, keyed});
  }

  media::SoftwareScreen screen_;
  // Indexed by sprite; entries never loaded stay null, and TearDown frees only the others.
  SDL_Surface* pictures_[media::kSpriteCount] = {};
};

TEST_F(RenderedPixels, BackgroundReplacesEveryPixel) {
  // A magenta fill first, so any pixel the background fails to cover stands out; the loop samples
  // every 5th column of every 7th row.
  screen_.Canvas().Box({0, 0, 639, 479, 1, Color{255, 0, 255}, true, Color{255, 0, 255}});
  Copy(Sprite::Haikei, 0, 0, false);
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(Screen(x, y), Picture(Sprite::Haikei, x, y)) << x << "," << y;
}

// Where the block's pixel is black the background beneath must show, elsewhere the block's own
// colour; the counts make sure both kinds of pixel were met.
TEST_F(RenderedPixels, KeyedBlackShowsTheBackgroundThrough) {
  Copy(Sprite::Haikei, 0, 0, false);
  Copy(Sprite::Block, 100, 200, true);
  int black = 0, coloured = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) {
      const uint32_t block = Picture(Sprite::Block, x, y);
      const uint32_t expected = block == 0 ? Picture(Sprite::Haikei, 100 + x, 200 + y) : block;
      ASSERT_EQ(Screen(100 + x, 200 + y), expected) << x << "," << y;
      (block == 0 ? black : coloured)++;
    }
  EXPECT_GT(coloured, 0);
  EXPECT_GT(black, 0) << "the block picture has transparent corners";
}

// Without the key the block's black pixels overwrite the background as well.
TEST_F(RenderedPixels, UnkeyedCopyWritesBlackToo) {
  Copy(Sprite::Haikei, 0, 0, false);
  Copy(Sprite::Block, 100, 200, false);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(Screen(100 + x, 200 + y), Picture(Sprite::Block, x, y));
}

TEST_F(RenderedPixels, LogoShowsItsWholeRectangle) {
  Copy(Sprite::Haikei, 0, 0, false);
  Copy(Sprite::Rogo, 220, 250, false);
  for (int y = 0; y < 43; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(Screen(220 + x, 250 + y), Picture(Sprite::Rogo, x, y));
}

// Text at x 600 runs past 640; red pixels in the last 40 columns show its first glyph drawn up to
// the edge, and the block copied afterwards at 0,0 shows the frame carries on after the cut text.
TEST_F(RenderedPixels, TextPastTheRightEdgeIsCutAndDrawingGoesOn) {
  screen_.Canvas().LoadFonts(media::FindGameFont(testing_support::BuildDir() + "/data/"));
  Copy(Sprite::Haikei, 0, 0, false);
  screen_.Canvas().Text({600, 100, 28, false, Color{255, 0, 0}, "四字熟語"});
  Copy(Sprite::Block, 0, 0, false);  // the frame continues after the text
  int red = 0;
  for (int y = 100; y < 140; ++y)
    for (int x = 600; x < 640; ++x) red += Screen(x, y) == 0xFF0000u;
  EXPECT_GT(red, 20) << "the first glyph is drawn up to the edge";
  EXPECT_EQ(Screen(0, 0), Picture(Sprite::Block, 0, 0));
}

}  // namespace

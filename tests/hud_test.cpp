// What is drawn during play besides the moving things: the answer stack, the
// heads-up display, the cannon's energy gauge, the pause label and the save
// question, checked through the drawing operations of a frame.

#include "frame/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "game/text.h"
#include "media/utf8.h"
#include "input/dispatch.h"
#include "media/draw.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using media::Color;
using media::Sprite;
using testing_support::HeadlessGame;

// RGB colours matched by the expected texts and boxes below.
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kYellow{255, 255, 0};
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
constexpr Color kGreen{0, 255, 0};

// One text as a readable line: "x,y points bold r/g/b text".
std::string Line(int x, int y, int points, bool bold, Color c, const std::string& text) {
  // Each channel is cast to int so that a byte-sized channel prints as a number rather than as a
  // character. Comparing these strings makes failure messages readable.
  std::ostringstream out;
  out << x << "," << y << " " << points << (bold ? " bold " : " regular ") << int(c.r) << "/" << int(c.g) << "/"
      << int(c.b) << " " << text;
  return out.str();
}

// Texts stay in the order they were drawn, so the comparisons check order as well as content.
std::vector<std::string> Lines(const std::vector<media::RecordedText>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(Line(t.x, t.y, t.points, t.bold, t.color, t.text));
  return out;
}

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    h.StartPlaying(1);
  }

  // Runs drawing steps as one frame of their own.
  void Draw(const std::function<void()>& steps) {
    // The first Flip discards the ops drawn so far. The second turns the ops from `steps` into the
    // last frame, which Boxes and the other helpers read.
    h.p.Flip();  // drop whatever was drawn before
    steps();
    h.p.Flip();
  }

  std::vector<media::BoxOp> Boxes() const { return testing_support::OpsOfLastFrame<media::BoxOp>(h.p); }

  // Only copies of `sprite` are kept, in the order they were drawn.
  std::vector<media::CopyOp> CopiesOf(Sprite sprite) const {
    std::vector<media::CopyOp> out;
    for (const media::CopyOp& c : h.Copies())
      if (c.sprite == sprite) out.push_back(c);
    return out;
  }

  void StackAndHud() {
    Draw([&] {
      frame::DrawAnswerStack(g, h.p);
      frame::DrawHud(g, h.p);
    });
  }

  HeadlessGame h{17};
  // This member is declared after `h`, so `h` is constructed before the reference binds to its
  // game.
  game::Game& g = h.g;
};

// The fixture is run once for each HintMode value in the instantiation below.
class HudTextTest : public HudTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(HudTextTest, TheStackAndHudTextsWithTheirStyles) {
  const int16_t mode = GetParam();
  g.HintMode = mode;
  g.WordCount = 1;
  g.Answers[0] = "気宇壮大";
  g.HintText = "ヒントの意味";
  g.LastReading = "きうそうだい";
  g.DrawCount = 9;
  g.CycleCount = 0;
  g.GoldBonus = kSet;
  g.Bombs[3].Active = kSet;
  g.Score = 350;
  g.HighScore = 10000;
  media::SetFontBold(h.p, true);  // as play leaves it
  // Answer row 0 puts its letters at y 445 and x 435 + 50 × column, 15 pixels right of and 5 below
  // each block.
  StackAndHud();

  std::vector<std::string> expected = {
      Line(435, 445, 13, true, kWhite, "気"),
      Line(485, 445, 13, true, kWhite, "宇"),
      Line(535, 445, 13, true, kWhite, "壮"),
      Line(585, 445, 13, true, kWhite, "大"),
  };
  // Mode 2 adds the reading in black at y 70 and draws the meaning in white. Mode 1 draws only the
  // meaning, in yellow.
  if (mode == 2) {
    expected.push_back(Line(5, 70, 13, true, kBlack, "きうそうだい"));
    expected.push_back(Line(5, 90, 12, true, kWhite, "ヒントの意味"));
  } else {
    expected.push_back(Line(5, 90, 12, true, kYellow, "ヒントの意味"));
  }
  for (const std::string& line : {
           // The inputs DrawCount 9 and CycleCount 0 are expected to give 195 words remaining.
           Line(150, 130, 13, true, kBlue, "残り 195語"),
           Line(260, 130, 28, true, kYellow, "特別加算"),
           Line(260, 170, 28, true, kRed, "特殊爆弾"),
           Line(0, 130, 20, true, {64, 0, 0}, "    350"),
           Line(0, 160, 20, true, kYellow, "  10000"),
           Line(5, 190, 13, true, kYellow, "（最高得点）"),
           Line(440, 110, 13, true, {0, 64, 0}, "正解熟語： 1"),
       })
    expected.push_back(line);
  EXPECT_EQ(Lines(h.Texts()), expected);
}

INSTANTIATE_TEST_SUITE_P(HintModes, HudTextTest, ::testing::Values(1, 2));

TEST_F(HudTest, TheRemainingCountUsesTheSecondCycleAndNoWarningsWithoutCause) {
  g.CycleCount = 1;
  g.DrawCount = 30;
  g.WordCount = 0;
  g.GoldBonus = kClear;
  Draw([&] { frame::DrawHud(g, h.p); });
  const std::vector<std::string> lines = Lines(h.Texts());
  // With no gold bonus, no falling bomb and no answers, only the six texts named here are drawn.
  ASSERT_EQ(lines.size(), 6u);  // hint, remaining, score, best, caption, words
  // The inputs CycleCount 1 and DrawCount 30 are expected to give 72 words remaining.
  EXPECT_NE(lines[1].find("残り 72語"), std::string::npos) << lines[1];
  EXPECT_NE(lines[5].find("正解熟語： 0"), std::string::npos) << lines[5];
}

TEST_F(HudTest, TheBombWarningIsDrawnOncePerFallingBomb) {
  for (int bombs : {0, 1, 3}) {
    // Only the first `bombs` of the kHazardCount bomb slots are active; 0 bombs must draw no
    // warning at all.
    for (int i = 0; i < game::kHazardCount; ++i) g.Bombs[i].Active = i < bombs ? kSet : kClear;
    Draw([&] { frame::DrawHud(g, h.p); });
    const auto texts = h.Texts();
    const auto warnings = std::count_if(texts.begin(), texts.end(), [](const auto& t) {
      return t.text == "特殊爆弾" && t.x == 260 && t.y == 170 && t.points == 28 && t.color == kRed;
    });
    EXPECT_EQ(warnings, bombs);
  }
}

TEST_F(HudTest, PadNumberRightAlignsInSevenCharacters) {
  // Values from 0 to 999999 are right-aligned in 7 characters. A million or more gives an empty
  // string, and −1234 comes back as ten characters.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "      0"},     {9, "      9"},        {10, "     10"},     {99, "     99"},   {100, "    100"},
      {350, "    350"},   {999, "    999"},      {1000, "   1000"},   {9999, "   9999"}, {10000, "  10000"},
      {99999, "  99999"}, {100000, " 100000"},   {999999, " 999999"}, {1000000, ""},     {25000000, ""},
      {-5, "     -5"},    {-1234, "     -1234"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(frame::PadNumber(n), text) << n;
}

TEST_F(HudTest, TenRowsFillTheStack) {
  g.WordCount = 10;
  for (int i = 0; i < 10; ++i) g.Answers[i] = g.Idiom[i];
  Draw([&] { frame::DrawAnswerStack(g, h.p); });
  const auto blocks = CopiesOf(Sprite::Block);
  ASSERT_EQ(blocks.size(), 40u);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 4; ++j) {
      // Block row i sits at y 440 − 30 × i, so row 0 is at the bottom and later answers stack
      // upward. Column j sits at x 420 + 50 × j.
      const media::CopyOp& c = blocks[4 * i + j];
      EXPECT_EQ(c.x, 420 + 50 * j);
      EXPECT_EQ(c.y, 440 - 30 * i);
      EXPECT_EQ(c.src, media::WholeSprite(Sprite::Block));
      EXPECT_TRUE(c.keyed);
    }
  const auto texts = h.Texts();
  ASSERT_EQ(texts.size(), 40u);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 4; ++j) {
      const auto& t = texts[4 * i + j];
      EXPECT_EQ(t.x, 435 + 50 * j);
      EXPECT_EQ(t.y, 445 - 30 * i);
      EXPECT_EQ(t.text, media::CodePointAt(g.Idiom[i], j));
    }
}

// With 11 answers the ten newest fill screen rows 0 to 9, so screen row k shows answer k + 1.
// Answer 0 shows only a 10-pixel strip at y 470, with no letters.
TEST_F(HudTest, WithElevenRowsTheOldestPeeksInAtTheBottomWithoutLetters) {
  g.WordCount = 11;
  for (int i = 0; i < 11; ++i) g.Answers[i] = g.Idiom[i];
  g.GoldPos[0] = 2;
  g.GoldPos[5] = 3;
  Draw([&] { frame::DrawAnswerStack(g, h.p); });

  const auto blocks = CopiesOf(Sprite::Block);
  ASSERT_EQ(blocks.size(), 44u);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(blocks[4 * k].y, 440 - 30 * k);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(blocks[40 + j].x, 420 + 50 * j);
    EXPECT_EQ(blocks[40 + j].y, 470);
    // Rect holds corner coordinates, so {0, 0, 50, 10} is the sprite's top 50 × 10 strip.
    EXPECT_EQ(blocks[40 + j].src, (media::Rect{0, 0, 50, 10})) << "only its top 10 rows";
  }

  // Row 5 is shown in screen row 4; row 0 peeks in with its gold slot.
  const auto backgrounds = CopiesOf(Sprite::Haikei);
  const auto golds = CopiesOf(Sprite::GoldBlock);
  ASSERT_EQ(backgrounds.size(), 2u);
  ASSERT_EQ(golds.size(), 2u);
  // The background source rectangle equals the slot's own screen area, so it repaints exactly what
  // lies behind that block.
  EXPECT_EQ(backgrounds[0].src, (media::Rect{520, 320, 570, 350}));
  EXPECT_EQ(backgrounds[0].y, 320);
  EXPECT_EQ(golds[0].x, 520);
  EXPECT_EQ(golds[0].y, 320);
  EXPECT_EQ(backgrounds[1].src, (media::Rect{470, 470, 520, 480}));
  EXPECT_EQ(backgrounds[1].x, 470);
  EXPECT_EQ(backgrounds[1].y, 470);
  EXPECT_FALSE(backgrounds[1].keyed);
  EXPECT_EQ(golds[1].src, (media::Rect{0, 0, 50, 10}));
  EXPECT_EQ(golds[1].x, 470);
  EXPECT_EQ(golds[1].y, 470);
  EXPECT_TRUE(golds[1].keyed);

  const auto texts = h.Texts();
  ASSERT_EQ(texts.size(), 40u);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(texts[4 * k].y, 445 - 30 * k);
    EXPECT_EQ(texts[4 * k].text, media::CodePointAt(g.Idiom[k + 1], 0)) << "screen row " << k;
  }
}

TEST_F(HudTest, AGoldSlotShowsTheGoldBlockOverTheBackgroundUnderItsLetter) {
  g.WordCount = 2;
  g.Answers[0] = "挙措進退";
  g.Answers[1] = "気宇壮大";
  g.GoldPos[1] = 4;
  Draw([&] { frame::DrawAnswerStack(g, h.p); });
  const std::vector<media::DrawOp>& ops = h.p.LastFrame();
  auto indexOf = [&](const std::function<bool(const media::DrawOp&)>& match) {
    // When nothing matches, the index is ops.size(), which is why each index is asserted below
    // `end` before the order checks.
    return std::find_if(ops.begin(), ops.end(), match) - ops.begin();
  };
  auto copyAt = [](Sprite s, int x, int y) {
    return [=](const media::DrawOp& op) {
      const auto* c = std::get_if<media::CopyOp>(&op);
      return c && c->sprite == s && c->x == x && c->y == y;
    };
  };
  // Answer 1 is at y 410 (440 − 30), and GoldPos 4 puts its gold slot in column 3, x 570. Its
  // letter is at (585, 415).
  const auto plain = indexOf(copyAt(Sprite::Block, 570, 410));
  const auto background = indexOf(copyAt(Sprite::Haikei, 570, 410));
  const auto gold = indexOf(copyAt(Sprite::GoldBlock, 570, 410));
  const auto letter = indexOf([](const media::DrawOp& op) {
    const auto* t = std::get_if<media::RecordedText>(&op);
    return t && t->x == 585 && t->y == 415;
  });
  const auto end = static_cast<long>(ops.size());
  ASSERT_LT(plain, end);
  ASSERT_LT(background, end);
  ASSERT_LT(gold, end);
  ASSERT_LT(letter, end);
  EXPECT_LT(plain, background);
  EXPECT_LT(background, gold);
  EXPECT_LT(gold, letter);
  const auto& piece = std::get<media::CopyOp>(ops[background]);
  EXPECT_EQ(piece.src, (media::Rect{570, 410, 620, 440})) << "the background under the slot";
  EXPECT_FALSE(piece.keyed);
  EXPECT_TRUE(std::get<media::CopyOp>(ops[gold]).keyed);
  EXPECT_EQ(CopiesOf(Sprite::GoldBlock).size(), 1u) << "only row 1 has a gold slot";
}

TEST_F(HudTest, TheGaugeShowsTheEnergy) {
  // For an energy of 20 the top offset is 0, a full gauge. The expected offsets grow by 4.5 pixels
  // for each unit below 20, with halves rounded up: 19 short gives 85.5, so 86.
  const std::pair<int16_t, int> cases[] = {{1, 86}, {2, 81}, {3, 77}, {10, 45}, {11, 41}, {20, 0}};
  g.Cannon.X = 200;
  // The energy number is expected in regular weight, which shows that DrawCannon does not set the
  // font weight.
  media::SetFontBold(h.p, false);  // the gauge leaves the weight alone
  for (const auto& [lives, top] : cases) {
    g.Lives = lives;
    Draw([&] { frame::DrawCannon(g, h.p); });
    const auto copies = h.Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].sprite, Sprite::Hodai);
    EXPECT_EQ(copies[0].x, 200);
    EXPECT_EQ(copies[0].y, 369);
    EXPECT_TRUE(copies[0].keyed);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    const media::BoxOp& fill = boxes[0];
    // The green fill always ends at y 457 and sits 2 pixels inside the black frame (200,
    // 369)–(215, 459); only its top changes.
    EXPECT_EQ(std::vector<int32_t>({fill.x1, fill.y1, fill.x2, fill.y2}),
              std::vector<int32_t>({202, 369 + top, 213, 457}))
        << lives << " energy";
    EXPECT_TRUE(fill.filled);
    EXPECT_EQ(fill.fill, kGreen);
    EXPECT_EQ(fill.pen, kGreen);
    EXPECT_EQ(fill.penWidth, 2);
    const media::BoxOp& frame = boxes[1];
    EXPECT_EQ(std::vector<int32_t>({frame.x1, frame.y1, frame.x2, frame.y2}),
              std::vector<int32_t>({200, 369, 215, 459}));
    EXPECT_FALSE(frame.filled);
    EXPECT_EQ(frame.pen, kBlack);
    // The energy number is drawn 5 pixels left of and 15 pixels above the cannon sprite.
    EXPECT_EQ(Lines(h.Texts()), std::vector<std::string>{Line(195, 354, 12, false, kGreen, game::Str(lives))});
  }
}

TEST_F(HudTest, TheSaveQuestionEndsWithABoldLineAt16Points) {
  media::SetFontBold(h.p, false);  // as the C key leaves it
  Draw([&] { frame::DrawSavePrompt(h.g, h.p); });
  const Color navy{0, 0, 128};
  // The first two lines keep the regular weight set above, and only the last is bold.
  EXPECT_EQ(Lines(h.Texts()),
            (std::vector<std::string>{
                Line(140, 250, 20, false, navy, "ゲームを保存しますか？"),
                Line(140, 280, 20, false, navy, "（以前のデータに上書きされます。）"),
                Line(30, 320, 16, true, kBlack, "はい・・Ｙキー,いいえ・・Ｎキー,キャンセル・・Ｃキー"),
            }));
}

bool HasTextAt(const std::vector<media::RecordedText>& texts, int x, int y) {
  return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.x == x && t.y == y; });
}

TEST_F(HudTest, ThePauseLabelIsShownOnlyOutsideTheSaveQuestion) {
  // The pause label's position (200, 200) is used to find it; the save question's bold last line
  // is at (30, 320).
  h.Frames(1);
  EXPECT_FALSE(HasTextAt(h.Texts(), 200, 200));

  g.Paused = kSet;
  h.Frames(1);
  const auto texts = h.Texts();
  const auto label = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.x == 200 && t.y == 200; });
  ASSERT_NE(label, texts.end());
  EXPECT_EQ(Line(label->x, label->y, label->points, label->bold, label->color, label->text),
            Line(200, 200, 23, true, kYellow, "一時停止"));

  g.SavePrompt = kSet;
  h.Frames(1);
  EXPECT_FALSE(HasTextAt(h.Texts(), 200, 200));
  EXPECT_TRUE(HasTextAt(h.Texts(), 30, 320));
}

TEST_F(HudTest, AfterTheSaveQuestionIsCancelledTheNextFrameDrawsTheHudInRegularWeight) {
  g.WordCount = 1;
  g.Answers[0] = "挙措進退";
  g.Paused = kSet;
  g.SavePrompt = kSet;
  h.Frames(1);
  // Pressing C while the save question is open cancels it.
  input::DispatchEvent(h.play, h.p, {media::InputKind::KeyDown, media::kKeyC, 0.0});
  // The stack's first letter, the remaining count and the score; then a scrolling letter.
  const std::pair<int, int> hudTexts[] = {{435, 445}, {150, 130}, {0, 130}};
  auto boldAt = [&](int x, int y) {
    for (const auto& t : h.Texts())
      if (t.x == x && t.y == y) return t.bold;
    // ADD_FAILURE records a missing text, since the false return alone would let the EXPECT_FALSE
    // checks pass.
    ADD_FAILURE() << "nothing drawn at " << x << ", " << y;
    return false;
  };
  auto letterText = [&] {
    const auto texts = h.Texts();
    // The scrolling letter is found by its y of 10 or 45.
    return *std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.y == 10 || t.y == 45; });
  };
  // The first frame after cancelling draws the HUD texts in regular weight while the scrolling
  // letter stays bold; the frame after that makes the HUD bold again.
  h.Frames(1);
  for (const auto& [x, y] : hudTexts) EXPECT_FALSE(boldAt(x, y)) << x << ", " << y;
  EXPECT_TRUE(letterText().bold);
  h.Frames(1);
  for (const auto& [x, y] : hudTexts) EXPECT_TRUE(boldAt(x, y)) << x << ", " << y;
}

TEST_F(HudTest, TheMeaningLineOfHintMode2WaitsForTheFirstWord) {
  for (int16_t mode : {1, 2}) {
    g.HintMode = mode;
    g.HintText = "意味";
    g.WordCount = 0;
    h.Frames(1);
    // Before the first answer, mode 1 already shows the meaning, while mode 2 shows neither the
    // meaning nor the reading.
    EXPECT_EQ(HasTextAt(h.Texts(), 5, 90), mode == 1) << "mode " << mode << " before the first word";
    EXPECT_FALSE(HasTextAt(h.Texts(), 5, 70));
    g.WordCount = 1;
    g.Answers[0] = "挙措進退";
    h.Frames(1);
    EXPECT_TRUE(HasTextAt(h.Texts(), 5, 90));
    EXPECT_EQ(HasTextAt(h.Texts(), 5, 70), mode == 2);
  }
}

TEST_F(HudTest, APlayFrameDrawsInLayers) {
  g.WordCount = 1;
  g.Answers[0] = "挙措進退";
  // One of each moving thing is placed so that every layer listed below has something to draw.
  g.Bullets[0] = {300, 300, 0, 0, kSet, kClear};
  g.Stones[0] = {100, 200, 0, 10, kSet, kClear};
  g.Letters[0] = {250, 5, 0, 0, kSet, kClear};
  g.Fragments[0] = {200, 250, 0, 0, kSet, kClear};
  g.Blasts[0] = {400, 300, 0, 0, kSet, kClear};
  g.BlastTick[0] = static_cast<int32_t>(h.p.clock);
  g.Cannon.X = 500;
  // Pausing makes the pause label the topmost layer.
  g.Paused = kSet;
  h.Frames(1);
  const std::vector<media::DrawOp>& ops = h.p.LastFrame();
  auto firstCopy = [&](Sprite s) {
    return std::find_if(ops.begin(), ops.end(),
                        [&](const media::DrawOp& op) {
                          const auto* c = std::get_if<media::CopyOp>(&op);
                          return c && c->sprite == s;
                        }) -
           ops.begin();
  };
  auto firstText = [&](int x, int y) {
    return std::find_if(ops.begin(), ops.end(),
                        [&](const media::DrawOp& op) {
                          const auto* t = std::get_if<media::RecordedText>(&op);
                          return t && t->x == x && t->y == y;
                        }) -
           ops.begin();
  };
  // Each layer is located by the index of its first op. Every index must be smaller than the next
  // one, and the background must be op 0.
  const std::vector<std::pair<const char*, long>> layers = {
      {"background", firstCopy(Sprite::Haikei)},
      {"answer stack", firstCopy(Sprite::Block)},
      {"HUD", firstText(150, 130)},
      {"bullet", firstCopy(Sprite::Tama)},
      {"stone", firstCopy(Sprite::Stone)},
      {"letter", firstText(265, 10)},
      {"cannon", firstCopy(Sprite::Hodai)},
      {"energy number", firstText(495, 354)},
      {"debris", firstCopy(Sprite::Bakuhatu)},
      {"blast mark", firstCopy(Sprite::Bakuhatu2)},
      {"pause label", firstText(200, 200)},
  };
  EXPECT_EQ(layers[0].second, 0);
  for (size_t i = 1; i < layers.size(); ++i) {
    EXPECT_LT(layers[i].second, static_cast<long>(ops.size())) << layers[i].first << " is drawn";
    EXPECT_LT(layers[i - 1].second, layers[i].second) << layers[i - 1].first << " under " << layers[i].first;
  }
}

}  // namespace

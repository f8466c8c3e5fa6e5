// The title screen and the game-over and game-clear overlays, frame by frame.
#include <gtest/gtest.h>

#include <sstream>

#include "frame/screens.h"
#include "game/flow.h"
#include "input/keyboard.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using media::Color;
using media::CopyOp;
using media::RecordedText;
using media::Sprite;
using testing_support::FramesUntilGameOver;
using testing_support::HeadlessGame;
using testing_support::LoseCannon;
using testing_support::PutSavedGame;

// Colors the expected texts are drawn in. Show prints them as rgb triples, so a wrong color shows
// up in the failure message.
constexpr Color kNavy{0, 0, 128}, kDarkGreen{0, 64, 0}, kCaptionColor{192, 64, 0}, kBlue{0, 0, 255},
    kRed{255, 0, 0};
// The expected texts are compared as whole strings by DrewText, by the erase in GameTexts and by
// Show, so each character must match what the game draws.
constexpr const char* kResumeQuestion = "前回の続きからゲームを始めますか？";
constexpr const char* kResumeAnswers = "はい・・・Ｙキー，いいえ・・・Ｎキー";
constexpr const char* kHintQuestion = "ヒントを表示しますか？";
constexpr const char* kHintAnswers = "はい・・Ｙキー,いいえ・・Ｎキー";
constexpr const char* kDoubleClickLine = "ダブルクリックするとゲームを開始します。";
constexpr const char* kShiftLine = "Shiftキーを押すとゲームを再開します。";
// Added under the end screens' own texts: the review's key.
constexpr const char* kReviewLine = "Ｒキー：ふりかえり";

// The caption comes after the question lines on every title frame in QuestionFollowsTheFlags,
// which appends it last.
const RecordedText kCaption{140, 70, 18, false, kCaptionColor, "四字熟語クイズ風シューティングゲーム"};
// The logo is expected as the very last copy of each title frame from frame 95 on.
const CopyOp kLogo{Sprite::Rogo, {0, 0, 200, 43}, 400, 400, false};

// Left edge and width of each of the five title pictures, indexed by picture number. TitleAt pairs
// them with a full height of 118 rows.
constexpr int16_t kTitleX[] = {100, 205, 289, 364, 466};
constexpr int16_t kTitleWidth[] = {105, 84, 75, 102, 111};

// Drawing operations as readable texts, so that a failure shows them.
std::string Show(const CopyOp& c) {
  // Puts sprite name, source rectangle, destination and keyed flag into one string, so that
  // EXPECT_EQ on string vectors prints a readable difference.
  std::ostringstream out;
  out << media::Info(c.sprite).name << " [" << c.src.left << "," << c.src.top << "," << c.src.right << ","
      << c.src.bottom << "] at (" << c.x << "," << c.y << ")" << (c.keyed ? " keyed" : "");
  return out.str();
}

std::string Show(const RecordedText& t) {
  std::ostringstream out;
  // int{} makes each color channel print as a number even if its type is a character type.
  out << "\"" << t.text << "\" at (" << t.x << "," << t.y << ") " << t.points << "pt" << (t.bold ? " bold" : "")
      << " rgb(" << int{t.color.r} << "," << int{t.color.g} << "," << int{t.color.b} << ")";
  return out.str();
}

// Turns a vector of either kind of operation into strings by calling the matching Show overload on
// each element.
template <typename Op>
std::vector<std::string> Show(const std::vector<Op>& ops) {
  std::vector<std::string> out;
  for (const Op& op : ops) out.push_back(Show(op));
  return out;
}

// Keeps the order in which the copies were recorded in the frame.
std::vector<std::string> CopiesOf(const HeadlessGame& h, Sprite sprite) {
  std::vector<std::string> out;
  for (const CopyOp& c : h.Copies())
    if (c.sprite == sprite) out.push_back(Show(c));
  return out;
}

// Joins the per-sprite lists in picture order 0, 1, 2 and so on. Expected vectors must therefore
// list pictures by index, not by the order they were drawn in.
std::vector<std::string> TitleCopies(const HeadlessGame& h) {
  std::vector<std::string> out;
  for (int i = 0; i < game::kTitleCount; ++i)
    for (const std::string& c : CopiesOf(h, media::TitleSprite(i))) out.push_back(c);
  return out;
}

// The texts the game itself draws, without the review's key.
std::vector<RecordedText> GameTexts(const HeadlessGame& h) {
  // Works on a copy of the recorded texts, so the erase leaves the HeadlessGame's own record
  // untouched.
  std::vector<RecordedText> texts = h.Texts();
  std::erase_if(texts, [](const RecordedText& t) { return t.text == kReviewLine; });
  return texts;
}

std::vector<std::string> Texts(const HeadlessGame& h) { return Show(GameTexts(h)); }
// LastCopy and LastText call back() unchecked, so the frame must have recorded at least one
// operation of that kind.
std::string LastCopy(const HeadlessGame& h) { return Show(h.Copies().back()); }
std::string LastText(const HeadlessGame& h) { return Show(GameTexts(h).back()); }

// Expected copy of picture i fully shown with its top at y: the whole source rectangle, keyed.
CopyOp TitleAt(int i, int16_t y) {
  return {media::TitleSprite(i), {0, 0, kTitleWidth[i], 118}, kTitleX[i], y, true};
}

// ---------------------------------------------------------------------------
// Title

TEST(ScreensTitle, PicturesFlyInAndSettleWithTheirNinetyFifthMove) {
  HeadlessGame h;
  h.Start();
  h.Frames(1);
  EXPECT_TRUE(TitleCopies(h).empty());  // 1 and 3 wholly below, 0, 2, 4 wholly above
  EXPECT_EQ(h.Copies().size(), 1u);     // the background only
  EXPECT_TRUE(h.Texts().empty());

  // Each picture moves 4 rows a frame. On frame 2, pictures 1 and 3 show their top 4 rows at y
  // 476, entering from below. By frame 42 they have risen 160 rows to 316, while pictures 0, 2 and
  // 4 show only their last 2 rows at y 0.
  h.Frames(1);
  EXPECT_EQ(TitleCopies(h), Show(std::vector<CopyOp>{{Sprite::Title1, {0, 0, 84, 4}, 205, 476, true},
                                                     {Sprite::Title3, {0, 0, 102, 4}, 364, 476, true}}));

  h.Frames(40);  // frame 42
  const std::vector<CopyOp> frame42 = {
      {Sprite::Title0, {0, 116, 105, 118}, 100, 0, true}, TitleAt(1, 316),
      {Sprite::Title2, {0, 116, 75, 118}, 289, 0, true},  TitleAt(3, 316),
      {Sprite::Title4, {0, 116, 111, 118}, 466, 0, true},
  };
  EXPECT_EQ(TitleCopies(h), Show(frame42));
  // The clip state left after frame 42 is that of picture 4, the last one drawn: rows 116 to 118
  // at y 0.
  EXPECT_EQ(h.g.ClipRect, (media::Rect{0, 116, 111, 118}));
  EXPECT_EQ(h.g.ClipY, 0);
  EXPECT_TRUE(h.Texts().empty());

  h.Frames(52);  // frame 94
  EXPECT_TRUE(h.Texts().empty());
  EXPECT_TRUE(CopiesOf(h, Sprite::Rogo).empty());

  h.Frames(1);  // frame 95: drawn 4 short of 100 on their way, then moved onto it
  std::vector<CopyOp> lastStep, settled;
  for (int i = 0; i < game::kTitleCount; ++i) {
    // Pictures with even numbers come down from above and stop at 96; odd ones come up from below
    // and stop at 104. For example, an odd picture at 316 on frame 42 gains 53 steps of 4 and ends
    // at 104.
    lastStep.push_back(TitleAt(i, i % 2 == 0 ? 96 : 104));
    settled.push_back(TitleAt(i, 100));
  }
  EXPECT_EQ(TitleCopies(h), Show(lastStep));
  // Y is 100 and DY is 0 after the move, so the pictures stay put from then on.
  for (const game::Actor& picture : h.g.TitleLetters) {
    EXPECT_EQ(picture.Y, 100);
    EXPECT_EQ(picture.DY, 0);
  }
  EXPECT_TRUE(h.DrewText(kHintQuestion));
  EXPECT_EQ(LastCopy(h), Show(kLogo));

  // Thirty frames later every picture is drawn at 100, which shows it has stopped moving.
  h.Frames(30);
  EXPECT_EQ(TitleCopies(h), Show(settled));
}

// One table row: the value put in the saved score cell, the two flags, and the question lines
// expected before the caption.
struct QuestionCase {
  int16_t savedCell;
  game::Flag askHint, modeChosen;
  std::vector<RecordedText> question;
};

// A nonzero cell (650, or the damaged -1) asks about resuming unless AskHint is set, which gives
// the navy hint question. With a zero cell, ModeChosen chooses between the dark green hint
// question and the double-click line.
std::vector<QuestionCase> QuestionCases() {
  const std::vector<RecordedText> resume = {{140, 310, 20, false, kNavy, kResumeQuestion},
                                            {160, 340, 18, false, kNavy, kResumeAnswers}};
  const std::vector<RecordedText> hintsNavy = {{50, 310, 20, false, kNavy, kHintQuestion},
                                               {60, 340, 20, false, kNavy, kHintAnswers}};
  const std::vector<RecordedText> hintsGreen = {{50, 310, 20, false, kDarkGreen, kHintQuestion},
                                                {60, 340, 20, false, kDarkGreen, kHintAnswers}};
  const std::vector<RecordedText> doubleClick = {{50, 310, 20, false, kDarkGreen, kDoubleClickLine}};
  return {
      {650, kClear, kClear, resume},     {650, kClear, kSet, resume},
      {650, kSet, kClear, hintsNavy},    {650, kSet, kSet, hintsNavy},
      {0, kClear, kClear, hintsGreen},   {0, kSet, kClear, hintsGreen},
      {0, kClear, kSet, doubleClick},    {0, kSet, kSet, doubleClick},
      {-1, kClear, kClear, resume},  // a damaged cell still shows the resume question
  };
}

TEST(ScreensTitle, QuestionFollowsTheFlags) {
  for (const QuestionCase& c : QuestionCases()) {
    // The trace names the row, so a failure shows which combination broke.
    SCOPED_TRACE("cell " + std::to_string(c.savedCell) + ", AskHint " + std::to_string(c.askHint) +
                 ", ModeChosen " + std::to_string(c.modeChosen));
    HeadlessGame h;
    h.Start();
    // The question first appears on frame 95. State is changed after that frame, so the following
    // frame shows whether the question follows the new values.
    h.Frames(95);
    h.g.SaveGrid[save::kScoreRow][save::kScoresColumn] = c.savedCell;
    h.g.AskHint = c.askHint;
    h.g.ModeChosen = c.modeChosen;
    h.Frames(1);
    std::vector<RecordedText> expected = c.question;
    expected.push_back(kCaption);
    EXPECT_EQ(Texts(h), Show(expected));
    EXPECT_EQ(LastCopy(h), Show(kLogo));
  }
}

TEST(ScreensTitle, KeysChangeTheQuestionFromTheNextFrame) {
  HeadlessGame h;
  // PutSavedGame makes the resume question appear at frame 95.
  PutSavedGame(h);
  h.Start();
  h.Frames(95);
  EXPECT_TRUE(h.DrewText(kResumeQuestion));
  // Pressing N answers the resume question, and the next frame already shows the navy hint
  // question used for the saved-game rows of the table.
  input::KeyDown(h.play, h.p, media::kKeyN);
  h.Frames(1);
  EXPECT_FALSE(h.DrewText(kResumeQuestion));
  EXPECT_EQ(Texts(h).front(), Show(RecordedText{50, 310, 20, false, kNavy, kHintQuestion}));
}

// ---------------------------------------------------------------------------
// End screens

// A game resumed from the hand-built saved game: score 650, best 15000.
void Resume(HeadlessGame& h) {
  // Answers the resume question with Y, then runs two frames.
  PutSavedGame(h);
  h.Start();
  input::KeyDown(h.play, h.p, media::kKeyY);
  h.Frames(2);
}

// Ends the resumed game by losing the cannon and running frames until the game is over, so the
// next frame draws the game-over overlay.
void GameOver(HeadlessGame& h) {
  Resume(h);
  LoseCannon(h);
  FramesUntilGameOver(h);
}

// bestBefore is set before ClearGame, and the score of 650 is judged against it. A best of 15000
// or 650 gives no new record; 600 gives one.
void Clear(HeadlessGame& h, int32_t bestBefore) {
  Resume(h);
  h.g.HighScore = bestBefore;
  game::ClearGame(h.g, h.p);
}

TEST(ScreensGameOver, PictureAndShiftLineUntilShiftThenOnlyTheHintQuestion) {
  HeadlessGame h;
  GameOver(h);
  h.Frames(1);
  // Before Shift, the game-over picture is copied whole at (200,180) and the Shift line is the
  // last game text, at y 280.
  EXPECT_EQ(CopiesOf(h, Sprite::GameOver), Show(std::vector<CopyOp>{{Sprite::GameOver, {0, 0, 300, 79}, 200, 180, true}}));
  EXPECT_EQ(LastText(h), Show(RecordedText{50, 280, 20, true, kBlue, kShiftLine}));

  // After Shift the picture is gone and the hint question takes the Shift line's place at y 280,
  // with the answers 30 rows lower.
  input::KeyDown(h.play, h.p, media::kKeyShift);
  h.Frames(1);
  EXPECT_TRUE(CopiesOf(h, Sprite::GameOver).empty());
  EXPECT_FALSE(h.DrewText(kShiftLine));
  const std::vector<std::string> texts = Texts(h);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], Show(RecordedText{50, 280, 20, true, kBlue, kHintQuestion}));
  EXPECT_EQ(texts.back(), Show(RecordedText{70, 310, 20, true, kBlue, kHintAnswers}));
}

TEST(ScreensGameClear, PictureSlidesInAndReachesTwoHundredWithItsEightiethMove) {
  HeadlessGame h;
  Clear(h, 15000);
  for (int frame = 1; frame <= 90; ++frame) {
    SCOPED_TRACE(frame);
    h.Frames(1);
    // ClearY starts at -200, rises 5 a frame and stays at 200 from frame 80. While it is negative,
    // the top -y rows are cut off and the copy lands at y 0. Frame 20 gives -100, so rows 100 to
    // 152 land at y 0; frames 1 to 9 give -195 to -155, which leaves nothing to draw.
    const int16_t y = static_cast<int16_t>(std::min(-200 + 5 * frame, 200));
    EXPECT_EQ(h.g.ClearY, y);
    std::vector<CopyOp> expected;
    if (y > -152) expected.push_back({Sprite::GameClear, {0, y < 0 ? -y : 0, 370, 152}, 150, y < 0 ? 0 : y, true});
    EXPECT_EQ(CopiesOf(h, Sprite::GameClear), Show(expected));
    // The Shift line appears exactly on the frame the picture reaches 200.
    EXPECT_EQ(h.DrewText(kShiftLine), frame >= 80);
    EXPECT_TRUE(CopiesOf(h, Sprite::NewRecord).empty());  // equal or lower score: no record
    EXPECT_FALSE(h.DrewText(" 650"));
  }
  // On the clear screen the Shift line sits at y 380, 100 rows lower than on the game-over screen.
  EXPECT_EQ(LastText(h), Show(RecordedText{50, 380, 20, true, kBlue, kShiftLine}));
}

TEST(ScreensGameClear, EqualScoreShowsNoRecord) {
  HeadlessGame h;
  // A score equal to the best is not a record; it must be strictly higher.
  Clear(h, 650);
  h.Frames(120);
  EXPECT_TRUE(h.DrewText(kShiftLine));
  EXPECT_TRUE(CopiesOf(h, Sprite::NewRecord).empty());
  EXPECT_FALSE(h.DrewText(" 650"));
}

TEST(ScreensGameClear, ShiftBeforeThePictureArrivesShowsTheHintQuestionAndStopsIt) {
  HeadlessGame h;
  Clear(h, 15000);
  // Shift is pressed at frame 20, when ClearY is -100. Thirty frames later it is still -100, so
  // the slide has stopped and the picture is no longer copied.
  h.Frames(20);
  input::KeyDown(h.play, h.p, media::kKeyShift);
  h.Frames(30);
  EXPECT_EQ(h.g.ClearY, -100);
  EXPECT_TRUE(CopiesOf(h, Sprite::GameClear).empty());
  const std::vector<std::string> texts = Texts(h);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], Show(RecordedText{50, 380, 20, true, kBlue, kHintQuestion}));
  EXPECT_EQ(texts.back(), Show(RecordedText{70, 410, 20, true, kBlue, kHintAnswers}));
}

// Beside the game's own texts, the end screens tell the review's key: last,
// smaller, at the left under everything else there, once the Shift line
// shows; the text style is left as the game's own texts left it.
TEST(ScreensReviewLine, StandsUnderTheEndScreensOwnTexts) {
  // Expected y of the review line: 360 on game over, with or without Shift, and 412 on the clear
  // screen before Shift, 442 after it.
  const struct {
    const char* name;
    bool clear, shift;
    int y;
  } cases[] = {{"game over", false, false, 360},
               {"game over, after Shift", false, true, 360},
               {"game clear", true, false, 412},
               {"game clear, after Shift", true, true, 442}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame h;
    if (c.clear) {
      Clear(h, 15000);
      h.Frames(79);
      // The clear screen has the Shift line from frame 80, so the review line must be absent after
      // 79 frames.
      EXPECT_FALSE(h.DrewText(kReviewLine)) << "not while the picture slides in";
      h.Frames(1);
    } else {
      GameOver(h);
      h.Frames(1);
    }
    if (c.shift) {
      input::KeyDown(h.play, h.p, media::kKeyShift);
      h.Frames(1);
    }
    const std::vector<RecordedText> texts = h.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(Show(texts.back()), Show(RecordedText{50, c.y, 16, true, kBlue, kReviewLine}));
    for (const RecordedText& t : GameTexts(h)) {
      // Each remaining text must end above the review line, with its bottom estimated as y +
      // points*4/3. A 20 pt line at 410 ends at 436, which is under 442.
      if (t.x >= 300) continue;  // the answer stack, the new record's score
      EXPECT_LE(t.y + t.points * 4 / 3, c.y) << Show(t);
    }
    // The review line is drawn at 16 pt, yet the drawing state afterwards must still be the end
    // screen's 20 pt bold blue.
    EXPECT_EQ(h.p.draw.font, (media::Font{20, true})) << "the end screen's style";
    EXPECT_EQ(h.p.draw.foreColor, kBlue);
  }
}

TEST(ScreensGameClear, BothOverlaysSetDrawsTheClearOverTheGameOver) {
  HeadlessGame h;
  GameOver(h);
  // Clearing after game over leaves both overlays active at once.
  game::ClearGame(h.g, h.p);
  h.Frames(80);
  const std::vector<CopyOp> copies = h.Copies();
  // find_if gives the first copy of each sprite, so comparing the iterators compares positions in
  // drawing order.
  const auto over = std::find_if(copies.begin(), copies.end(), [](auto& c) { return c.sprite == Sprite::GameOver; });
  const auto clear = std::find_if(copies.begin(), copies.end(), [](auto& c) { return c.sprite == Sprite::GameClear; });
  ASSERT_NE(over, copies.end());
  ASSERT_NE(clear, copies.end());
  EXPECT_LT(over, clear);
}

// ---------------------------------------------------------------------------
// New record

const RecordedText kRedScore{320, 30, 28, true, kRed, " 650"};
// The new-record picture is copied whole at (100,5).
const CopyOp kNewRecord{Sprite::NewRecord, {0, 0, 380, 193}, 100, 5, true};

TEST(ScreensNewRecord, ScoreAndBlinkingPictureAppearWithTheShiftLine) {
  HeadlessGame h;
  Clear(h, 600);
  h.Frames(79);
  EXPECT_FALSE(h.DrewText(" 650"));
  EXPECT_TRUE(CopiesOf(h, Sprite::NewRecord).empty());
  h.Frames(1);  // the picture reaches 200; more than 300 ms have passed
  EXPECT_EQ(CopiesOf(h, Sprite::NewRecord), std::vector<std::string>{Show(kNewRecord)});
  EXPECT_EQ(LastText(h), Show(kRedScore));
  // BlinkTick takes the clock of the frame on which the record first shows, and that starts the
  // first phase.
  EXPECT_EQ(h.g.BlinkTick, static_cast<int32_t>(h.p.clock));

  // At 16 ms a frame a phase lasts 19 frames: 304 ms is the first above 300.
  for (int frame = 1; frame <= 60; ++frame) {
    SCOPED_TRACE(frame);
    h.Frames(1);
    // The picture is visible on frames 1 to 18 (288 ms), hidden on frames 19 to 37, and visible
    // again from frame 38.
    const bool visible = (frame / 19) % 2 == 0;
    EXPECT_EQ(CopiesOf(h, Sprite::NewRecord).size(), visible ? 1u : 0u);
    EXPECT_EQ(LastText(h), Show(kRedScore));  // every frame, not blinking
  }
}

TEST(ScreensNewRecord, PhaseChangesOnlyWhenMoreThan300MsHavePassed) {
  HeadlessGame h;
  Clear(h, 600);
  h.Frames(80);
  ASSERT_EQ(h.g.BlinkOn, kSet);
  // The clock is set by hand and DrawEndOverlays is called without advancing the game, so only
  // elapsed time decides the phase. At 301 the phase flips off and restarts; 601 is only 300 after
  // that, and 602 flips it back on.
  const uint32_t start = h.p.clock;
  struct Step {
    uint32_t at;  // ms after the phase began
    bool visible;
  } steps[] = {{300, true}, {301, false}, {601, false}, {602, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    h.p.clock = start + s.at;
    frame::DrawEndOverlays(h.g, h.p);
    h.p.Flip();
    EXPECT_EQ(CopiesOf(h, Sprite::NewRecord).size(), s.visible ? 1u : 0u);
    EXPECT_TRUE(h.DrewText(" 650"));
  }
}

TEST(ScreensNewRecord, FirstPhaseInvertsWhatAnEarlierRecordScreenLeft) {
  HeadlessGame h;
  Resume(h);
  // BlinkOn is set as an earlier record screen would leave it. The first phase inverts it, so the
  // picture starts hidden while the score still shows.
  h.g.BlinkOn = kSet;
  h.g.HighScore = 600;
  game::ClearGame(h.g, h.p);
  h.Frames(80);
  EXPECT_EQ(h.g.BlinkOn, kClear);
  EXPECT_TRUE(CopiesOf(h, Sprite::NewRecord).empty());
  EXPECT_EQ(LastText(h), Show(kRedScore));
}

TEST(ScreensNewRecord, ScoreIsDrawnWithItsLeadingBlank) {
  HeadlessGame h;
  Resume(h);
  // The score is set directly, and the red text is that number with one leading blank, as " 650"
  // is for 650.
  h.g.Score = 40000;
  h.g.HighScore = 600;
  game::ClearGame(h.g, h.p);
  // 85 frames run past the picture's arrival at frame 80, when the score first shows.
  h.Frames(85);
  EXPECT_EQ(LastText(h), Show(RecordedText{320, 30, 28, true, kRed, " 40000"}));
}

}  // namespace

// The letter blocks and the answer row: a shot followed from the cannon to
// the score, placing, the hint following the letters, judging a row and its
// awards, wrapping around the screen, drawing, and the end of a round.

#include "game/letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/bullets.h"
#include "game/idioms.h"
#include "media/utf8.h"
#include "input/mouse.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using testing_support::HeadlessGame;

// Idioms with no character in common: 挙措進退, 気宇壮大, 千紫万紅.
constexpr int16_t kPlainCandidates[3] = {0, 1, 3};

// Each test begins in play with hint mode 1, the three candidates that share no character, every
// letter parked far away, and no recorded effects, so Played() sees only what the test itself
// causes.
class LettersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Start();
    h.StartPlaying(1);
    UseCandidates(kPlainCandidates[0], kPlainCandidates[1], kPlainCandidates[2]);
    // Parking every letter keeps the round's own letters out of the bullets' paths and out of the
    // row.
    for (int b = 0; b < game::kLetterCount; ++b) Park(b);
    h.p.effects.clear();
  }

  // Known candidates; letter i carries character i of the three idioms.
  void UseCandidates(int16_t a, int16_t b, int16_t c) {
    // The twelve letters are the candidates' characters in order, so with candidates 0, 1, 3
    // letters 4 to 7 spell 気宇壮大; the gold bonus is cleared and the hint set to the first
    // candidate, matching a fresh round.
    g.Candidates = {a, b, c};
    const std::string letters = game::CandidateLetters(g);
    for (int i = 0; i < game::kLetterCount; ++i) g.LetterText[i] = media::CodePointAt(letters, i);
    g.GoldBonus = kClear;
    g.HintIdiom = a;
    g.HintText = g.Meaning[a];
  }

  // A scrolling letter far off to the right, out of every bullet's way.
  void Park(int b) { g.Letters[b] = {2000, static_cast<int16_t>(b < 6 ? 5 : 40), -4, 0, kSet, kClear}; }

  // A caught letter that passes below the answer row at the next update.
  void ArriveNext(int b, int16_t x = 300) { g.Letters[b] = {x, g.RowY, 0, 1, kSet, kSet}; }

  // One letter update: moves every active letter, places those reaching the row and judges a full
  // row.
  void Update() { game::UpdateLetters(g, h.p); }

  // The letters arrive one a frame and spell `word` in that order.
  void AssembleRow(std::initializer_list<int> letters, const std::string& word) {
    // All texts are set before any letter moves; then each letter arrives and is updated
    // separately, so placement follows the list order, one letter per frame.
    int k = 0;
    for (int b : letters) g.LetterText[b] = media::CodePointAt(word, k++);
    for (int b : letters) {
      ArriveNext(b);
      Update();
    }
  }

  // Only play events count, so stops or other calls for the same effect are ignored.
  std::vector<media::EffectEvent> Played(int index) const {
    std::vector<media::EffectEvent> out;
    for (const media::EffectEvent& e : h.p.effects)
      if (e.play && e.index == index) out.push_back(e);
    return out;
  }

  HeadlessGame h{5};
  // Declared after h, so it is initialised after h and refers to a constructed game.
  game::Game& g = h.g;
};

TEST_F(LettersTest, AShotFollowedFromTheCannonToTheScore) {
  // Letter 4 (気) scrolls right and stands at x 100 when the bullet reaches it.
  g.Letters[4] = {36, 5, 4, 0, kSet, kClear};
  // The bullet leaves from the mouse x plus 20, at x 100 and y 369.
  input::MouseMove(g, 80);
  input::MouseDown(g, h.p, media::kButtonLeft);
  ASSERT_EQ(g.Bullets[0].Active, kSet);
  EXPECT_EQ(g.Bullets[0].X, 100);
  EXPECT_EQ(g.Bullets[0].Y, 369);

  // Bullets move and test their hits before letters move in each frame of this test.
  auto frame = [&] {
    game::UpdateBullets(g, h.p);
    Update();
  };
  // Sixteen frames bring the bullet close but not yet onto letter 4.
  for (int f = 1; f <= 16; ++f) frame();
  EXPECT_EQ(g.Letters[4].Caught, kClear);
  game::UpdateBullets(g, h.p);  // the 17th test, at y 29, catches it
  EXPECT_EQ(g.Letters[4].Caught, kSet);
  EXPECT_EQ(g.Letters[4].X, 100);
  EXPECT_EQ(g.Letters[4].DX, 16);  // (420 - 100) / 20
  EXPECT_EQ(g.Letters[4].DY, 21);  // (440 - 5) / 20, rounded down
  EXPECT_EQ(g.Bullets[0].Active, kClear);
  // The catch plays effect 9 once, panned to the left for a letter at x 100.
  ASSERT_EQ(Played(9).size(), 1u);
  EXPECT_EQ(Played(9)[0].pan, -2200);
  Update();

  // 5 + 21 * 20 = 425 is still above the row; the next move passes it.
  for (int f = 0; f < 19; ++f) frame();
  // Still short of row 440, and no slot is taken yet.
  EXPECT_EQ(g.Letters[4].Y, 425);
  EXPECT_EQ(g.SlotX, 420);
  // This move passes the row, so the letter snaps to the free slot and the row's y, stops, and the
  // next slot moves 50 pixels right.
  frame();
  EXPECT_EQ(g.Letters[4].X, 420);
  EXPECT_EQ(g.Letters[4].Y, 440);
  EXPECT_EQ(g.Letters[4].DX, 0);
  EXPECT_EQ(g.Letters[4].DY, 0);
  EXPECT_EQ(g.SlotX, 470);
  EXPECT_EQ(g.Answers[0], "気");
  // 気 is in candidate 1 only, so in hint mode 1 the hint follows the placed letter there.
  EXPECT_EQ(g.HintIdiom, 1) << "the hint follows the letter to its idiom";
  EXPECT_EQ(g.HintText, g.Meaning[1]);

  // The other three letters complete the row: 50 points in hint mode 1, the row rises 30 pixels,
  // the slot returns to 420, the idiom is marked solved, the four letters go and effect 1 plays
  // once.
  for (int b : {5, 6, 7}) {
    ArriveNext(b);
    Update();
  }
  EXPECT_EQ(g.Answers[0], "気宇壮大");
  EXPECT_EQ(g.WordCount, 1);
  EXPECT_EQ(g.Score, 50);
  EXPECT_EQ(g.RowY, 410);
  EXPECT_EQ(g.SlotX, 420);
  EXPECT_EQ(g.AnswerIdiom[0], 1);
  EXPECT_EQ(g.Solved[1], kSet);
  for (int b : {4, 5, 6, 7}) EXPECT_EQ(g.Letters[b].Active, kClear) << "letter " << b;
  ASSERT_EQ(Played(1).size(), 1u);
  EXPECT_EQ(Played(1)[0].pan, 0);
  EXPECT_EQ(g.HintIdiom, 0) << "the first unsolved candidate is the hint again";
}

// A step that ends exactly on the row's y stops there without taking a slot; the slot is taken
// only in the next update.
TEST_F(LettersTest, AFlyingBlockExactlyAtTheRowIsPlacedOnlyInTheNextFrame) {
  g.Letters[8] = {300, static_cast<int16_t>(g.RowY - 5), 0, 5, kSet, kSet};
  Update();
  EXPECT_EQ(g.Letters[8].Y, g.RowY);
  EXPECT_EQ(g.SlotX, 420);
  Update();
  EXPECT_EQ(g.Letters[8].Y, g.RowY);
  EXPECT_EQ(g.Letters[8].X, 420);
  EXPECT_EQ(g.SlotX, 470);
}

// The letters arrive in the same frame in the listed order 9, 2, 6, 4, but are placed by index 2,
// 4, 6, 9, which spells the word.
TEST_F(LettersTest, BlocksArrivingInTheSameFrameArePlacedInIndexOrder) {
  g.LetterText[2] = "気";
  g.LetterText[4] = "宇";
  g.LetterText[6] = "壮";
  g.LetterText[9] = "大";
  for (int b : {9, 2, 6, 4}) ArriveNext(b);
  Update();
  EXPECT_EQ(g.Answers[0], "気宇壮大");
  EXPECT_EQ(g.WordCount, 1);
}

// Letter 3 steps to 420 and letter 5 to 425, both past the new row 410: each takes the row as it
// is now and the next free slot, in index order.
TEST_F(LettersTest, ABlockTakesTheSlotFreeAtItsArrivalAndTheCurrentRow) {
  // Both were aimed at slot 420 of row 440; a row was completed meanwhile.
  g.RowY = 410;
  g.Letters[3] = {400, 400, 1, 20, kSet, kSet};
  g.Letters[5] = {380, 405, 1, 20, kSet, kSet};
  Update();
  EXPECT_EQ(g.Letters[3].X, 420);
  EXPECT_EQ(g.Letters[3].Y, 410);
  EXPECT_EQ(g.Letters[5].X, 470);
  EXPECT_EQ(g.Letters[5].Y, 410);
}

// One placed letter with some candidates already solved, and the hint expected afterwards.
struct HintCase {
  const char* name;
  std::vector<int16_t> solved;
  const char* letter;
  int16_t hint;  // -1: unchanged
};

class HintFollowsTest : public LettersTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintFollowsTest, InHintMode1TheHintFollowsAPlacedLetter) {
  const HintCase& c = GetParam();
  UseCandidates(5, 75, 82);  // 一心不乱, 一心同体, 一騎当千: 一 is in all three
  for (int16_t idiom : c.solved) g.Solved[idiom] = kSet;
  // Candidate 99 is not one of the three, so an unchanged hint can be told apart from a chosen
  // one.
  g.HintIdiom = 99;
  g.HintText = g.Meaning[99];
  g.LetterText[0] = c.letter;
  ArriveNext(0);
  Update();
  const int16_t expected = c.hint < 0 ? 99 : c.hint;
  EXPECT_EQ(g.HintIdiom, expected);
  EXPECT_EQ(g.HintText, g.Meaning[expected]);
}

// The hint moves to the first unsolved candidate that holds the letter; when only solved
// candidates hold it, it stays where it was.
INSTANTIATE_TEST_SUITE_P(Cases, HintFollowsTest,
                         ::testing::Values(HintCase{"OnlyInTheThirdCandidate", {}, "騎", 82},
                                           HintCase{"InTheSecondCandidate", {}, "同", 75},
                                           HintCase{"SharedGoesToTheFirst", {}, "一", 5},
                                           HintCase{"SharedSkipsSolved", {5}, "一", 75},
                                           HintCase{"SharedSkipsTwoSolved", {5, 75}, "一", 82},
                                           HintCase{"OnlyInSolvedCandidates", {5, 75, 82}, "一", -1},
                                           HintCase{"OnlyInASolvedCandidate", {75}, "同", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mode 2 gives no hint while playing: placing letters and a wrong row (千紫万大) leave the hint and
// the last reading alone, and only a correct row, paying 100, shows that idiom's reading and
// meaning.
TEST_F(LettersTest, InHintMode2PlacingAndJudgingLeaveTheHintToTheLastSolvedIdiom) {
  g.HintMode = 2;
  g.HintText = "前の意味";
  g.LastReading = "まえのよみ";
  AssembleRow({8, 9, 10}, "千紫万");
  EXPECT_EQ(g.HintText, "前の意味");
  AssembleRow({11}, "大");  // a wrong row
  EXPECT_EQ(g.HintText, "前の意味");
  EXPECT_EQ(g.LastReading, "まえのよみ");
  AssembleRow({4, 5, 6, 7}, "気宇壮大");
  EXPECT_EQ(g.Score, 100);
  EXPECT_EQ(g.LastReading, g.Reading[1]);
  EXPECT_EQ(g.HintText, g.Meaning[1]);
}

// After a wrong row the hint moves to the first unsolved candidate, here 1 because 0 is solved,
// regardless of the hint it had before.
TEST_F(LettersTest, AfterAWrongRowTheHintIsTheFirstUnsolvedCandidate) {
  g.Solved[kPlainCandidates[0]] = kSet;
  g.HintIdiom = kPlainCandidates[2];
  AssembleRow({0, 1, 2, 3}, "挙措進大");
  EXPECT_EQ(g.HintIdiom, kPlainCandidates[1]);
  EXPECT_EQ(g.HintText, g.Meaning[kPlainCandidates[1]]);
}

// The state before a correct row and the awards expected after it.
struct AwardCase {
  const char* name;
  int16_t hintMode;
  int32_t score;
  int16_t lives;
  int32_t lifeMark;
  int16_t roundWords;
  bool goldInRow;
  int32_t scoreAfter;
  int16_t livesAfter;
  int32_t lifeMarkAfter;
};

class RowAwardTest : public LettersTest, public ::testing::WithParamInterface<AwardCase> {};

// Letter 6 is the gold letter; in the order 4, 5, 6, 7 it fills the third slot, so GoldPos[0] is
// 3, while a row without it keeps the bonus and leaves GoldPos[0] at 0.
TEST_P(RowAwardTest, ACorrectRowPaysScoreAndEnergy) {
  const AwardCase& c = GetParam();
  g.HintMode = c.hintMode;
  g.Score = c.score;
  g.Lives = c.lives;
  g.LifeMark = c.lifeMark;
  g.RoundWords = c.roundWords;
  g.GoldBonus = kSet;
  // Letter 6 is the gold block; it is in the row only when asked for.
  AssembleRow({4, 5, c.goldInRow ? 6 : 8, 7}, "気宇壮大");
  EXPECT_EQ(g.Score, c.scoreAfter);
  EXPECT_EQ(g.Lives, c.livesAfter);
  EXPECT_EQ(g.LifeMark, c.lifeMarkAfter);
  EXPECT_EQ(g.RoundWords, c.roundWords + 1);
  EXPECT_EQ(g.GoldBonus, c.goldInRow ? kClear : kSet);
  EXPECT_EQ(g.GoldPos[0], c.goldInRow ? 3 : 0);
}

// The cases trace each award: a row pays 50 (100 without hints) and ten times that with gold; gold
// gives a life, reaching the mark plus 1000 gives a life and moves the mark to the new score (0 to
// 1000), reaching 6000 gives one (5950 to 6000 with mark 5500), and the third row of a round gives
// one. All four together take lives from 10 to 14, but never above 20.
INSTANTIATE_TEST_SUITE_P(Cases, RowAwardTest,
                         ::testing::Values(AwardCase{"PlainHints", 1, 0, 10, 0, 0, false, 50, 10, 0},
                                           AwardCase{"PlainNoHints", 2, 0, 10, 0, 0, false, 100, 10, 0},
                                           AwardCase{"GoldHints", 1, 0, 10, 0, 0, true, 500, 11, 0},
                                           AwardCase{"GoldNoHintsReachesTheMark", 2, 0, 10, 0, 0, true, 1000, 12, 1000},
                                           AwardCase{"ReachingSixThousand", 1, 5950, 10, 5500, 0, false, 6000, 11,
                                                     5500},
                                           AwardCase{"BelowSixThousand", 1, 5900, 10, 5500, 0, false, 5950, 10, 5500},
                                           AwardCase{"ReachingTheMark", 1, 950, 10, 0, 0, false, 1000, 11, 1000},
                                           AwardCase{"BelowTheMark", 1, 940, 10, 0, 0, false, 990, 10, 0},
                                           AwardCase{"ThirdRowOfTheRound", 1, 0, 10, 0, 2, false, 50, 11, 0},
                                           AwardCase{"FourthRowOfTheRound", 1, 0, 10, 0, 3, false, 50, 10, 0},
                                           AwardCase{"AllFourAwards", 1, 5950, 10, 5000, 2, true, 6450, 14, 6450},
                                           AwardCase{"NeverAboveTwenty", 1, 5950, 19, 5000, 2, true, 6450, 20, 6450},
                                           AwardCase{"MarkMovesAtTwenty", 1, 950, 20, 0, 2, false, 1000, 20, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Letter 6 is inserted at each slot in turn and the last letter dropped, so the gold letter ends
// in that slot; GoldBonus is set again each pass because a gold row clears it, and each gold row
// adds 500.
TEST_F(LettersTest, TheGoldPositionIsTheSlotOfTheGoldBlock) {
  for (int slot = 1; slot <= 4; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    std::vector<int> order{4, 5, 7, 8};
    order.insert(order.begin() + slot - 1, 6);
    order.pop_back();
    g.GoldBonus = kSet;
    const int16_t row = g.WordCount;
    AssembleRow({order[0], order[1], order[2], order[3]}, "気宇壮大");
    EXPECT_EQ(g.GoldPos[row], slot);
    EXPECT_EQ(g.Score, 500 * (row + 1));
  }
}

// A wrong row pays nothing and does not rise: it is emptied, its letters go, and effect 2 plays
// instead of effect 1.
TEST_F(LettersTest, AWrongRowIsThrownAwayWithoutScore) {
  g.Score = 700;
  g.Lives = 7;
  g.RoundWords = 2;
  AssembleRow({4, 5, 6, 7}, "気宇大壮");
  EXPECT_EQ(g.Score, 700);
  EXPECT_EQ(g.Lives, 7);
  EXPECT_EQ(g.RoundWords, 2);
  EXPECT_EQ(g.WordCount, 0);
  EXPECT_EQ(g.RowY, 440);
  EXPECT_EQ(g.SlotX, 420);
  EXPECT_EQ(g.Answers[0], "");
  for (int b : {4, 5, 6, 7}) EXPECT_EQ(g.Letters[b].Active, kClear) << "letter " << b;
  EXPECT_EQ(Played(1).size(), 0u);
  ASSERT_EQ(Played(2).size(), 1u);
  EXPECT_EQ(Played(2)[0].pan, 0);
}

// A wrong row keeps the gold bonus unless letter 6 is in it; losing the bonus that way records no
// gold position.
TEST_F(LettersTest, AWrongRowLosesTheGoldBonusOnlyWithTheGoldBlock) {
  g.GoldBonus = kSet;
  AssembleRow({4, 5, 7, 8}, "気宇大壮");
  EXPECT_EQ(g.GoldBonus, kSet);
  AssembleRow({0, 1, 6, 2}, "挙措退進");
  EXPECT_EQ(g.GoldBonus, kClear);
  EXPECT_EQ(g.GoldPos[0], 0);
}

// Letter 6 stops at the row's y in the frame letter 7 completes the row, before taking a slot; it
// is still removed with the row and its gold still pays, 500 points.
TEST_F(LettersTest, ABlockStandingAtTheRowIsRemovedWithIt) {
  AssembleRow({4, 5, 8}, "気宇壮");
  // Letter 6 reaches the row's y exactly in the frame letter 7 completes it.
  g.GoldBonus = kSet;
  g.Letters[6] = {470, static_cast<int16_t>(g.RowY - 10), 0, 10, kSet, kSet};
  g.LetterText[7] = "大";
  ArriveNext(7);
  Update();
  EXPECT_EQ(g.Answers[0], "気宇壮大");
  EXPECT_EQ(g.Letters[6].Active, kClear);
  EXPECT_EQ(g.Score, 500) << "the gold block counts as part of the row";
  EXPECT_EQ(g.GoldBonus, kClear);
}

// Solved is not checked when judging: spelling the idiom again is a second correct row paying
// another 50.
TEST_F(LettersTest, ASolvedIdiomSpelledAgainIsCorrectAgain) {
  AssembleRow({4, 5, 6, 7}, "気宇壮大");
  AssembleRow({0, 1, 2, 3}, "気宇壮大");
  EXPECT_EQ(g.WordCount, 2);
  EXPECT_EQ(g.Answers[1], "気宇壮大");
  EXPECT_EQ(g.AnswerIdiom[1], 1);
  EXPECT_EQ(g.Score, 100);
}

// The row rises 30 pixels for each solved word, from 440 up to 140, and then stays; each case
// starts with RowY where that many words would leave it, and the letters are placed at the row
// before it rises.
TEST_F(LettersTest, TheRowClimbsTenTimesThenStaysAtTheTop) {
  const std::pair<int16_t, int16_t> cases[] = {{0, 410}, {1, 380}, {8, 170}, {9, 140}, {10, 140}, {150, 140}};
  for (const auto& [wordCount, rowYAfter] : cases) {
    g.WordCount = wordCount;
    g.RowY = static_cast<int16_t>(std::max(440 - 30 * wordCount, 140));
    const int16_t rowY = g.RowY;
    AssembleRow({4, 5, 6, 7}, "気宇壮大");
    EXPECT_EQ(g.RowY, rowYAfter) << "row " << wordCount;
    EXPECT_EQ(g.WordCount, wordCount + 1);
    EXPECT_EQ(g.Answers[wordCount], "気宇壮大");
    for (int b : {4, 5, 6, 7}) {
      EXPECT_EQ(g.Letters[b].Y, rowY);
      EXPECT_EQ(g.Letters[b].Active, kClear);
    }
  }
}

struct WrapCase {
  int16_t dx;
  int16_t x;
  int16_t xAfter;
};

// The bound is checked after each move: 636 + 4 = 640 stays, 637 + 4 = 641 wraps to -80; -46 - 4 =
// -50 stays, -47 - 4 = -51 wraps to 660, and so does a still block already at -51.
TEST_F(LettersTest, BlocksWrapAroundTheScreen) {
  const WrapCase cases[] = {
      {4, 636, 640}, {4, 637, -80}, {6, 640, -80}, {-4, -46, -50}, {-4, -47, 660}, {-6, -50, 660}, {0, -51, 660},
  };
  for (const WrapCase& c : cases) {
    g.Letters[0] = {c.x, 5, c.dx, 0, kSet, kClear};
    Update();
    EXPECT_EQ(g.Letters[0].X, c.xAfter) << "dx " << c.dx << " from " << c.x;
  }
}

// With DY 0 a caught block never reaches the row, so no slot is taken however long it moves.
TEST_F(LettersTest, ACaughtBlockWithoutDownwardStepWrapsAndNeverArrives) {
  g.Letters[3] = {630, 200, 5, 0, kSet, kSet};
  for (int f = 0; f < 200; ++f) Update();
  EXPECT_EQ(g.SlotX, 420);
  EXPECT_EQ(g.Letters[3].Y, 200);
  // 645 wraps at the 3rd move and again at the 148th; 52 moves on from -80.
  EXPECT_EQ(g.Letters[3].X, 180);
}

// Only active blocks that are at least partly on screen are drawn; letter 1 ends at x -20 after
// its move and is drawn clipped at x 0, and its text stays at block x + 15 (-5), y + 5. Letter 9
// at 1000 is not drawn at all.
TEST_F(LettersTest, EveryActiveBlockIsDrawnClippedWithItsLetter) {
  g.GoldBonus = kSet;
  for (int b = 0; b < game::kLetterCount; ++b) g.Letters[b].Active = kClear;
  g.Letters[1] = {-16, 5, -4, 0, kSet, kClear};    // half over the left edge after the move
  g.Letters[6] = {204, 40, -4, 0, kSet, kClear};   // the gold letter
  g.Letters[9] = {1004, 40, -4, 0, kSet, kClear};  // wholly off screen
  Update();
  h.p.Flip();
  const std::vector<media::CopyOp> copies = h.Copies();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].sprite, media::Sprite::Block);
  EXPECT_EQ(copies[0].src, (media::Rect{20, 0, 50, 30}));
  EXPECT_EQ(copies[0].x, 0);
  EXPECT_EQ(copies[0].y, 5);
  EXPECT_TRUE(copies[0].keyed);
  EXPECT_EQ(copies[1].sprite, media::Sprite::GoldBlock);
  EXPECT_EQ(copies[1].x, 200);
  EXPECT_EQ(copies[1].y, 40);
  EXPECT_TRUE(copies[1].keyed);
  const std::vector<media::RecordedText> texts = h.Texts();
  ASSERT_GE(texts.size(), 2u);
  for (const media::RecordedText& t : texts) {
    EXPECT_EQ(t.points, 13);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.color, (media::Color{255, 255, 255}));
  }
  EXPECT_EQ(texts[0].x, -5);
  EXPECT_EQ(texts[0].y, 10);
  EXPECT_EQ(texts[0].text, g.LetterText[1]);
  EXPECT_EQ(texts[1].x, 215);
  EXPECT_EQ(texts[1].y, 45);
  EXPECT_EQ(texts[1].text, g.LetterText[6]);

  // With the bonus gone, letter 6 is drawn with the plain block sprite.
  g.GoldBonus = kClear;
  Update();
  h.p.Flip();
  EXPECT_EQ(h.Copies()[1].sprite, media::Sprite::Block) << "letter 6 is plain once the bonus is gone";
}

// Letters 4 to 6 are drawn before the row is judged and letter 7 after its placement in the fourth
// slot (570, 440), so the completing block still appears in that frame.
TEST_F(LettersTest, TheBlockThatCompletesARowIsStillDrawnInThatFrame) {
  AssembleRow({4, 5, 6}, "気宇壮");
  for (int b : {0, 1, 2, 3, 8, 9, 10, 11}) g.Letters[b].Active = kClear;
  g.LetterText[7] = "大";
  ArriveNext(7);
  h.p.Flip();
  Update();
  h.p.Flip();
  EXPECT_EQ(g.WordCount, 1);
  // Letters 4 to 6 were drawn before the row was judged; letter 7 after it.
  const std::vector<media::CopyOp> copies = h.Copies();
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_EQ(copies[3].x, 570);
  EXPECT_EQ(copies[3].y, 440);
  EXPECT_EQ(h.Texts().back().text, "大");
}

// While the cannon is gone, letters already caught still arrive and score; the frame after the
// round's last letter goes brings the cannon back at y 369 with a new set of letters.
TEST_F(LettersTest, AfterTheCannonIsDestroyedBlocksStillArriveAndTheNextRoundShowsIt) {
  for (int b = 0; b < game::kLetterCount; ++b) g.Letters[b].Active = kClear;
  g.Dying = kSet;
  g.Cannon.Active = kClear;
  const std::string word = "気宇壮大";
  for (int k = 0; k < 4; ++k) {
    g.LetterText[4 + k] = media::CodePointAt(word, k);
    ArriveNext(4 + k);
    h.Frames(1);
  }
  EXPECT_EQ(g.WordCount, 1);
  EXPECT_EQ(g.Score, 50);
  EXPECT_EQ(g.Cannon.Active, kClear);
  h.Frames(1);
  EXPECT_EQ(g.Cannon.Active, kSet);
  EXPECT_EQ(g.Cannon.Y, 369);
  EXPECT_EQ(g.Letters[0].Active, kSet);
}

// The completing update still found active blocks, so the new round begins one update later:
// DrawCount advances by 3, the slot resets, and all twelve letters are active and uncaught at a
// screen edge, not yet moved.
TEST_F(LettersTest, TheRoundEndsInTheFrameAfterTheLastBlockIsGone) {
  for (int b = 0; b < game::kLetterCount; ++b) g.Letters[b].Active = kClear;
  const int16_t drawCount = g.DrawCount;
  AssembleRow({4, 5, 6, 7}, "気宇壮大");
  EXPECT_EQ(g.DrawCount, drawCount) << "the frame that removed the row still found active blocks";
  Update();
  EXPECT_EQ(g.DrawCount, drawCount + 3);
  EXPECT_EQ(g.SlotX, 420);
  for (const game::Actor& letter : g.Letters) {
    EXPECT_EQ(letter.Active, kSet);
    EXPECT_EQ(letter.Caught, kClear);
  }
  // The new blocks have not moved yet.
  EXPECT_TRUE(g.Letters[0].X == 0 || g.Letters[0].X == 640) << g.Letters[0].X;
}

// With CycleCount 2 and DrawCount at the table size of 102, an emptied round shows the game clear
// instead of dealing new letters, and DrawCount stays where it was.
TEST_F(LettersTest, TheLastRoundOfTheGameEndsInTheGameClear) {
  for (int b = 0; b < game::kLetterCount; ++b) g.Letters[b].Active = kClear;
  g.CycleCount = 2;
  g.DrawCount = 102;
  Update();
  EXPECT_EQ(g.ClearShown, kSet);
  EXPECT_EQ(g.DrawCount, 102);
  for (const game::Actor& letter : g.Letters) EXPECT_EQ(letter.Active, kClear);
}

}  // namespace

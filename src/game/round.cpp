/*
 * Sets up each round: the cannon comes back, the row in progress and falling stones are cleared,
 * and the twelve blocks start in two rows all moving one way at one speed. The candidates are
 * drawn before they are recorded in the history and before their letters are shuffled onto the
 * blocks; one round in ten brings the gold block.
 */
#include "game/round.h"

#include <array>

#include "game/effects.h"
#include "game/history.h"
#include "game/idioms.h"
#include "media/utf8.h"

namespace game {

namespace {

int16_t RoundSpeed(const Game& g, media::Platform& p) {
  if (g.Score < 2500 * g.HintMode) return 4;
  // Truncation gives 3 to 6 px per frame.
  return static_cast<int16_t>(p.Random() * 4 + 3);
}

// Upper row 120 px apart from x 0 (or 640); the lower row interleaves.
int16_t StartX(int i, bool movingRight) {
  // Moving right, the upper row starts at x 0, -120 … -600 and the lower at -60 … -660.
  if (i < 6) return static_cast<int16_t>(movingRight ? -120 * i : 640 + 120 * i);
  return static_cast<int16_t>(movingRight ? -60 - 120 * (i - 6) : 700 + 120 * (i - 6));
}

void ShuffleLetters(Game& g, media::Platform& p) {
  const std::string letters = CandidateLetters(g);
  std::array<bool, kLetterCount> used{};
  for (int i = 0; i < kLetterCount; ++i) {
    int pos;
    do {
      pos = RandomBelow(p, kLetterCount);
    } while (used[pos]);
    used[pos] = true;
    g.LetterText[i] = media::CodePointAt(letters, pos);
  }
}

}  // namespace

void NewRound(Game& g, media::Platform& p) {
  g.RoundWords = 0;
  g.Cannon.Active = kSet;
  g.Cannon.Y = kCannonY;
  g.SlotX = kFirstSlotX;
  g.Answers[g.WordCount].clear();
  for (Actor& stone : g.Stones) stone.Active = kClear;

  const bool movingRight = RandomBelow(p, 2) == 0;
  const int16_t speed = RoundSpeed(g, p);
  for (int i = 0; i < kLetterCount; ++i) {
    Actor& letter = g.Letters[i];
    letter.Active = kSet;
    letter.Caught = kClear;
    letter.DX = movingRight ? speed : static_cast<int16_t>(-speed);
    letter.DY = 0;
    letter.X = StartX(i, movingRight);
    letter.Y = i < 6 ? 5 : 40;
  }

  DrawCandidates(g, p);
  RecordRound(g);
  ShuffleLetters(g, p);

  if (RandomBelow(p, 10) == 0) {
    g.GoldBonus = kSet;
    p.PlayEffect(kBonusSound, kCentre);
  }
}

}  // namespace game


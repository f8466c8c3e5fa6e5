/*
 * Runs the round's blocks each frame: moves and wraps them, lays a block that has dropped below
 * the answer row into the next free slot, and judges the row once its last slot is filled. A
 * correct row scores, may add lives, is recorded in the history and removed, and moves the row up;
 * a wrong row buzzes and is removed empty. When no block is left the game clears after its last
 * draw or starts the next round.
 */
#include "game/letters.h"

#include <cmath>

#include "game/blit.h"
#include "game/effects.h"
#include "game/flow.h"
#include "game/history.h"
#include "game/idioms.h"
#include "game/round.h"
#include "media/utf8.h"
#include "media/draw.h"

namespace game {

namespace {

constexpr media::Color kWhite{255, 255, 255};

void AddLife(Game& g) {
  if (g.Lives < kMaxLives) ++g.Lives;
}

bool GoldInRow(const Game& g) {
  return g.GoldBonus == kSet && g.Letters[6].Active == kSet && g.Letters[6].Y == g.RowY;
}

void RemoveRow(Game& g) {
  for (Actor& letter : g.Letters)
    if (letter.Y == g.RowY) letter.Active = kClear;
}

void SetHint(Game& g, int16_t idiom) {
  g.HintText = g.Meaning[idiom];
  g.HintIdiom = idiom;
}

// In hint mode 1 the hint follows a placed letter to the first unsolved
// candidate that contains it.
void HintFollowsLetter(Game& g, int b) {
  const std::string letters = CandidateLetters(g);
  for (int k = 0; k < 3 * 4; ++k) {
    if (media::CodePointAt(letters, k) != g.LetterText[b]) continue;
    const int16_t candidate = g.Candidates[k / 4];
    if (g.Solved[candidate] == kClear) {
      SetHint(g, candidate);
      return;
    }
  }
}

void ResetHint(Game& g) {
  for (int16_t candidate : g.Candidates) {
    if (g.Solved[candidate] == kClear) {
      SetHint(g, candidate);
      return;
    }
  }
}

int MatchingCandidate(const Game& g) {
  for (int m = 0; m < kCandidateCount; ++m)
    if (g.Answers[g.WordCount] == g.Idiom[g.Candidates[m]]) return m;
  return -1;
}

void AwardCorrectRow(Game& g) {
  if (GoldInRow(g)) {
    g.Score += 500 * g.HintMode;
    AddLife(g);
    // The slot 1..4 the gold block sits in; halves round to even.
    g.GoldPos[g.WordCount] = static_cast<int16_t>(std::nearbyint((g.Letters[6].X - 420) / 50.0 + 1));
    g.GoldBonus = kClear;
  } else {
    g.Score += 50 * g.HintMode;
  }
  // From 6000 points every correct row adds a life, on top of the 1000-point and third-row lives
  // below; AddLife stops at kMaxLives.
  if (g.Score >= 6000) AddLife(g);
  if (g.Score >= g.LifeMark + 1000) {
    AddLife(g);
    g.LifeMark = g.Score;
  }
  if (++g.RoundWords == 3) AddLife(g);
}

void JudgeRow(Game& g, media::Platform& p) {
  g.SlotX = kFirstSlotX;
  const int m = MatchingCandidate(g);
  if (m >= 0) {
    const int16_t idiom = g.Candidates[m];
    p.PlayEffect(kChime, kCentre);
    if (g.HintMode == 2) {
      g.LastReading = g.Reading[idiom];
      g.HintText = g.Meaning[idiom];
    }
    g.AnswerIdiom[g.WordCount] = idiom;
    g.Solved[idiom] = kSet;
    RecordAnswer(g, idiom);
  }
  // Solved is set above first, so the hint moves past the idiom just answered.
  if (g.HintMode == 1) ResetHint(g);
  if (m >= 0) {
    AwardCorrectRow(g);
    RemoveRow(g);
    // The row climbs 30 px for each of the first ten solved rows, as RowYFor gives.
    if (g.WordCount <= 9) g.RowY -= 30;
    ++g.WordCount;
  } else {
    p.PlayEffect(kBuzzer, kCentre);
    if (GoldInRow(g)) g.GoldBonus = kClear;
    RemoveRow(g);
    g.Answers[g.WordCount].clear();
  }
}

// The block has passed below the answer row: it takes the slot that is free
// now, whatever slot it was aimed at.
void PlaceLetter(Game& g, media::Platform& p, int b) {
  Actor& letter = g.Letters[b];
  letter.X = g.SlotX;
  letter.Y = g.RowY;
  letter.DX = 0;
  letter.DY = 0;
  g.Answers[g.WordCount] += g.LetterText[b];
  // The letter in the last slot skips this: the row is judged next and ResetHint sets the hint.
  if (g.HintMode == 1 && g.SlotX < kLastSlotX) HintFollowsLetter(g, b);
  g.SlotX += kSlotStep;
  if (g.SlotX == kLastSlotX + kSlotStep) JudgeRow(g, p);
}

void DrawLetter(Game& g, media::Platform& p, int b) {
  const Actor& letter = g.Letters[b];
  const media::Sprite block = (g.GoldBonus == kSet && b == 6) ? media::Sprite::GoldBlock : media::Sprite::Block;
  BlitClipped(g, p, block, media::WholeSprite(block), letter.X, letter.Y, media::kWaitKeyed);
  media::DrawText(p, letter.X + 15, letter.Y + 5, g.LetterText[b]);
}

void SetLetterStyle(media::Platform& p) {
  p.draw.windowFont = {13, true};
  media::SetFont(p);
  media::SetForeColor(p, kWhite);
  media::SetFontTransparency(p, true);
}

}  // namespace

void UpdateLetters(Game& g, media::Platform& p) {
  SetLetterStyle(p);
  int processed = 0;
  for (int b = 0; b < kLetterCount; ++b) {
    Actor& letter = g.Letters[b];
    if (letter.Active != kSet) continue;
    ++processed;
    letter.X = static_cast<int16_t>(letter.X + letter.DX);
    letter.Y = static_cast<int16_t>(letter.Y + letter.DY);
    // Wrapping puts a block just off the far side: right-moving ones past 640 come back at -80,
    // left-moving ones below -50 reappear at 660.
    if (letter.DX > 0 && letter.X > 640) letter.X = -80;
    if (letter.DX <= 0 && letter.X < -50) letter.X = 660;
    if (letter.Y > g.RowY) PlaceLetter(g, p, b);
    DrawLetter(g, p, b);
  }
  // processed counts blocks active at the start of their turn, so a row removed in this frame
  // delays the next round by one frame.
  if (processed > 0) return;
  if (AllDrawsPlayed(g))
    ClearGame(g, p);
  else
    NewRound(g, p);
}

}  // namespace game

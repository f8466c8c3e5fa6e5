#include "save/saved_game.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "game/effects.h"
#include "game/idiom_table.h"
#include "game/idioms.h"
#include "game/letters.h"
#include "game/round.h"
#include "media/utf8.h"

namespace save {

namespace {

using game::kClear;
using game::kSet;

// Where a letter can be in a game, worked out from the rules, so that every
// save the game writes is read back and nothing else is.
//  - Scrolling (not caught): in its row, y 5 for letters 0-5 and 40 for 6-11,
//    at the round's speed of 3 to 6 either way. Moving right it starts as far
//    out as x -660 and wraps from beyond 640 to -80; moving left it starts as
//    far out as 1300 and wraps from below -50 to 660.
//  - Caught (flying, placed, or removed with its row or by a cancel): the
//    bullet that hits it leaves the cannon (x 0..590) at x + 20, so the block
//    is at x -30..620, and it flies with the step (slot - x) / 20, rounded
//    down, towards a slot at 420..570: -10..30. It falls from y 5 or 40 and
//    never lies lower than the lowest row, 440. It wraps as a scrolling
//    block does, so a step to the right keeps it in -80..640, a step to the
//    left in -50..660; a step of 0 means it was hit at most 19 pixels left
//    of its slot, or placed there: 401..570.
// A resumed block's fall is not saved (its DY comes back 0): a caught block
// may drift sideways for the rest of the round, within the same bounds.
constexpr int kScrollRowY[2] = {5, 40};
constexpr int kSlowestScroll = 3, kFastestScroll = 6;
constexpr int kFarthestLeft = -660, kFarthestRight = 1300;
constexpr int kWrapRight = 640, kWrapLeft = -50;      // the edges a block wraps beyond
constexpr int kReenterLeft = -80, kReenterRight = 660;  // where it comes back in
constexpr int kCaughtTop = 5, kCaughtBottom = 440;
constexpr int kStepLeftMost = -10, kStepRightMost = 30;
constexpr int kStillLeftMost = 401, kStillRightMost = 570;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

std::string Describe(const char* what, int value) { return std::string(what) + " " + std::to_string(value); }

// The checked save with what its words make of it.
struct Context {
  const SavedGame& s;
  const GameWords& words;
  std::set<int16_t> pool;
  int passDraws;
};

Context MakeContext(const SavedGame& s, const GameWords& words) {
  const std::set<int16_t> pool(words.pool.begin(), words.pool.end());
  const int size = static_cast<int>(pool.size());
  return {s, words, pool, game::kCandidateCount * ((size + game::kCandidateCount - 1) / game::kCandidateCount)};
}

// Every word of `words` is a word of the pool, and none comes twice.
bool PoolWords(const std::vector<int16_t>& words, const std::set<int16_t>& pool) {
  std::set<int16_t> seen;
  for (int16_t word : words)
    if (!pool.count(word) || !seen.insert(word).second) return false;
  return true;
}

std::string CheckCounters(const Context& c) {
  const SavedGame& s = c.s;
  const int rows = static_cast<int>(s.rows.size());
  if (s.score < 0) return Describe("its score is negative:", s.score);
  if (!InRange(s.lives, 1, game::kMaxLives)) return Describe("its energy is out of range:", s.lives);
  // Every row solved: saved in the one frame before the game clear, which
  // the resumed game then shows.
  if (!InRange(rows, 1, 2 * c.passDraws)) return Describe("its count of solved rows is out of range:", rows);
  for (const SolvedRow& row : s.rows) {
    if (!c.pool.count(row.word)) return Describe("a solved row names no idiom of the game:", row.word);
    if (!InRange(row.goldPos, kLowestGoldSlot, kHighestGoldSlot)) return Describe("a gold slot is out of range:", row.goldPos);
  }
  if (!InRange(s.roundWords, 0, 3)) return Describe("its count of words this round is out of range:", s.roundWords);
  if (!InRange(s.slotX, 420, 570) || s.slotX % 50 != 20) return Describe("its answer slot is invalid:", s.slotX);
  if (s.rowY != game::RowYFor(rows)) return Describe("its answer row does not follow its solved rows:", s.rowY);
  if (!InRange(s.hintMode, 1, 2)) return Describe("its hint mode is invalid:", s.hintMode);
  if (s.hintMode == 1 && !c.pool.count(s.hintWord)) return Describe("its hint names no idiom of the game:", s.hintWord);
  return {};
}

// The draw pool must allow the rest of the game to be drawn.
std::string CheckDrawPool(const Context& c) {
  const SavedGame& s = c.s;
  const int cycles = s.cycleCount, draws = s.drawCount;
  const int passes = s.passes;
  if (!InRange(passes, 1, game::kGamePasses) || !InRange(cycles, 0, passes) || !InRange(draws, 0, c.passDraws) ||
      draws % 3 != 0 || (cycles == passes) != (draws == c.passDraws))
    return "its draw counters are inconsistent: pass " + std::to_string(cycles) + ", draw " + std::to_string(draws);
  if (!PoolWords(s.drawn, c.pool) || !PoolWords(s.solved, c.pool))
    return "its drawn or solved idioms repeat one or are not idioms of the game";
  // A pass's last round fills up with words drawn before.
  const int expected = cycles == passes ? 0 : std::min<int>(draws, static_cast<int>(c.pool.size()));
  const int drawn = static_cast<int>(s.drawn.size());
  if (drawn != expected) return Describe("its drawn idioms do not match its draw count:", drawn);
  for (int16_t word : s.candidates)
    if (!c.pool.count(word)) return Describe("a candidate names no idiom of the game:", word);
  if (!PoolWords({s.candidates.begin(), s.candidates.end()}, c.pool)) return "its candidates repeat an idiom";
  return {};
}

bool ScrollingLetterFits(int r, const SavedLetter& l) {
  if (l.y != kScrollRowY[r / 6] || !InRange(std::abs(l.dx), kSlowestScroll, kFastestScroll)) return false;
  return l.dx > 0 ? InRange(l.x, kFarthestLeft, kWrapRight) : InRange(l.x, kWrapLeft, kFarthestRight);
}

bool CaughtLetterFits(const SavedLetter& l) {
  if (!InRange(l.y, kCaughtTop, kCaughtBottom) || !InRange(l.dx, kStepLeftMost, kStepRightMost)) return false;
  if (l.dx > 0) return InRange(l.x, kReenterLeft, kWrapRight);
  if (l.dx < 0) return InRange(l.x, kWrapLeft, kReenterRight);
  return InRange(l.x, kStillLeftMost, kStillRightMost);
}

std::string CheckLetterPlaces(const Context& c) {
  for (int r = 0; r < game::kLetterCount; ++r) {
    const SavedLetter& l = c.s.letters[r];
    // Only a caught block ever leaves play.
    const bool fits = l.caught ? CaughtLetterFits(l) : l.active && ScrollingLetterFits(r, l);
    if (!fits)
      return "letter " + std::to_string(r) + " is where no game puts it: x " + std::to_string(l.x) + ", y " +
             std::to_string(l.y) + ", step " + std::to_string(l.dx);
  }
  return {};
}

// Each correct row takes at least four blocks out of play, and no round
// gives more than three; so the rows so far fit the rounds drawn, and the
// rest of the game cannot solve more than two passes give.
std::string CheckProgress(const Context& c) {
  const SavedGame& s = c.s;
  const auto gone = std::count_if(s.letters.begin(), s.letters.end(), [](const SavedLetter& l) { return !l.active; });
  if (gone < 4 * s.roundWords) return "its words this round outnumber the letters it used";
  const int drawsSoFar = game::DrawsSoFar(s.cycleCount, s.drawCount, c.passDraws, s.passes);
  if (static_cast<int>(s.rows.size()) > drawsSoFar - game::kCandidateCount + s.roundWords)
    return "its solved rows outnumber its rounds";
  return {};
}

// The twelve letters must be the candidates' characters, each used once.
std::string CheckLetterTexts(const Context& c) {
  std::vector<std::string> expected, found;
  for (const SavedLetter& l : c.s.letters) {
    if (media::CodePointCount(l.text) != 1) return "a letter is not one character: \"" + l.text.substr(0, 16) + "\"";
    found.push_back(l.text);
  }
  for (int16_t word : c.s.candidates)
    for (int k = 0; k < 4; ++k) expected.emplace_back(media::CodePointAt(c.words.words[word], k));
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  if (expected != found) return "its letters do not belong to its round";
  if (static_cast<int>(media::CodePointCount(c.s.row)) != (c.s.slotX - 420) / 50)
    return "its unfinished row does not match its answer slot";
  return {};
}

std::string RunChecks(const Context& c, bool withTexts) {
  for (auto check : {CheckCounters, CheckDrawPool, CheckLetterPlaces, CheckProgress}) {
    std::string reason = check(c);
    if (!reason.empty()) return reason;
  }
  return withTexts ? CheckLetterTexts(c) : std::string();
}

std::vector<int16_t> FlaggedWords(const std::vector<game::Flag>& flags) {
  std::vector<int16_t> words;
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i] != kClear) words.push_back(static_cast<int16_t>(i));
  return words;
}

void SetFlags(std::vector<game::Flag>& flags, const std::vector<int16_t>& words) {
  std::fill(flags.begin(), flags.end(), kClear);
  for (int16_t word : words) flags[word] = kSet;
}

void ContinueSavedGame(game::Game& g, media::Platform& p) {
  g.TitleShown = kClear;
  const int16_t last = g.AnswerIdiom[g.WordCount - 1];
  g.LastReading = g.Reading[last];
  if (g.HintMode == 2) g.HintText = g.Meaning[last];
  g.Cannon.Active = kSet;
  g.Cannon.Y = game::kCannonY;
  g.HazardTick = game::AsTick(p.Now());
}

}  // namespace

GameWords BuiltInGameWords() {
  GameWords words{{}, game::EveryWord(game::kIdiomCount)};
  for (const game::IdiomRow& row : game::kIdiomTable) words.words.emplace_back(row.idiom);
  return words;
}

std::string CheckSavedGame(const SavedGame& saved, const GameWords& words) {
  return RunChecks(MakeContext(saved, words), true);
}

std::string CheckSavedPlaces(const SavedGame& saved, const GameWords& words) {
  return RunChecks(MakeContext(saved, words), false);
}

SavedGame StoreSavedGame(const game::Game& g) {
  SavedGame s;
  s.score = g.Score;
  s.lifeMark = g.LifeMark;
  s.lives = g.Lives;
  s.hintMode = g.HintMode;
  s.hintWord = g.HintMode == 1 ? g.HintIdiom : 0;
  s.cycleCount = g.CycleCount;
  s.passes = g.Passes;
  s.drawCount = g.DrawCount;
  s.drawn = FlaggedWords(g.Drawn);
  s.solved = FlaggedWords(g.Solved);
  s.candidates = g.Candidates;
  s.roundWords = g.RoundWords;
  s.goldBonus = g.GoldBonus != kClear;
  s.slotX = g.SlotX;
  s.rowY = g.RowY;
  for (int r = 0; r < g.WordCount; ++r) s.rows.push_back({g.AnswerIdiom[r], g.GoldPos[r]});
  for (int r = 0; r < game::kLetterCount; ++r) {
    const game::Actor& letter = g.Letters[r];
    s.letters[r] = {letter.X, letter.Y, letter.DX, letter.Active == kSet, letter.Caught == kSet, g.LetterText[r]};
  }
  s.row = game::RowBeingAssembled(g);
  return s;
}

void RestoreSavedGame(game::Game& g, media::Platform& p, const SavedGame& s) {
  g.Score = s.score;
  g.LifeMark = s.lifeMark;
  g.Lives = s.lives;
  g.WordCount = static_cast<int16_t>(s.rows.size());
  std::fill(g.AnswerIdiom.begin(), g.AnswerIdiom.end(), -1);
  for (int r = 0; r < g.WordCount; ++r) {
    g.AnswerIdiom[r] = s.rows[r].word;
    g.Answers[r] = g.Idiom[s.rows[r].word];
    g.GoldPos[r] = s.rows[r].goldPos;
  }
  g.CycleCount = s.cycleCount;
  g.Passes = s.passes;
  g.DrawCount = s.drawCount;
  SetFlags(g.Drawn, s.drawn);
  SetFlags(g.Solved, s.solved);
  g.Candidates = s.candidates;
  if (s.goldBonus) {
    g.GoldBonus = kSet;
    p.PlayEffect(game::kBonusSound, game::kCentre);
  }
  g.RoundWords = s.roundWords;
  for (int r = 0; r < game::kLetterCount; ++r) {
    const SavedLetter& l = s.letters[r];
    g.Letters[r] = {l.x, l.y, l.dx, 0, game::ToFlag(l.active), game::ToFlag(l.caught)};
    g.LetterText[r] = l.text;
  }
  g.SlotX = s.slotX;
  g.RowY = s.rowY;
  g.HintMode = s.hintMode;
  if (g.HintMode == 1) {
    g.HintIdiom = s.hintWord;
    g.HintText = g.Meaning[g.HintIdiom];
  }
  if (g.WordCount < static_cast<int>(g.Answers.size())) g.Answers[g.WordCount] = s.row;
  ContinueSavedGame(g, p);
}

}  // namespace save

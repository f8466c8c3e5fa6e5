/*
 * Checks one frame of a game against the rules and ranges it must keep, and returns each broken
 * one as a sentence. Every check appends to a shared Report and never stops early, so one call
 * lists all problems, and the order of the checks only sets the order of the sentences. Flags, the
 * review, the held controls and the words in play are checked on every call. Letters, ranges and
 * the draw pool are checked only while TitleShown is 0.
 */
#include "invariants.h"

#include <algorithm>

#include "game/idioms.h"
#include "lists/choices.h"

#include "game/letters.h"
#include "media/utf8.h"
#include "save/save_grid.h"

namespace sim {

namespace {

using game::Actor;
using game::Game;
using game::kSet;

// Collects the sentence of each expectation that fails; an expectation that holds leaves no trace,
// so an empty list means every check passed.
struct Report {
  std::vector<std::string> problems;
  void Expect(bool holds, const std::string& what) {
    if (!holds) problems.push_back(what);
  }
};

// A flag holds only 0 or -1; any other value, such as 1, is reported.
bool IsFlag(int16_t v) { return v == 0 || v == -1; }

// A letter counts as placed only when it is caught, has no step in either direction and stands
// exactly at RowY; a still letter above the row is not placed.
bool Placed(const Game& g, const Actor& letter) {
  return letter.Active == kSet && letter.Caught == kSet && letter.DX == 0 && letter.DY == 0 && letter.Y == g.RowY;
}

void CheckFlags(const Game& g, Report& r) {
  const std::pair<const char*, int16_t> flags[] = {
      {"TitleShown", g.TitleShown}, {"ModeChosen", g.ModeChosen}, {"AskHint", g.AskHint},
      {"Dying", g.Dying},           {"GameOverShown", g.GameOverShown}, {"ClearShown", g.ClearShown},
      {"SavePrompt", g.SavePrompt}, {"Paused", g.Paused},         {"MusicOn", g.MusicOn},
      {"MusicWasOn", g.MusicWasOn}, {"Running", g.Running},       {"GoldBonus", g.GoldBonus},
      {"BlinkOn", g.BlinkOn},
  };
  // Each flag is paired with its field name, so a failing sentence says which flag broke.
  for (const auto& [name, value] : flags) r.Expect(IsFlag(value), std::string(name) + " is not a flag");
  for (size_t i = 0; i < g.Drawn.size(); ++i) {
    r.Expect(IsFlag(g.Drawn[i]), "Drawn(" + std::to_string(i) + ") is not a flag");
    r.Expect(IsFlag(g.Solved[i]), "Solved(" + std::to_string(i) + ") is not a flag");
  }
}

// Each caught letter must fly, stand above the row after a resume, or be placed. The placed ones
// are counted and must agree with the row's text and with SlotX: with two placed letters, the row
// holds two characters and SlotX must be 520.
void CheckLetters(const Game& g, Report& r) {
  int placed = 0;
  for (int i = 0; i < game::kLetterCount; ++i) {
    const Actor& letter = g.Letters[i];
    const std::string name = "Letters(" + std::to_string(i) + ")";
    r.Expect(IsFlag(letter.Active) && IsFlag(letter.Caught), name + " has a flag that is not -1 or 0");
    // Letters that are not both active and caught are skipped once their flags are checked, so the
    // one-character check below covers only caught letters.
    if (letter.Active != kSet || letter.Caught != kSet) continue;
    const bool flying = letter.DX != 0 || letter.DY != 0;
    // A saved game keeps no letter's fall: a letter caught straight above its
    // slot comes back with no step at all and stands above the row.
    const bool standsAfterResume = !flying && letter.Y < g.RowY;
    r.Expect(flying || standsAfterResume || Placed(g, letter),
             name + " is caught but neither flies, stands above the row nor sits in it");
    if (Placed(g, letter)) {
      ++placed;
      // Slots start at x 420 and lie 50 apart, so a placed letter may stand only at 420, 470, 520
      // or 570.
      r.Expect(letter.X >= 420 && letter.X <= 570 && (letter.X - 420) % 50 == 0, name + " sits outside a slot");
    }
    r.Expect(media::CodePointCount(g.LetterText[i]) == 1, name + " does not carry one character");
  }
  const std::string_view row = game::RowBeingAssembled(g);
  r.Expect(static_cast<int>(media::CodePointCount(row)) == placed,
           "the row's text \"" + std::string(row) + "\" does not match its " + std::to_string(placed) + " placed letters");
  r.Expect(g.SlotX == 420 + 50 * placed, "SlotX " + std::to_string(g.SlotX) + " does not follow the placed letters");
}

void CheckRanges(const Game& g, Report& r) {
  r.Expect(g.Lives >= 0 && g.Lives <= game::kMaxLives,
           "Lives " + std::to_string(g.Lives) + " is outside 0.." + std::to_string(game::kMaxLives));
  const int rows = static_cast<int>(g.Answers.size());
  r.Expect(g.WordCount >= 0 && g.WordCount <= rows, "WordCount is outside 0.." + std::to_string(rows));
  r.Expect(g.SlotX >= 420 && g.SlotX <= 570 && g.SlotX % 50 == 20, "SlotX is not a slot");
  // Rows run from y 440 up to 140 in steps of 30, eleven positions in all: y 410 passes and y 425
  // fails.
  r.Expect(g.RowY >= 140 && g.RowY <= 440 && (440 - g.RowY) % 30 == 0, "RowY is not a row");
  r.Expect(g.RowY == game::RowYFor(g.WordCount), "RowY does not follow WordCount");
  r.Expect(g.DrawCount >= 0 && g.DrawCount <= game::PassDraws(g), "DrawCount is outside the pass");
  r.Expect(g.Passes == 1 || g.Passes == 2, "Passes is neither 1 nor 2");
  r.Expect(g.CycleCount >= 0 && g.CycleCount <= g.Passes, "CycleCount is outside 0..Passes");
  r.Expect(g.HintMode == 1 || g.HintMode == 2, "HintMode is neither 1 nor 2 during a game");
  r.Expect(g.Score >= 0, "Score is negative");
  r.Expect(g.Cannon.X >= 0 && g.Cannon.X <= 590, "the cannon is off the screen");
  // Only completed rows are compared with their idioms. The bound on rows keeps the index inside
  // Answers even when WordCount itself is out of range.
  for (int i = 0; i < g.WordCount && i < rows; ++i) {
    const int16_t idiom = g.AnswerIdiom[i];
    const bool known = idiom >= 0 && idiom < static_cast<int>(g.Idiom.size());
    r.Expect(known && g.Answers[i] == g.Idiom[idiom],
             "answer row " + std::to_string(i) + " does not spell its idiom");
    r.Expect(g.GoldPos[i] >= save::kLowestGoldSlot && g.GoldPos[i] <= save::kHighestGoldSlot,
             "GoldPos(" + std::to_string(i) + ") is outside the slots a gold block reaches");
  }
  // Stones and bombs with the same index share a slot, so at most one of the two may be active at
  // a time.
  for (int i = 0; i < game::kHazardCount; ++i)
    r.Expect(!(g.Stones[i].Active == kSet && g.Bombs[i].Active == kSet),
             "stone and bomb " + std::to_string(i) + " share a slot");
}

// The round's candidates are three different words of the pool, and the
// pass has drawn as many words as its count says: every draw of a pass is
// a word not drawn before, until the words run out and the round fills up.
void CheckDrawPool(const Game& g, Report& r) {
  const auto inPool = [&](int16_t word) { return std::find(g.Pool.begin(), g.Pool.end(), word) != g.Pool.end(); };
  for (int16_t candidate : g.Candidates) r.Expect(inPool(candidate), "a candidate is not a word of the pool");
  r.Expect(g.Candidates[0] != g.Candidates[1] && g.Candidates[0] != g.Candidates[2] &&
               g.Candidates[1] != g.Candidates[2],
           "the round's candidates repeat a word");
  int drawn = 0;
  for (size_t i = 0; i < g.Drawn.size(); ++i) {
    if (g.Drawn[i] == 0) continue;
    ++drawn;
    r.Expect(inPool(static_cast<int16_t>(i)), "a word outside the pool is drawn");
  }
  const int pool = static_cast<int>(g.Pool.size());
  // When DrawCount exceeds the pool, every pool word must be drawn: a pool of 5 with DrawCount 7
  // must show 5 drawn flags. The count is compared only while CycleCount is below Passes.
  if (g.CycleCount < g.Passes) r.Expect(drawn == std::min<int>(g.DrawCount, pool), "the drawn words do not match DrawCount");
}

// The words in play are those the title chose, with room for every row.
void CheckWordsInPlay(const lists::Play& play, Report& r) {
  const Game& g = play.game;
  r.Expect(g.Pool.size() >= 3, "fewer than three words in the pool");
  for (int16_t word : g.Pool)
    r.Expect(word >= 0 && word < static_cast<int>(g.Idiom.size()), "the pool names no word");
  // Answers must hold two rows for each draw of one pass, as PassDraws reports it.
  r.Expect(g.Answers.size() == static_cast<size_t>(2 * game::PassDraws(g)), "the answer rows do not fit the game");
  r.Expect(g.Drawn.size() == g.Idiom.size() && g.Solved.size() == g.Idiom.size(), "the flags do not fit the words");
  r.Expect(!play.offer.messagesShown || g.TitleShown == kSet, "a list's messages are up outside the title");
  const lists::Choice* chosen = lists::Chosen(play.offer);
  // The chosen list is compared only on the title and only when it is playable; during a game the
  // words are not checked against the offer.
  if (g.TitleShown == kSet && chosen && chosen->list.Playable())
    r.Expect(g.Idiom.size() == lists::WordsOf(play.offer, *chosen).size() && g.Pool == chosen->pool,
             "the words in play are not those chosen");
}

// The review is up only over an end screen, and its history holds whole
// rounds in the order of the game.
void CheckReview(const Game& g, Report& r) {
  r.Expect(IsFlag(g.ReviewShown) && IsFlag(g.ReviewMissedOnly), "a review flag is not -1 or 0");
  if (g.ReviewShown == kSet)
    r.Expect(g.GameOverShown == kSet || g.ClearShown == kSet, "the review is up outside an end screen");
  r.Expect(g.ReviewScroll >= 0, "ReviewScroll is negative");
  // round starts below any real round, so the first draw always opens a new one. inRound counts
  // the draws seen in the current round and restarts at 1 whenever round changes. Rounds may not
  // decrease, nor exceed Passes times PassDraws divided by kCandidateCount.
  int16_t round = -1;
  int inRound = 0;
  for (const game::DrawnIdiom& draw : g.History.draws) {
    r.Expect(draw.idiom >= 0 && draw.idiom < static_cast<int>(g.Idiom.size()), "the history names no idiom");
    r.Expect(draw.round >= round && draw.round <= g.Passes * game::PassDraws(g) / game::kCandidateCount,
             "the history's rounds are out of order");
    inRound = draw.round == round ? inRound + 1 : 1;
    round = draw.round;
    if (round != game::kBeforeTheSave) r.Expect(inRound <= game::kCandidateCount, "a round of more than three");
    r.Expect(draw.acrossGames.answered <= draw.acrossGames.drawn, "more answers than draws across games");
  }
}

// What the keys and pads hold: the speed-up counts only while a direction
// is held, and pads are never fewer than none.
void CheckControls(const Game& g, Report& r) {
  const game::HeldControls& held = g.Held;
  const bool directionHeld = held.keyLeft || held.keyRight || held.padLeft || held.padRight;
  // The held-frame counter must stay within 0..20, and it must be 0 whenever no left or right key
  // or pad direction is held.
  r.Expect(held.frames >= 0 && held.frames <= 20, "the held frames are outside 0..20");
  r.Expect(directionHeld || held.frames == 0, "the held frames count on with no direction held");
  r.Expect(g.PadsConnected >= 0, "fewer than no pads");
  const int device = static_cast<int>(g.LastDevice);
  r.Expect(device >= 0 && device <= 2, "the last device is none of mouse, keyboard and pad");
}

}  // namespace

// Runs every check on the game in play. No check changes the state, so this can be called between
// any two frames.
std::vector<std::string> CheckInvariants(const lists::Play& play) {
  const Game& g = play.game;
  Report r;
  CheckFlags(g, r);
  CheckReview(g, r);
  CheckControls(g, r);
  CheckWordsInPlay(play, r);
  // Before the first game the play variables hold their start values.
  if (g.TitleShown == 0) {
    CheckLetters(g, r);
    CheckRanges(g, r);
    CheckDrawPool(g, r);
  }
  return r.problems;
}

}  // namespace sim

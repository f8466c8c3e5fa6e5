// What the title offers to play, and the L key that steps through it: the
// built-in idioms (標準), each list of the command line and of the lists
// folder, and after each of them its practice: the spaced review of its
// words (復習) once any of them was drawn, or in a recording of the first
// format the practice of its most missed words (苦手な熟語) when there are
// at least three. With nothing to choose the title is the built-in game's
// alone.
#pragma once

#include <string>
#include <vector>

#include "game/state.h"
#include "lists/offer.h"
#include "lists/play.h"
#include "media/platform.h"

namespace lists {

inline constexpr const char* kBuiltInTitle = "標準";
inline constexpr const char* kPracticeTitle = "苦手な熟語";
inline constexpr const char* kReviewTitle = "復習";
// More list files than this in the lists folder are left out, with a message.
inline constexpr size_t kMostListFiles = 100;

// Start-up, once the built-in game's files are read: every list of the
// command line (offer.requested) and of the lists folder is read and
// checked, with its own files, and the practices are made from the study
// records. The first list of the command line is chosen when it can be
// played. Every problem is told on standard error; none is fatal.
void OfferChoices(Play& play, media::Platform& p);

// There is something to choose, and the title says what is played.
bool ChoiceShown(const Offer& offer);
// The choice in play or on the title; nullptr before anything was offered,
// which plays the built-in game.
const Choice* Chosen(const Offer& offer);
ChoiceKind ChosenKind(const Offer& offer);
bool ChosenPlayable(const Offer& offer);
// The words of a choice: its list's, or for a practice its source's.
const std::vector<Entry>& WordsOf(const Offer& offer, const Choice& choice);
// A list's words in play, as game::UseWords puts any words.
void PlayWords(game::Game& g, const std::vector<Entry>& words, std::vector<int16_t> pool,
               int16_t passes = game::kGamePasses);

// The spaced review's calendar: the platform's day.
schedule::Day ClockDay(media::Platform& p);
// The schedule of the words of the choice at `source`.
std::string SchedulePath(const Play& play, int source);
// A game of the words of the choice at `source` ended and left `after`: its
// review offers what is due now, and is offered from the first word drawn.
void RenewReview(Play& play, media::Platform& p, int source, const schedule::Schedule& after,
                 schedule::Day clockDay);

// A new game from an end screen: a review plays what is due by now (a
// review with nothing due plays its words again).
void UseChosenReview(Play& play);

// The L key on the title: the next choice; when it can be played its words
// and best score are put in play, and its saved game is the one offered.
void ChooseNext(Play& play);

// What the title and its keys ask of the saved game of the choice: greater
// than 0 when one is offered (the built-in game's record2.dat cell (0, 0)).
int16_t SavedGameMark(const Play& play);

// A text of the title in three parts: where it is too long for the
// screen, only `middle` (a list's title, a reason) is shortened, never the
// key that `tail` names.
struct TitleText {
  std::string head, middle, tail;
};

// The title's texts: what will be played and how to change it; then up to
// two notes on it (its refusal or skipped lines, a saved game not offered).
TitleText ChoiceLine(const Play& play);
std::vector<TitleText> ChoiceNotes(const Play& play);
// The lines of the messages page: the refusal, then every skipped line.
std::vector<std::string> ChosenMessages(const Offer& offer);

}  // namespace lists

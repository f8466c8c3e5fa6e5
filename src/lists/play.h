// The play layer: which words are played, where their games are kept, and
// what becomes of a game at its end. A list's or a practice's files are its
// own, never record2.dat, kiroku.txt or study.txt of the built-in game, and
// a practice's score never enters a best score. With the built-in game in
// play each of these does exactly what the built-in game always did.
#pragma once

#include <optional>

#include "game/ending.h"
#include "game/state.h"
#include "lists/offer.h"
#include "media/platform.h"
#include "save/save_grid.h"
#include "save/study.h"
#include "schedule/schedule.h"

namespace lists {

// The game and what the title offers to play. The game hears through
// `ends` which choice is in play at its end, and holds it by pointer, so a
// Play stays where it was made.
struct Play {
  Play();
  Play(const Play&) = delete;
  Play& operator=(const Play&) = delete;

  game::Game game;
  Offer offer;
  game::EndListener ends;
  // The practice is the spaced review by the calendar (schedule/). A
  // recording made before recordings kept the day replays the practice of
  // the most missed words that it was made with.
  bool spacedReview = true;
  // The schedule of the words in play as the last game's end left it, for
  // the review of that game's words.
  std::optional<schedule::Schedule> scheduleAfterGame;
};

// The game's draws into the study record of the words in play: the
// built-in study.txt (also for its practice), or the list's.
void RecordStudy(Play& play, media::Platform& p, save::GameEnd end);

// Y on the save question: the game of the choice in play saved, or why not.
save::SaveOutcome SaveGame(Play& play, media::Platform& p);

// Y on the title: the saved game of the chosen comes back.
void ResumeGame(Play& play, media::Platform& p);

}  // namespace lists

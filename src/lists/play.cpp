#include "lists/play.h"

#include "lists/choices.h"
#include "lists/list_files.h"
#include "lists/saved_game.h"
#include "save/study.h"
#include "media/warn.h"
#include "save/grid_columns.h"
#include "save/save_grid.h"

namespace lists {

using media::Warn;

namespace {

bool BuiltInInPlay(const Offer& offer) { return ChosenKind(offer) == ChoiceKind::BuiltIn; }

// The choice whose study record and saved games the game in play keeps.
const Choice& InPlay(const Offer& offer) { return *Chosen(offer); }

// A game clear: the built-in grid with its saved game cancelled and its
// record; a list's best score with its saved game cancelled; a practice's
// saved game cancelled.
void KeepClearedGame(game::Game& g, const Offer& offer, media::Platform& p, const game::EndReport& end) {
  if (BuiltInInPlay(offer)) {
    g.SaveGrid[save::kScoreRow][save::kScoresColumn] = 0;  // any saved game is discarded
    if (end.newRecord) g.SaveGrid[save::kHighScoreRow][save::kScoresColumn] = save::NarrowScore(end.score);
    save::WriteSaveGrid(g, p);
    return;
  }
  const Choice& choice = InPlay(offer);
  std::string error;
  if (!choice.writable) return;  // start-up told why
  switch (WriteClearedGame(p, choice, end.newRecord ? end.score : g.HighScore, error)) {
    case media::WriteOutcome::Written: return;
    case media::WriteOutcome::FinishedAtNextStart: return Warn(error + "; the next start finishes writing the cleared game");
    case media::WriteOutcome::NotWritten: return Warn(error);
  }
}

// The choice whose words are in play: the built-in idioms or a list, also
// for its practice.
int SourceInPlay(const Offer& offer) {
  const Choice* choice = Chosen(offer);
  if (!choice) return 0;
  return choice->kind == ChoiceKind::Practice ? choice->source : offer.chosen;
}

void RecordStudyOf(Play& play, media::Platform& p, save::GameEnd end) {
  game::Game& g = play.game;
  // Only this game's schedule may show in its review: an earlier game's
  // may be of other words.
  play.scheduleAfterGame.reset();
  const int source = SourceInPlay(play.offer);
  const Choice* words = play.offer.choices.empty() ? nullptr : &play.offer.choices[source];
  const bool builtInWords = !words || words->kind == ChoiceKind::BuiltIn;
  if (!play.spacedReview) {
    if (builtInWords) return save::RecordStudy(g, p, end);
    return save::RecordWordStudy(g, p, words->folder + kWordStudyFile, end);
  }
  save::ScheduleUpdate review{SchedulePath(play, source), ClockDay(p), {}, false};
  if (builtInWords)
    save::RecordStudy(g, p, end, &review);
  else
    save::RecordWordStudy(g, p, words->folder + kWordStudyFile, end, &review);
  if (!review.done) return;
  play.scheduleAfterGame = review.after;
  if (words) RenewReview(play, p, source, review.after, review.clockDay);
}

// A game over or a game clear: its files, then its study record.
void KeepEnd(Play& play, media::Platform& p, const game::EndReport& end) {
  if (end.ending == game::Ending::GameClear) KeepClearedGame(play.game, play.offer, p, end);
  RecordStudyOf(play, p, save::GameEnd::Finished);
}

}  // namespace

Play::Play()
    : ends{[&offer = offer] { return ChosenKind(offer) != ChoiceKind::Practice; },
           [this](game::Game&, media::Platform& p, const game::EndReport& end) { KeepEnd(*this, p, end); }} {
  game.Ends = &ends;
}

void RecordStudy(Play& play, media::Platform& p, save::GameEnd end) { RecordStudyOf(play, p, end); }

save::SaveOutcome SaveGame(Play& play, media::Platform& p) {
  game::Game& g = play.game;
  if (BuiltInInPlay(play.offer)) return save::SaveGame(g, p);
  // A game cleared while the question was up has nothing left to continue.
  if (g.ClearShown == game::kSet) return save::SaveOutcome::NothingToSave;
  const Choice& choice = InPlay(play.offer);
  std::string error = "its files could not be read at the start";
  if (choice.writable) {
    switch (WriteSavedGame(p, choice, StoreSavedGame(g, choice.digest), g.HighScore, error)) {
      case media::WriteOutcome::Written: return save::SaveOutcome::Saved;
      case media::WriteOutcome::FinishedAtNextStart:
        Warn(error + "; the game is saved, and the next start finishes the save");
        return save::SaveOutcome::SavedToFinishAtNextStart;
      case media::WriteOutcome::NotWritten: break;
    }
  }
  Warn(error + "; the game was not saved");
  return save::SaveOutcome::NotSaved;
}

void ResumeGame(Play& play, media::Platform& p) {
  if (BuiltInInPlay(play.offer)) return save::ResumeGame(play.game, p);
  const Choice& choice = InPlay(play.offer);
  if (!choice.saved) return;
  const SavedGame& saved = *choice.saved;
  const std::vector<Entry>& words = WordsOf(play.offer, choice);
  // The saved game says how many passes it makes.
  PlayWords(play.game, words, saved.pool.empty() ? game::EveryWord(static_cast<int>(words.size())) : saved.pool,
            saved.passes);
  save::RestoreSavedGame(play.game, p, saved);
}

}  // namespace lists

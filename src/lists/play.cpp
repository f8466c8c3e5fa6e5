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

void RecordStudyOf(game::Game& g, const Offer& offer, media::Platform& p, save::GameEnd end) {
  const Choice* choice = Chosen(offer);
  const bool builtInWords =
      !choice || choice->kind == ChoiceKind::BuiltIn || (choice->kind == ChoiceKind::Practice && choice->source == 0);
  if (builtInWords) return save::RecordStudy(g, p, end);
  save::RecordWordStudy(g, p, choice->folder + kWordStudyFile, end);
}

// A game over or a game clear: its files, then its study record.
void KeepEnd(game::Game& g, const Offer& offer, media::Platform& p, const game::EndReport& end) {
  if (end.ending == game::Ending::GameClear) KeepClearedGame(g, offer, p, end);
  RecordStudyOf(g, offer, p, save::GameEnd::Finished);
}

}  // namespace

Play::Play()
    : ends{[&offer = offer] { return ChosenKind(offer) != ChoiceKind::Practice; },
           [&offer = offer](game::Game& g, media::Platform& p, const game::EndReport& end) {
             KeepEnd(g, offer, p, end);
           }} {
  game.Ends = &ends;
}

void RecordStudy(Play& play, media::Platform& p, save::GameEnd end) { RecordStudyOf(play.game, play.offer, p, end); }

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
  PlayWords(play.game, words, saved.pool.empty() ? game::EveryWord(static_cast<int>(words.size())) : saved.pool);
  save::RestoreSavedGame(play.game, p, saved);
}

}  // namespace lists

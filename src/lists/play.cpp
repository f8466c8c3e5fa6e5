#include "lists/play.h"

#include "lists/choices.h"
#include "lists/list_files.h"
#include "lists/saved_game.h"
#include "lists/word_study.h"
#include "media/warn.h"
#include "save/grid_columns.h"
#include "save/save_grid.h"

namespace lists {

using media::Warn;

namespace {

bool BuiltInInPlay(const game::Game& g) { return ChosenKind(g) == ChoiceKind::BuiltIn; }

// The choice whose study record and saved games the game in play keeps.
const Choice& InPlay(const game::Game& g) { return *Chosen(g); }

}  // namespace

bool NewRecord(const game::Game& g) { return ChosenKind(g) != ChoiceKind::Practice && g.Score > g.HighScore; }

void KeepClearedGame(game::Game& g, media::Platform& p, bool record) {
  if (BuiltInInPlay(g)) {
    g.SaveGrid[save::kScoreRow][save::kScoresColumn] = 0;  // any saved game is discarded
    if (record) g.SaveGrid[save::kHighScoreRow][save::kScoresColumn] = save::NarrowScore(g.Score);
    save::WriteSaveGrid(g, p);
    return;
  }
  const Choice& choice = InPlay(g);
  std::string error;
  if (!choice.writable) return;  // start-up told why
  switch (WriteClearedGame(p, choice, record ? g.Score : g.HighScore, error)) {
    case media::WriteOutcome::Written: return;
    case media::WriteOutcome::FinishedAtNextStart: return Warn(error + "; the next start finishes writing the cleared game");
    case media::WriteOutcome::NotWritten: return Warn(error);
  }
}

void RecordStudy(game::Game& g, media::Platform& p, save::GameEnd end) {
  const Choice* choice = Chosen(g);
  const bool builtInWords =
      !choice || choice->kind == ChoiceKind::BuiltIn || (choice->kind == ChoiceKind::Practice && choice->source == 0);
  if (builtInWords) return save::RecordStudy(g, p, end);
  RecordWordStudy(g, p, choice->folder + kWordStudyFile, end);
}

save::SaveOutcome SaveGame(game::Game& g, media::Platform& p) {
  if (BuiltInInPlay(g)) return save::SaveGame(g, p);
  // A game cleared while the question was up has nothing left to continue.
  if (g.ClearShown == game::kSet) return save::SaveOutcome::NothingToSave;
  const Choice& choice = InPlay(g);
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

void ResumeGame(game::Game& g, media::Platform& p) {
  if (BuiltInInPlay(g)) return save::ResumeGame(g, p);
  const Choice& choice = InPlay(g);
  if (!choice.saved) return;
  const SavedGame& saved = *choice.saved;
  const std::vector<Entry>& words = WordsOf(g, choice);
  PlayWords(g, words, saved.pool.empty() ? game::EveryWord(static_cast<int>(words.size())) : saved.pool);
  RestoreSavedGame(g, p, saved);
}

}  // namespace lists

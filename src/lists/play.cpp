#include "lists/play.h"

#include <cstdio>

#include "frame/run_game.h"
#include "game/idioms.h"
#include "lists/choices.h"
#include "lists/list_files.h"
#include "lists/saved_game.h"
#include "lists/word_study.h"
#include "save/save_grid.h"

namespace lists {

namespace {

void Warn(const std::string& message) { std::fprintf(stderr, "yojishot: %s\n", message.c_str()); }

bool BuiltInInPlay(const game::Game& g) { return ChosenKind(g) == ChoiceKind::BuiltIn; }

// The choice whose study record and saved games the game in play keeps.
const Choice& InPlay(const game::Game& g) { return *Chosen(g); }

}  // namespace

bool NewRecord(const game::Game& g) { return ChosenKind(g) != ChoiceKind::Practice && g.Score > g.HighScore; }

void KeepClearedGame(game::Game& g, media::Platform& p, bool record) {
  if (BuiltInInPlay(g)) {
    g.SaveGrid[0][0] = 0;  // any saved game is discarded
    if (record) g.SaveGrid[1][0] = save::NarrowScore(g.Score);
    save::WriteSaveGrid(g, p);
    return;
  }
  const Choice& choice = InPlay(g);
  std::string error;
  if (!choice.writable) return;  // start-up told why
  if (!WriteClearedGame(p, choice, record ? g.Score : g.HighScore, error)) Warn(error);
}

void RecordStudy(game::Game& g, media::Platform& p, save::GameEnd end) {
  const Choice* choice = Chosen(g);
  const bool builtInWords =
      !choice || choice->kind == ChoiceKind::BuiltIn || (choice->kind == ChoiceKind::Practice && choice->source == 0);
  if (builtInWords) return save::RecordStudy(g, p, end);
  RecordWordStudy(g, p, choice->folder + kWordStudyFile, end);
}

void SaveAndQuit(game::Game& g, media::Platform& p) {
  if (BuiltInInPlay(g)) return save::SaveAndQuit(g, p);
  // A game cleared while the question was up has nothing left to continue.
  if (g.ClearShown == game::kSet) return frame::QuitProgram(p);
  const Choice& choice = InPlay(g);
  std::string error = "its files could not be read at the start";
  if (choice.writable && WriteSavedGame(p, choice, StoreSavedGame(g, choice.digest), g.HighScore, error))
    return frame::QuitProgram(p);
  Warn(error + "; the game was not saved");
  g.SaveFailed = true;
}

void ResumeGame(game::Game& g, media::Platform& p) {
  if (BuiltInInPlay(g)) return save::ResumeGame(g, p);
  const Choice& choice = InPlay(g);
  if (!choice.saved) return;
  const SavedGame& saved = *choice.saved;
  const std::vector<Entry>& words = WordsOf(g, choice);
  game::UseWords(g, words, saved.pool.empty() ? game::EveryWord(static_cast<int>(words.size())) : saved.pool);
  RestoreSavedGame(g, p, saved);
}

}  // namespace lists

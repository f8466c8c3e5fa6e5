#include "input/keyboard.h"

#include "game/flow.h"
#include "game/history.h"
#include "game/paths.h"
#include "media/data_files.h"
#include "input/mouse.h"
#include "lists/choices.h"
#include "lists/play.h"
#include "media/draw.h"
#include "media/music.h"
#include "media/program_end.h"
#include "page/page.h"
#include "save/save_grid.h"
#include "save/study.h"

namespace input {

namespace {

using game::kClear;
using game::kSet;

bool SavedGame(const lists::Play& play) { return lists::SavedGameMark(play) > 0; }
bool NoSavedGame(const lists::Play& play) { return lists::SavedGameMark(play) == 0; }
bool OnEndScreen(const game::Game& g) { return g.GameOverShown == kSet || g.ClearShown == kSet; }

void StartWithHints(game::Game& g, media::Platform& p, int16_t hintMode) {
  g.HintMode = hintMode;
  g.AskHint = kClear;
  game::StartGame(g, p);
}

// Saving on the way out: once the files hold the game the program ends, and
// the game's idioms go into the study record. A save that failed leaves the
// question up, and it says so.
void SaveForLater(lists::Play& play, media::Platform& p) {
  if (lists::SaveGame(play, p) == save::SaveOutcome::NotSaved) {
    play.game.SaveFailed = true;
    return;
  }
  media::QuitProgram(p);
  lists::RecordStudy(play, p, save::GameEnd::SavedForLater);
}

}  // namespace

bool AsksToSave(const game::Game& g) {
  return g.WordCount > 0 && g.Dying == game::kClear && g.ClearShown == game::kClear;
}

namespace {

void Resume(lists::Play& play, media::Platform& p) {
  lists::ResumeGame(play, p);
  if (play.game.TitleShown == kClear) game::ResumeHistory(play.game);
}

void Escape(game::Game& g, media::Platform& p) {
  if (AsksToSave(g)) {
    g.Paused = kSet;
    g.SavePrompt = kSet;
  } else {
    QuitWithoutSaving(p);
  }
}

bool SpaceTogglesPause(const game::Game& g) {
  return g.Dying == kClear && g.ClearShown == kClear && g.TitleShown == kClear && g.SavePrompt == kClear;
}

void Space(game::Game& g) {
  if (SpaceTogglesPause(g)) TogglePause(g);
}

// Y (hintMode 1) and N (hintMode 2) share the title and end-screen rows.
void Answer(lists::Play& play, media::Platform& p, bool yes) {
  game::Game& g = play.game;
  const int16_t hintMode = yes ? 1 : 2;
  if (g.SavePrompt == kSet) {
    if (yes)
      SaveForLater(play, p);
    else
      QuitWithoutSaving(p);
  } else if (g.TitleShown == kSet && NoSavedGame(play) && g.ModeChosen == kClear) {
    g.HintMode = hintMode;
    g.ModeChosen = kSet;
  } else if (g.TitleShown == kSet && SavedGame(play) && g.AskHint == kClear) {
    if (yes)
      Resume(play, p);
    else
      g.AskHint = kSet;  // the saved game is declined; ask about hints instead
  } else if (g.TitleShown == kSet && SavedGame(play)) {
    g.ModeChosen = kSet;
    StartWithHints(g, p, hintMode);
  } else if (OnEndScreen(g) && g.AskHint == kSet) {
    lists::UseChosenReview(play);
    StartWithHints(g, p, hintMode);
  }
}

void CloseSavePrompt(game::Game& g, media::Platform& p) {
  if (g.SavePrompt != kSet) return;
  g.SavePrompt = kClear;
  g.Paused = kClear;
  g.SaveFailed = false;
  media::SetFontBold(p, false);
}

void Shift(game::Game& g, media::Platform& p) {
  if (!OnEndScreen(g)) return;
  g.AskHint = kSet;
  media::StopMusic(p);
  g.MusicOn = kClear;
}

void SwitchMusic(game::Game& g, media::Platform& p) {
  if (g.MusicOn == kSet) {
    // The record tune of the game-clear screen cannot be switched off.
    if (g.ClearShown != kClear) return;
    media::StopMusic(p);
    g.MusicOn = kClear;
  } else {
    g.MusicOn = kSet;
    media::PlayMusic(p, game::DataFile(g.AppPath, media::kGameTuneFile));
  }
}

void ChooseList(lists::Play& play) {
  if (play.game.TitleShown == kSet) lists::ChooseNext(play);
}

// While a page is up its own keys move it and close it (page/page.h). Z
// still switches the music; the keys of the screen under it wait until it is
// closed, so that no new game starts behind it.
void PageKey(lists::Play& play, media::Platform& p, int keyCode) {
  if (keyCode == media::kKeyZ) return SwitchMusic(play.game, p);
  page::Key(play, keyCode);
}

}  // namespace

void KeyDown(lists::Play& play, media::Platform& p, int keyCode) {
  game::Game& g = play.game;
  if (page::Shown(play)) return PageKey(play, p, keyCode);
  switch (keyCode) {
    case media::kKeyEsc: return Escape(g, p);
    case media::kKeySpace: return Space(g);
    case media::kKeyY: return Answer(play, p, true);
    case media::kKeyN: return Answer(play, p, false);
    case media::kKeyC: return CloseSavePrompt(g, p);
    case media::kKeyShift: return Shift(g, p);
    case media::kKeyZ: return SwitchMusic(g, p);
    case media::kKeyR: return page::Open(play, page::Which::Review);
    // Without a mouse: Up shoots, Down throws away, Enter starts.
    case media::kKeyUp: return MouseDown(g, p, media::kButtonLeft);
    case media::kKeyDown: return MouseDown(g, p, media::kButtonRight);
    case media::kKeyEnter: return DblClick(play, p);
    case media::kKeyL: return ChooseList(play);
    case media::kKeyM: return page::Open(play, page::Which::ListMessages);
    default: return;
  }
}

void KeyRepeat(lists::Play& play, media::Platform& p, int keyCode) {
  // Holding Up or Down in play shoots or throws away once; a page scrolls on.
  const bool oncePerPress = keyCode == media::kKeyUp || keyCode == media::kKeyDown;
  if (oncePerPress && !page::Shown(play)) return;
  KeyDown(play, p, keyCode);
}

void DblClick(lists::Play& play, media::Platform& p) {
  game::Game& g = play.game;
  if (g.TitleShown == kSet && NoSavedGame(play) && g.ModeChosen == kSet && lists::ChosenPlayable(play.offer) &&
      !play.offer.messagesShown)
    game::StartGame(g, p);
}

// Quitting without saving writes no file: the player chose to keep none of
// this game, its study figures included.
void QuitWithoutSaving(media::Platform& p) { media::QuitProgram(p); }

void CloseWindow(lists::Play& play, media::Platform& p) {
  // The review stands over an end screen, and the messages of a list over
  // the title, where Esc ends the program; on the page itself Esc only
  // closes it.
  if (page::Shown(play)) return QuitWithoutSaving(p);
  KeyDown(play, p, media::kKeyEsc);
}

void PauseWhileAway(game::Game& g) {
  if (SpaceTogglesPause(g) && g.Paused == kClear) TogglePause(g);
}

}  // namespace input

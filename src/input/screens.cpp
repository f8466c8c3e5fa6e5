/*
 * Sorts the game's state into the screens a player without a mouse tells apart, and lists the keys
 * each one uses. ScreenOf checks the game's flags in a fixed order (title, save prompt, end
 * screens), and anything else counts as play. ScreenKeys asks about an open page first, then asks
 * ScreenOf.
 */
#include "input/screens.h"

#include "lists/choices.h"
#include "media/platform.h"
#include "page/page.h"

namespace input {

using game::kSet;

Screen ScreenOf(const lists::Play& play) {
  const game::Game& g = play.game;
  // The title is ready only once a mode is chosen and no saved game is offered (mark 0); otherwise
  // it is still asking.
  if (g.TitleShown == kSet)
    return lists::SavedGameMark(play) == 0 && g.ModeChosen == kSet ? Screen::TitleReady : Screen::TitleQuestion;
  if (g.SavePrompt == kSet) return Screen::SaveQuestion;
  if (g.GameOverShown == kSet || g.ClearShown == kSet)
    return g.AskHint == kSet ? Screen::EndQuestion : Screen::EndScreen;
  return Screen::Play;
}

std::vector<int> ScreenKeys(const lists::Play& play) {
  using namespace media;
  if (page::Shown(play)) return {kKeyUp, kKeyDown, kKeyPageUp, kKeyPageDown, kKeyTab, kKeyEsc};
  std::vector<int> keys;
  switch (ScreenOf(play)) {
    case Screen::TitleReady: keys = {kKeyEnter, kKeyY, kKeyN}; break;
    case Screen::TitleQuestion: keys = {kKeyY, kKeyN}; break;
    case Screen::Play: keys = {kKeyDown, kKeySpace}; break;
    // This case returns at once, so the save question never gets the L, M, Z or Esc keys added
    // below.
    case Screen::SaveQuestion: return {kKeyY, kKeyN, kKeyC};
    case Screen::EndScreen: keys = {kKeyShift, kKeyR}; break;
    case Screen::EndQuestion: keys = {kKeyY, kKeyN, kKeyR}; break;
    case Screen::Any: break;
  }
  // L and M show up only on the title, and only when there is more than one choice or when the
  // chosen list has messages.
  if (play.game.TitleShown == kSet) {
    if (lists::ChoiceShown(play.offer)) keys.push_back(kKeyL);
    if (!lists::ChosenMessages(play.offer).empty()) keys.push_back(kKeyM);
  }
  keys.push_back(kKeyZ);
  keys.push_back(kKeyEsc);
  return keys;
}

}  // namespace input

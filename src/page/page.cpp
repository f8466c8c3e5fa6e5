/*
 * Sends keys, pad buttons and wheel turns to whichever page is up. Each input becomes an Action,
 * which is carried out on that page's scroll place. The review keeps its flag and place in
 * play.game and the messages page keeps them in play.offer, so SetShown and PlaceOf choose the
 * fields by Which. Items and the list bottom are rebuilt from the current state for every action,
 * so a flipped filter is seen at once. Shown checks the review first, so it wins if both flags are
 * set.
 */
#include "page/page.h"

#include <algorithm>
#include <vector>

#include "lists/choices.h"
#include "media/platform.h"
#include "page/layout.h"
#include "page/message_list.h"
#include "page/review_list.h"

namespace page {

namespace {

using game::kSet;

// What a key, a pad button or the wheel does on a page.
enum class Action : uint8_t { None, ItemUp, ItemDown, PageUp, PageDown, Top, Bottom, Close, Extra };

// One row of the pad table. PadButton acts on the first row whose button matches.
struct PadMeaning {
  int button;
  Action action;
};

// LB pages here: the music stays on Z.
constexpr PadMeaning kPadMeanings[] = {
    {media::kPadUp, Action::ItemUp},
    {media::kPadDown, Action::ItemDown},
    {media::kPadLeftShoulder, Action::PageUp},
    {media::kPadRightShoulder, Action::PageDown},
    {media::kPadX, Action::Extra},
    {media::kPadB, Action::Close},
    {media::kPadY, Action::Close},
    {media::kPadBack, Action::Close},
};

// The key that opens the page and closes it again.
int OwnKey(Which which) { return which == Which::Review ? media::kKeyR : media::kKeyM; }

// The opening key is checked before the switch, so R or M closes the page even though neither is
// one of the cases below.
Action KeyAction(Which which, int keyCode) {
  if (keyCode == OwnKey(which)) return Action::Close;
  switch (keyCode) {
    case media::kKeyEsc: return Action::Close;
    case media::kKeyUp: return Action::ItemUp;
    case media::kKeyDown: return Action::ItemDown;
    case media::kKeyPageUp: return Action::PageUp;
    case media::kKeyPageDown: return Action::PageDown;
    case media::kKeyHome: return Action::Top;
    case media::kKeyEnd: return Action::Bottom;
    case media::kKeyTab: return Action::Extra;
    default: return Action::None;
  }
}

// The messages page opens only over the title and only when the chosen list has messages. The
// review opens only on a game-over or game-clear screen whose save question is cleared.
bool MayOpen(const lists::Play& play, Which which) {
  const game::Game& g = play.game;
  if (which == Which::ListMessages) return g.TitleShown == kSet && !lists::ChosenMessages(play.offer).empty();
  const bool onEndScreen = g.GameOverShown == kSet || g.ClearShown == kSet;
  return onEndScreen && g.SavePrompt == game::kClear;
}

void SetShown(lists::Play& play, Which which, bool shown) {
  if (which == Which::Review)
    play.game.ReviewShown = game::ToFlag(shown);
  else
    play.offer.messagesShown = shown;
}

// The review's place comes from the game and the messages' place from the offer. The moves below
// work on these fields.
Place PlaceOf(lists::Play& play, Which which) {
  if (which == Which::Review) return ReviewPlace(play.game);
  return {play.offer.messagesScroll, play.offer.messagesPageOrigin};
}

// The review shows each word's stage when the game's end left a schedule.
bool Staged(const lists::Play& play) { return play.scheduleAfterGame.has_value(); }

std::vector<Item> Items(const lists::Play& play, Which which) {
  if (which == Which::Review) return ReviewItems(ReviewEntries(play.game), Staged(play));
  return MessageItems(WrappedMessages(play.offer));
}

int Bottom(const lists::Play& play, Which which) {
  return which == Which::Review ? ReviewListBottom(Staged(play)) : kListBottom;
}

// Example: ItemDown with place.first at 4 asks MoveTo for item 5, and MoveTo is given the page's
// bottom to bound the move.
void MoveBy(lists::Play& play, Which which, int items) {
  const Place place = PlaceOf(play, which);
  MoveTo(Items(play, which), place, place.first + items, Bottom(play, which));
}

void Act(lists::Play& play, Which which, Action action) {
  // Computed once, because every move needs it. Close and Extra do not use it.
  const int bottom = Bottom(play, which);
  switch (action) {
    case Action::None: return;
    case Action::ItemUp: return MoveBy(play, which, -1);
    case Action::ItemDown: return MoveBy(play, which, 1);
    case Action::PageUp: return TurnPages(Items(play, which), PlaceOf(play, which), -1, bottom);
    case Action::PageDown: return TurnPages(Items(play, which), PlaceOf(play, which), 1, bottom);
    case Action::Top: return MoveTo(Items(play, which), PlaceOf(play, which), 0, bottom);
    // The last screen's first item and the move need the same items, so the items are built once
    // here.
    case Action::Bottom: {
      const std::vector<Item> items = Items(play, which);
      return MoveTo(items, PlaceOf(play, which), LastFirst(items, bottom), bottom);
    }
    case Action::Close: return SetShown(play, which, false);
    case Action::Extra:
      // On the messages page, Extra does nothing.
      if (which == Which::Review) SwitchReviewFilter(play.game, Staged(play));
      return;
  }
}

}  // namespace

std::optional<Which> Shown(const lists::Play& play) {
  if (play.game.ReviewShown == kSet) return Which::Review;
  if (play.offer.messagesShown) return Which::ListMessages;
  return std::nullopt;
}

void Open(lists::Play& play, Which which) {
  if (MayOpen(play, which)) SetShown(play, which, true);
}

void Key(lists::Play& play, int keyCode) {
  // With no page up, keys are ignored.
  if (const std::optional<Which> which = Shown(play)) Act(play, *which, KeyAction(*which, keyCode));
}

void PadButton(lists::Play& play, int button) {
  const std::optional<Which> which = Shown(play);
  if (!which) return;
  // A button with no row in the table does nothing.
  for (const PadMeaning& meaning : kPadMeanings)
    if (meaning.button == button) return Act(play, *which, meaning.action);
}

void Wheel(lists::Play& play, int notches) {
  // No list is longer than a thousand items; the bound keeps -notches sane.
  constexpr int kMostNotches = 1000;
  // Example: 3 notches away from the player move by -3 items, so the list goes up three items.
  if (const std::optional<Which> which = Shown(play)) MoveBy(play, *which, -std::clamp(notches, -kMostNotches, kMostNotches));
}

}  // namespace page

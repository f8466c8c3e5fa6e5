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

bool MayOpen(const game::Game& g, Which which) {
  if (which == Which::ListMessages) return g.TitleShown == kSet && !lists::ChosenMessages(g).empty();
  const bool onEndScreen = g.GameOverShown == kSet || g.ClearShown == kSet;
  return onEndScreen && g.SavePrompt == game::kClear;
}

void SetShown(game::Game& g, Which which, bool shown) {
  if (which == Which::Review)
    g.ReviewShown = game::ToFlag(shown);
  else
    g.Offer.messagesShown = shown;
}

game::PageScroll& Scroll(game::Game& g, Which which) {
  return which == Which::Review ? g.ReviewScroll : g.Offer.messagesScroll;
}

std::vector<Item> Items(const game::Game& g, Which which) {
  return which == Which::Review ? ReviewItems(ReviewEntries(g)) : MessageItems(WrappedMessages(g));
}

void MoveBy(game::Game& g, Which which, int items) {
  game::PageScroll& scroll = Scroll(g, which);
  MoveTo(Items(g, which), scroll, scroll.first + items);
}

void Act(game::Game& g, Which which, Action action) {
  switch (action) {
    case Action::None: return;
    case Action::ItemUp: return MoveBy(g, which, -1);
    case Action::ItemDown: return MoveBy(g, which, 1);
    case Action::PageUp: return TurnPages(Items(g, which), Scroll(g, which), -1);
    case Action::PageDown: return TurnPages(Items(g, which), Scroll(g, which), 1);
    case Action::Top: return MoveTo(Items(g, which), Scroll(g, which), 0);
    case Action::Bottom: {
      const std::vector<Item> items = Items(g, which);
      return MoveTo(items, Scroll(g, which), LastFirst(items));
    }
    case Action::Close: return SetShown(g, which, false);
    case Action::Extra:
      if (which == Which::Review) SwitchReviewFilter(g);
      return;
  }
}

}  // namespace

std::optional<Which> Shown(const game::Game& g) {
  if (g.ReviewShown == kSet) return Which::Review;
  if (g.Offer.messagesShown) return Which::ListMessages;
  return std::nullopt;
}

void Open(game::Game& g, Which which) {
  if (MayOpen(g, which)) SetShown(g, which, true);
}

void Key(game::Game& g, int keyCode) {
  if (const std::optional<Which> which = Shown(g)) Act(g, *which, KeyAction(*which, keyCode));
}

void PadButton(game::Game& g, int button) {
  const std::optional<Which> which = Shown(g);
  if (!which) return;
  for (const PadMeaning& meaning : kPadMeanings)
    if (meaning.button == button) return Act(g, *which, meaning.action);
}

void Wheel(game::Game& g, int notches) {
  // No list is longer than a thousand items; the bound keeps -notches sane.
  constexpr int kMostNotches = 1000;
  if (const std::optional<Which> which = Shown(g)) MoveBy(g, *which, -std::clamp(notches, -kMostNotches, kMostNotches));
}

}  // namespace page

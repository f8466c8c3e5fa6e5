// The pages over the whole screen that list items on a panel and scroll by
// whole items: the review of the game just played, over the game-over and
// game-clear screens, and the messages of the chosen word list, over the
// title. At most one is up; while it is, the screen under it stands still
// until it is closed. The keys, the wheel and the pad move either page
// alike; frame/ draws them.
#pragma once

#include <cstdint>
#include <optional>

#include "lists/play.h"

namespace page {

enum class Which : uint8_t { Review, ListMessages };

// The page that is up.
std::optional<Which> Shown(const lists::Play& play);

// Opens the review on an end screen once the save question is gone, a
// list's messages on the title when the chosen list has any; elsewhere
// nothing.
void Open(lists::Play& play, Which which);

// The page's own keys: Up and Down move one item, Page Up and Page Down a
// screen, Home and End to the top and the last screen, Esc or the key that
// opened it closes it, and Tab is the review's filter. Other keys do nothing.
void Key(lists::Play& play, int keyCode);
// The pad: the D-pad's up and down, LB and RB as Page Up and Page Down, B, Y
// and Back close, X is Tab.
void PadButton(lists::Play& play, int button);
// Turning the wheel away from the player (positive notches) scrolls up,
// one item a notch.
void Wheel(lists::Play& play, int notches);

}  // namespace page

// The sim's built-in player. It reads the game's state and answers with the
// input a player would give this frame: it starts a game from the title,
// aims the cannon under the letter that continues an unsolved candidate and
// fires, throws away a row that went wrong, and skips a round it cannot
// finish. It uses no randomness, so a seed replays the same game.
#pragma once

#include <vector>

#include "lists/play.h"
#include "media/platform.h"

namespace sim {

std::vector<media::InputEvent> AutoplayStep(const lists::Play& play);

// The same player with the keyboard alone or with a pad's buttons: it
// drives the cannon with held keys or the D-pad towards where the mouse
// would put it, and fires once a shot from where it stands hits what the
// mouse's shot would.
enum class Controls : uint8_t { Mouse, Keyboard, Pad };
std::vector<media::InputEvent> AutoplayStep(const lists::Play& play, Controls controls);

}  // namespace sim

// The sim's built-in player. It reads the game's state and answers with the
// input a player would give this frame: it starts a game from the title,
// aims the cannon under the letter that continues an unsolved candidate and
// fires, throws away a row that went wrong, and skips a round it cannot
// finish. It uses no randomness, so a seed replays the same game.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lists/play.h"
#include "media/platform.h"

namespace sim {

// Words the player lets pass, as one who does not know them: it never aims
// at a letter to spell one, and a round where only such words are left
// unsolved it skips as a round it cannot finish (the letters it uses up to
// skip are thrown away at once, so they never spell one either).
using LetPass = std::set<std::string, std::less<>>;

std::vector<media::InputEvent> AutoplayStep(const lists::Play& play, const LetPass& letPass = {});

// The same player with the keyboard alone or with a pad's buttons: it
// drives the cannon with held keys or the D-pad towards where the mouse
// would put it, and fires once a shot from where it stands hits what the
// mouse's shot would.
enum class Controls : uint8_t { Mouse, Keyboard, Pad };
std::vector<media::InputEvent> AutoplayStep(const lists::Play& play, Controls controls,
                                            const LetPass& letPass = {});

}  // namespace sim

// The review of the game just played, over the game-over and game-clear
// screens (page/page.h opens it, moves it and closes it): every idiom drawn,
// round by round in the order drawn, with its reading and meaning, whether
// it was answered, and its figures over all games. While it is up the end
// screen under it stands still; closing it brings the end screen back
// exactly as it was.
#pragma once

#include "game/state.h"
#include "media/platform.h"

namespace frame {

// The whole frame while the review is up. It leaves the text style as the
// end screen left it, so the end screen draws on unchanged when it returns.
void DrawReview(const game::Game& g, media::Platform& p);

}  // namespace frame

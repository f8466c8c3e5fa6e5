// The review of the game just played, over the game-over and game-clear
// screens (page/page.h opens it, moves it and closes it): every idiom drawn,
// round by round in the order drawn, with its reading and meaning, whether
// it was answered, and its figures over all games. While it is up the end
// screen under it stands still; closing it brings the end screen back
// exactly as it was.
//
// With the spaced review the game's end leaves the schedule of the words in
// play (lists::Play::scheduleAfterGame): then each idiom shows its stage as
// stars, or 覚えた once learnt, and the foot of the panel how many of all
// the words in play stand at each stage. Without one the review is drawn as
// it always was.
#pragma once

#include "lists/play.h"
#include "media/platform.h"

namespace frame {

// The whole frame while the review is up. It leaves the text style as the
// end screen left it, so the end screen draws on unchanged when it returns.
void DrawReview(const lists::Play& play, media::Platform& p);

}  // namespace frame

// The review of the game just played, over the game-over and game-clear
// screens: every idiom drawn, round by round in the order drawn, with its
// reading and meaning, whether it was answered, and its figures over all
// games. It scrolls by whole items, so nothing is ever drawn cut in half.
// While it is up the end screen under it stands still; closing it brings the
// end screen back exactly as it was.
#pragma once

#include "game/state.h"
#include "media/platform.h"

namespace frame {

// Opens on an end screen once the save question is gone; elsewhere nothing.
void OpenReview(game::Game& g);
void CloseReview(game::Game& g);

// Moves the list by whole items (positive: further down the list), or by
// screens, or to its top or its last screen.
void ScrollReview(game::Game& g, int items);
void PageReview(game::Game& g, int pages);
void ReviewToTop(game::Game& g);
void ReviewToBottom(game::Game& g);
// All idioms, or only those that were missed.
void SwitchReviewFilter(game::Game& g);

// The whole frame while the review is up. It leaves the text style as the
// end screen left it, so the end screen draws on unchanged when it returns.
void DrawReview(const game::Game& g, media::Platform& p);

}  // namespace frame

// What the title shows of the players' lists when there is something to
// choose: a line that says what will be played and how to change it, notes
// on the choice, and a page of the chosen list's messages (why it cannot be
// chosen, every line that was skipped and why) in the style of the review
// (review.h). The title under the page stands still until it is closed.
#pragma once

#include <string>

#include "lists/choices.h"
#include "lists/play.h"
#include "media/platform.h"

namespace frame {

// Under the title's pictures and above its questions, once they settled.
void DrawListChoice(const lists::Play& play, media::Platform& p);

// The whole frame while the messages page is up (page/page.h opens it,
// moves it and closes it).
void DrawListMessages(const lists::Play& play, media::Platform& p);

// The three parts in `width` pixels at `points`: only the middle is cut.
std::string FitLine(const lists::TitleText& text, int points, int width);

}  // namespace frame

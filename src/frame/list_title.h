// What the title shows of the players' lists when there is something to
// choose: a line that says what will be played and how to change it, notes
// on the choice, and a page of the chosen list's messages (why it cannot be
// chosen, every line that was skipped and why) in the style of the review
// (review.h), scrolled the same way. The title under the page stands still
// until it is closed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lists/choices.h"
#include "lists/play.h"
#include "media/platform.h"

namespace frame {

// Under the title's pictures and above its questions, once they settled.
void DrawListChoice(const lists::Play& play, media::Platform& p);

// Opens on the title when the chosen list has messages; elsewhere nothing.
void OpenListMessages(lists::Play& play);
void CloseListMessages(lists::Offer& offer);
void ScrollListMessages(lists::Offer& offer, int items);
void PageListMessages(lists::Offer& offer, int pages);
void ListMessagesToTop(lists::Offer& offer);
void ListMessagesToBottom(lists::Offer& offer);

void DrawListMessages(const lists::Play& play, media::Platform& p);

// `text` in lines no wider than `width` pixels at `points`, broken after a
// space where one is near the end of a line. The game's face is fixed
// pitch: a character of the ASCII or half-width forms is half as wide as
// any other.
std::vector<std::string> WrapText(std::string_view text, int points, int width);
// `text` cut to `width` pixels at `points`, ending in "…" when cut.
std::string FitText(std::string_view text, int points, int width);
// The three parts in `width` pixels at `points`: only the middle is cut.
std::string FitLine(const lists::TitleText& text, int points, int width);

}  // namespace frame

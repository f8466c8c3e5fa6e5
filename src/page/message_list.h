// The list of the messages page over the title: the chosen word list's
// messages (why it cannot be chosen, every line that was skipped and why),
// each wrapped to the panel's width.
#pragma once

#include <string>
#include <vector>

#include "lists/offer.h"
#include "page/layout.h"

namespace page {

inline constexpr int kMessagePoints = 12;
inline constexpr int kMessageLineHeight = 17;
inline constexpr int kMessageX = 20;

// Each message in its lines.
std::vector<std::vector<std::string>> WrappedMessages(const lists::Offer& offer);
std::vector<Item> MessageItems(const std::vector<std::vector<std::string>>& messages);

}  // namespace page

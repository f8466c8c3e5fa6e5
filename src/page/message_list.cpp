/*
 * Turns the chosen list's messages into wrapped lines, and then into one list item per message
 * whose height comes from its line count. The page code rebuilds both from the offer each time it
 * needs the items.
 */
#include "page/message_list.h"

#include "lists/choices.h"
#include "page/text_fit.h"

namespace page {

namespace {

constexpr int kItemGap = 8;
// The text starts at kMessageX and stops 10 pixels short of the panel's right edge.
constexpr int kTextWidth = kPanelRight - 10 - kMessageX;

}  // namespace

std::vector<std::vector<std::string>> WrappedMessages(const lists::Offer& offer) {
  std::vector<std::vector<std::string>> messages;
  for (const std::string& message : lists::ChosenMessages(offer))
    messages.push_back(WrapText(message, kMessagePoints, kTextWidth));
  return messages;
}

std::vector<Item> MessageItems(const std::vector<std::vector<std::string>>& messages) {
  std::vector<Item> items;
  for (const auto& lines : messages)
    items.push_back({static_cast<int>(lines.size()) * kMessageLineHeight + kItemGap, false});
  return items;
}

}  // namespace page

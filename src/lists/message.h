// A message about a player's list, as the player reads it on the screen
// and in English, as standard error keeps it for a bug report.
#pragma once

#include <string>

namespace lists {

struct Message {
  std::string japanese;
  std::string english;
  bool operator==(const Message&) const = default;
};

}  // namespace lists

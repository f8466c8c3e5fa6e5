// Where the game shows the reading and the meaning of a word, and the room
// each place has: a player's list is checked against it (lists/word_list.h).
#pragma once

#include "lists/word_list.h"

namespace lists {

Layout ListLayout();

}  // namespace lists

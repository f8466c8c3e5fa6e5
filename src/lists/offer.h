// What the title offers to play: the built-in idioms, each of the player's
// lists, and the practice of the words missed most in either. It is kept
// beside the game's own variables; the rules only see the words it puts in
// play (game/idioms.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lists/word_list.h"
#include "save/saved_game.h"

namespace lists {

enum class ChoiceKind : uint8_t {
  BuiltIn,   // the game's own 102 idioms
  List,      // a player's list
  Practice,  // the words most missed in the built-in game or a list
};

// A list game or a practice game saved on the way out: the game (whose
// words are indices into the list that its digest names) and its pool.
struct SavedGame : save::SavedGame {
  std::string digest;
  std::vector<int16_t> pool;  // the words its passes draw; empty: all of the list
};

struct Choice {
  ChoiceKind kind = ChoiceKind::BuiltIn;
  WordList list;       // its words (a practice's are its source's), title, messages, refusal
  std::string digest;  // ListDigest of the words
  // Its own files: the best score, the saved games and the study record.
  std::string folder;
  int source = 0;              // Practice: the choice whose words it practises
  std::vector<int16_t> pool;   // the words a new game draws: all, or the practice's
  int32_t best = 0;            // List: its best score
  std::optional<SavedGame> saved;  // the saved game the title offers
  std::string savedNote;           // why a saved game that was there is not offered
  bool writable = true;            // its files were read, or kept aside when damaged
};

struct Offer {
  std::vector<std::string> requested;  // the lists of the command line, in its order
  std::vector<Choice> choices;         // the built-in game first
  int chosen = 0;
  // The page of the chosen list's messages, over the title.
  bool messagesShown = false;
  int16_t messagesScroll = 0;
  int16_t messagesPageOrigin = 0;  // the screen its pages count from
};

}  // namespace lists

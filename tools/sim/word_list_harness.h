// Arbitrary bytes read as a player's word list, with the promises of the
// reader checked; shared by the fuzzer and the test that replays its finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lists/word_list.h"

namespace sim {

// Reads the bytes as a .tsv and as a .csv list with the game's layout.
// Returns the first promise the reader broke (an entry that does not fit or
// is not four drawable characters, a word twice, a message without its line,
// a playable list of too few words, a second reading that differs); empty
// when it kept them all.
std::string ExerciseWordList(const uint8_t* data, size_t size, const lists::TextMetrics& metrics);

// The game's face when it is installed, else a stand-in of fixed widths.
lists::TextMetrics FaceForExercise();

}  // namespace sim

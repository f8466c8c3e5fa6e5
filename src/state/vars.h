// The game's variables by their own names, for the sim's `dump` and `set`,
// the real game's state probe and the recordings' checkpoints: "Score",
// "Letters(3).X", "Answers(0)", "Drawn(5)", "SaveGrid(1,0)"; and what the
// title offers to play, "ListOffer", with the title of the chosen,
// "ListTitle" (neither can be set). The names and their order are those of
// state/game_fields.h.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lists/play.h"

namespace state {

// Every variable, or those named, as one JSON object keyed by name.
nlohmann::ordered_json DumpVars(const lists::Play& play, const std::vector<std::string>& names);

// Writes `value` (a number; true or false for the two-valued; the text for
// text variables) to the named variable; returns an error message, empty on
// success.
std::string SetVar(lists::Play& play, const std::string& name, const std::string& value);

}  // namespace state

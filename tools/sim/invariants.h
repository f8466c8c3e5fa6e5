// What must hold between any two frames of a game: the rules' own promises
// (a caught letter flies or sits in the row, the row's text matches its
// letters, completed rows spell their idioms, a stone and a bomb never share
// a slot) and the ranges of every variable.
#pragma once

#include <string>
#include <vector>

#include "lists/play.h"

namespace sim {

// Every broken invariant, as a sentence; empty when all hold.
std::vector<std::string> CheckInvariants(const lists::Play& play);

}  // namespace sim

// What a recording keeps of the game's state every so many frames: a digest
// of every variable, and a line of words a person reads to see what changed.
#pragma once

#include <string>

#include "game/state.h"
#include "lists/play.h"
#include "replay/format.h"

namespace replay {

// Every variable of the game but the folders, which differ from one
// machine to the next.
std::string StateDigest(const lists::Play& play);

// "score 650, solved 4, energy 12, round 3, letters 9, stones 2, cannon 300,
// screen playing": stones counts the bombs too.
std::string StateWords(const game::Game& g);

// The built-in idiom table as quiz material.
Material BuiltInMaterial();

}  // namespace replay

// A list game or a practice game saved on the way out, as UTF-8 text a
// person can read, one value or group a line: the lists' codec of a
// save::SavedGame.
//   yojishot saved list game 1
//   list 1f0c55a3e2b9d7c4        the ListDigest of the list it plays
//   pool all                     or: pool 5 17 3 ...  (a practice's words;
//                                SavedGame::pool empty for all)
//   score 650 0                  score, the 1000-point energy mark
//   lives 12
//   hint 1 17                    hint mode, the word of the hint
//   pass 0 12                    passes done, draws in this pass
//   drawn 3 5 9 ...              the words drawn in this pass
//   solved 3 ...                 the words solved in this pass
//   candidates 5 9 11
//   round 2 0                    words solved this round, gold letter (0/1)
//   slot 470 410                 the next free slot's x, the row's y
//   rows 4                       then that many lines: answer WORD GOLDSLOT
//   letter X Y DX ACTIVE CAUGHT CHARACTER   (twelve lines)
//   placed 漢字                  the letters of the unfinished row
// A cancelled saved game (a cleared game) is the first line and "none".
#pragma once

#include <string>
#include <string_view>

#include "game/state.h"
#include "lists/offer.h"
#include "media/platform.h"

namespace lists {

inline constexpr const char* kSavedGameHeader = "yojishot saved list game 1";
// The largest saved game: 4,002 rows and 2,000 words of each flag.
inline constexpr size_t kMostSavedGameBytes = 256 * 1024;

std::string EncodeSavedGame(const SavedGame& saved);
std::string EncodeNoSavedGame();

enum class SavedGameFile : uint8_t { None, Game, Damaged };
// Reads the text back. Damaged, with the line and the cause in `error`,
// for anything but what EncodeSavedGame or EncodeNoSavedGame wrote.
SavedGameFile DecodeSavedGame(std::string_view bytes, SavedGame& saved, std::string& error);

// Why `saved` cannot be continued on the list of these words; empty when it
// can: its pool, then save::CheckSavedGame.
std::string CheckSavedGame(const SavedGame& saved, const std::vector<Entry>& words);

// The game in play as a saved game of the list with this digest. It comes
// back with save::RestoreSavedGame once the list's words are in play.
SavedGame StoreSavedGame(const game::Game& g, const std::string& digest);

}  // namespace lists

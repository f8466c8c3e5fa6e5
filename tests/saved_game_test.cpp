// One saved game through both of its codecs: the built-in game's
// record2.dat with kiroku.txt and a list's text. Each case damages a saved
// game taken from play; both codecs must carry it there and back unchanged,
// and the one checker must then refuse it for the same reason, or accept
// the undamaged one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

#include "game/idioms.h"
#include "game/letters.h"
#include "list_test_support.h"
#include "lists/saved_game.h"
#include "save/save_grid.h"

namespace {

using save::SavedGame;
using testing_support::AutoplayUntil;
using testing_support::HeadlessGame;

// A built-in game with hints, two rows solved and one letter placed in the
// row of its third round, as the save question would store it.
const SavedGame& GameInPlay() {
  static const SavedGame saved = [] {
    HeadlessGame h{4};
    h.Start();
    h.StartPlaying(1);
    AutoplayUntil(h, 4000, [&] { return h.g.WordCount >= 2 && h.g.SlotX == 470; });
    EXPECT_EQ(h.g.SlotX, 470) << "the player never reached the state these cases damage";
    return save::StoreSavedGame(h.g);
  }();
  return saved;
}

// Through record2.dat and kiroku.txt and back; the reason either refuses.
std::string ThroughTheGrid(const SavedGame& saved, SavedGame& back) {
  game::SaveGridCells cells{};
  save::PutSavedGameInGrid(saved, cells);
  std::string error;
  const std::string letters = save::EncodeLettersFile(save::LettersOf(saved), error);
  if (letters.empty()) return error;
  std::string reason = save::SavedGameFromGrid(save::DecodeSaveGrid(save::EncodeSaveGrid(cells)), back);
  save::SavedLetters read;
  if (reason.empty() && save::DecodeLettersFile(letters, read, reason)) save::PutLetters(read, back);
  return reason;
}

// Through a list's game.txt and back.
std::string ThroughTheText(const SavedGame& saved, SavedGame& back) {
  lists::SavedGame read;
  std::string error;
  if (lists::DecodeSavedGame(lists::EncodeSavedGame({saved, "0123456789abcdef", {}}), read, error) !=
      lists::SavedGameFile::Game)
    return error;
  back = read;
  return {};
}

// Models compared by their one text, which names every field.
std::string AsText(const SavedGame& saved) { return lists::EncodeSavedGame({saved, "", {}}); }

// A word of the built-in table that the saved game names nowhere.
int16_t UnusedWord(const SavedGame& s) {
  for (int16_t word = 0; word < game::kIdiomCount; ++word) {
    const auto named = [&](const std::vector<int16_t>& words) {
      return std::find(words.begin(), words.end(), word) != words.end();
    };
    const bool inRows = std::any_of(s.rows.begin(), s.rows.end(), [&](const save::SolvedRow& r) { return r.word == word; });
    if (!named(s.drawn) && !named(s.solved) && !inRows && !named({s.candidates.begin(), s.candidates.end()}) &&
        s.hintWord != word)
      return word;
  }
  return 0;
}

int FirstLetter(const SavedGame& s, bool caught) {
  for (int r = 0; r < game::kLetterCount; ++r)
    if (s.letters[r].caught == caught) return r;
  ADD_FAILURE() << "no letter caught " << caught;
  return 0;
}

struct Case {
  const char* name;
  std::function<void(SavedGame&, save::GameWords&)> damage;
  const char* reason;  // part of the checker's reason; empty: accepted
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

using W = save::GameWords;

const Case kCases[] = {
    {"as played", [](SavedGame&, W&) {}, ""},
    {"a negative score", [](SavedGame& s, W&) { s.score = -5; }, "score is negative"},
    {"no energy", [](SavedGame& s, W&) { s.lives = 0; }, "energy"},
    {"more energy than a game gives", [](SavedGame& s, W&) { s.lives = game::kMaxLives + 1; }, "energy"},
    {"no solved row",
     [](SavedGame& s, W&) {
       s.rows.clear();
       s.rowY = game::RowYFor(0);
     },
     "count of solved rows"},
    {"a solved row of no idiom", [](SavedGame& s, W&) { s.rows[0].word = game::kIdiomCount; }, "names no idiom"},
    {"a gold slot right of every slot", [](SavedGame& s, W&) { s.rows[1].goldPos = save::kHighestGoldSlot + 1; }, "gold slot"},
    {"a gold slot no drift reaches", [](SavedGame& s, W&) { s.rows[0].goldPos = save::kLowestGoldSlot - 1; }, "gold slot"},
    {"four words in a round", [](SavedGame& s, W&) { s.roundWords = 4; }, "words this round is out of range"},
    {"an answer slot between slots", [](SavedGame& s, W&) { s.slotX = 433; }, "answer slot"},
    {"an answer row off its rows", [](SavedGame& s, W&) { s.rowY += 30; }, "answer row"},
    {"a hint mode of neither kind",
     [](SavedGame& s, W&) {
       s.hintMode = 3;
       s.hintWord = 0;  // kept in hint mode 1 alone
     },
     "hint mode"},
    {"a hint of no idiom", [](SavedGame& s, W&) { s.hintWord = game::kIdiomCount; }, "hint names no idiom"},
    {"a third pass", [](SavedGame& s, W&) { s.cycleCount = 3; }, "draw counters"},
    {"a draw count no round leaves", [](SavedGame& s, W&) { s.drawCount += 1; }, "draw counters"},
    {"a drawn idiom missing", [](SavedGame& s, W&) { s.drawn.pop_back(); }, "draw count"},
    {"a solved idiom no pass draws",
     [](SavedGame& s, W& words) {
       const int16_t unused = UnusedWord(s);
       words.pool.erase(std::find(words.pool.begin(), words.pool.end(), unused));
       s.solved.insert(std::upper_bound(s.solved.begin(), s.solved.end(), unused), unused);
     },
     "drawn or solved idioms"},
    {"a candidate of no idiom", [](SavedGame& s, W&) { s.candidates[2] = game::kIdiomCount; }, "candidate names no idiom"},
    {"a candidate twice", [](SavedGame& s, W&) { s.candidates[1] = s.candidates[0]; }, "candidates repeat"},
    {"a scrolling letter off its row", [](SavedGame& s, W&) { s.letters[FirstLetter(s, false)].y += 1; }, "is where no game puts it"},
    {"a scrolling letter standing still", [](SavedGame& s, W&) { s.letters[FirstLetter(s, false)].dx = 0; }, "is where no game puts it"},
    {"a caught letter below the lowest row", [](SavedGame& s, W&) { s.letters[FirstLetter(s, true)].y = 441; }, "is where no game puts it"},
    {"a letter out of play never caught", [](SavedGame& s, W&) { s.letters[FirstLetter(s, false)].active = false; }, "is where no game puts it"},
    {"more words this round than letters used", [](SavedGame& s, W&) { s.roundWords = 3; }, "outnumber the letters"},
    {"more rows than rounds drawn",
     [](SavedGame& s, W&) {
       const int rows = game::DrawsSoFar(s.cycleCount, s.drawCount) - game::kCandidateCount + s.roundWords + 1;
       s.rows.resize(rows, s.rows.front());
       s.rowY = game::RowYFor(rows);
     },
     "outnumber its rounds"},
    {"a letter of two characters", [](SavedGame& s, W&) { s.letters[4].text = "余裕"; }, "not one character"},
    {"a letter of no candidate", [](SavedGame& s, W&) { s.letters[0].text = "〇"; }, "do not belong"},
    {"an unfinished row longer than its slot", [](SavedGame& s, W&) { s.row += "〇"; }, "unfinished row"},
};

// Both codecs carry the case's saved game there and back, and the checker
// gives the one reason for the original and for each copy.
class BothCodecs : public ::testing::TestWithParam<Case> {};

TEST_P(BothCodecs, CarryTheGameAndAreJudgedByTheOneChecker) {
  const Case& c = GetParam();
  SavedGame saved = GameInPlay();
  save::GameWords words = save::BuiltInGameWords();
  c.damage(saved, words);
  const std::string reason = save::CheckSavedGame(saved, words);
  if (*c.reason == '\0')
    EXPECT_EQ(reason, "");
  else
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  using Codec = std::string (*)(const SavedGame&, SavedGame&);
  for (const auto& [name, codec] : {std::pair<const char*, Codec>{"record2.dat with kiroku.txt", ThroughTheGrid},
                                    std::pair<const char*, Codec>{"a list's text", ThroughTheText}}) {
    SCOPED_TRACE(name);
    SavedGame back;
    ASSERT_EQ(codec(saved, back), "");
    EXPECT_EQ(AsText(back), AsText(saved));
    EXPECT_EQ(save::CheckSavedGame(back, words), reason);
  }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.name;
  std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(SavedGames, BothCodecs, ::testing::ValuesIn(kCases), CaseName);

}  // namespace

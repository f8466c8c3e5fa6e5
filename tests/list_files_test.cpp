// The files of a player's list, and the draws of its words: the saved game
// read back as written and refused when it is anything else, the best
// score, the study record keyed by the word, the words to practise, and
// passes over pools that three does not divide.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "game/idioms.h"
#include "media/utf8.h"
#include "list_test_support.h"
#include "lists/choices.h"
#include "lists/list_files.h"
#include "lists/saved_game.h"
#include "lists/practice.h"
#include "save/study.h"

namespace {

using testing_support::AutoplayUntil;
using testing_support::HeadlessGame;
using testing_support::ListsFolder;
using testing_support::ListText;
using testing_support::Press;
using testing_support::WriteBytes;

// A list game of twelve words in the middle of a round, as a saved game.
struct GameInPlay {
  HeadlessGame h{4};
  lists::SavedGame saved;
  std::string text;
  GameInPlay() {
    WriteBytes(ListsFolder(h) + "mid.tsv", ListText(60, 12));
    h.Start();
    Press(h, media::kKeyL);
    h.StartPlaying(1);
    AutoplayUntil(h, 4000, [&] { return h.g.WordCount >= 2 && h.g.SlotX == 470 && h.g.GoldBonus == 0; });
    saved = lists::StoreSavedGame(h.g, "0123456789abcdef");
    text = lists::EncodeSavedGame(saved);
  }
  const std::vector<lists::Entry>& Words() const { return h.play.offer.choices[1].list.entries; }
};

TEST(ListSavedGame, WhatIsWrittenIsReadBackAndCanBeContinued) {
  GameInPlay game;
  lists::SavedGame read;
  std::string error;
  ASSERT_EQ(lists::DecodeSavedGame(game.text, read, error), lists::SavedGameFile::Game) << error;
  EXPECT_EQ(lists::EncodeSavedGame(read), game.text);
  EXPECT_EQ(read.rows.size(), static_cast<size_t>(game.h.g.WordCount));
  EXPECT_EQ(media::CodePointCount(read.row), 1u);
  EXPECT_EQ(lists::CheckSavedGame(read, game.Words()), "");
  lists::SavedGame none;
  EXPECT_EQ(lists::DecodeSavedGame(lists::EncodeNoSavedGame(), none, error), lists::SavedGameFile::None);
}

// Each case changes one line of a good saved game: `from` becomes `to`.
struct Damage {
  const char* what;
  std::string from, to;
  bool decodes;  // the text reads, but the game cannot be continued
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ListSavedGame, AnythingButWhatTheGameWritesIsRefused) {
  GameInPlay game;
  const lists::SavedGame& s = game.saved;
  const std::string lives = "lives " + std::to_string(s.lives) + "\n";
  const std::string candidates = "candidates " + std::to_string(s.candidates[0]) + " " +
                                 std::to_string(s.candidates[1]) + " " + std::to_string(s.candidates[2]) + "\n";
  const std::string firstLetter = game.text.substr(game.text.find("letter "), game.text.find('\n', game.text.find("letter ")) - game.text.find("letter ") + 1);
  const std::string firstRow = game.text.substr(game.text.find("answer "), game.text.find('\n', game.text.find("answer ")) - game.text.find("answer ") + 1);
  const std::string pass = "pass " + std::to_string(s.cycleCount) + " " + std::to_string(s.drawCount) + "\n";
  const std::string hint = "hint " + std::to_string(s.hintMode) + " " + std::to_string(s.hintWord) + "\n";
  const Damage cases[] = {
      {"another version", "yojishot saved list game 1", "yojishot saved list game 2", false},
      {"a value too many", lives, "lives 12 3\n", false},
      {"a number that does not fit", lives, "lives 99999999\n", false},
      {"not a number", lives, "lives twelve\n", false},
      {"a line missing", lives, "", false},
      {"more after the game", "placed ", "placed 字\nmore\nplaced ", false},
      {"rows beyond any game", "rows ", "rows 99999\nrows ", false},
      {"a flag that is not 0 or 1", firstLetter, Replaced(firstLetter, " 1 ", " 2 "), false},
      {"no energy", lives, "lives 0\n", true},
      {"a negative score", "score ", "score -5", true},
      {"a word twice in the round", candidates, "candidates 1 1 2\n", true},
      {"a word beyond the list", firstRow, "answer 12 0\n", true},
      {"a draw count no round leaves", pass, "pass 0 4\n", true},
      {"a pool that repeats a word", "pool all", "pool 1 1 2", true},
      {"a hint mode of neither kind", hint, "hint 3 0\n", true},
      {"a letter of two characters", firstLetter, firstLetter.substr(0, firstLetter.size() - 1) + "字\n", true},
  };
  for (const Damage& c : cases) {
    const std::string text = Replaced(game.text, c.from, c.to);
    lists::SavedGame read;
    std::string error;
    const lists::SavedGameFile file = lists::DecodeSavedGame(text, read, error);
    if (!c.decodes) {
      EXPECT_EQ(file, lists::SavedGameFile::Damaged) << c.what;
      continue;
    }
    ASSERT_EQ(file, lists::SavedGameFile::Game) << c.what << ": " << error;
    EXPECT_NE(lists::CheckSavedGame(read, game.Words()), "") << c.what;
  }
}

TEST(ListSavedGame, ADamagedSavedGameIsKeptAsideAndTheTitleSaysSo) {
  HeadlessGame h;
  WriteBytes(ListsFolder(h) + "x.tsv", ListText(0, 6));
  const std::string own = h.dir.path + "data/list-saves/x.tsv/";
  WriteBytes(own + "game.txt", "yojishot saved list game 1\nlist 12\n");
  testing::internal::CaptureStderr();
  h.Start();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("is kept as " + own + "game.txt.bad"), std::string::npos) << errors;
  Press(h, media::kKeyL);
  EXPECT_EQ(lists::SavedGameMark(h.play), 0);
  h.Frames(95);
  EXPECT_TRUE(h.DrewText("前回のゲームは読み込めないため、再開できません（別名で保管）"));
}

// A save of a list writes game.txt and best.txt as one group: the next
// start undoes a save cut short before its commit and finishes one cut
// short after it.
TEST(ListSavedGame, ASaveCutShortIsUndoneOrFinishedAtTheNextStart) {
  GameInPlay game;
  for (const bool committed : {false, true}) {
    HeadlessGame h;
    WriteBytes(ListsFolder(h) + "mid.tsv", ListText(60, 12));
    const std::string own = h.dir.path + "data/list-saves/mid.tsv/";
    lists::SavedGame saved = game.saved;
    saved.digest = game.h.play.offer.choices[1].digest;
    const std::string text = lists::EncodeSavedGame(saved);
    if (committed) {
      WriteBytes(own + "game.txt", text);           // the commit: game.txt is in place
      WriteBytes(own + "best.txt.new", lists::EncodeBest(777));
    } else {
      WriteBytes(own + "game.txt", text);
      WriteBytes(own + "game.txt.new", "half a save");
      WriteBytes(own + "best.txt.new", lists::EncodeBest(777));
    }
    h.Start();
    const lists::Choice& list = h.play.offer.choices[1];
    EXPECT_TRUE(list.saved.has_value()) << committed;
    EXPECT_EQ(list.best, committed ? 777 : 0);
    EXPECT_FALSE(std::filesystem::exists(own + "game.txt.new"));
    EXPECT_FALSE(std::filesystem::exists(own + "best.txt.new"));
  }
}

TEST(ListBestScore, ReadsOnlyWhatItWrites) {
  int32_t best = -1;
  std::string error;
  ASSERT_TRUE(lists::DecodeBest(lists::EncodeBest(12345), best, error));
  EXPECT_EQ(best, 12345);
  for (const char* bad : {"", "12345\n", "yojishot best score 1\n", "yojishot best score 1\n-3\n",
                          "yojishot best score 1\n12x\n", "yojishot best score 2\n5\n"})
    EXPECT_FALSE(lists::DecodeBest(bad, best, error)) << bad;
}

TEST(ListStudy, IsReadBackByWordAndRefusedWhenDamaged) {
  const save::WordStudy record{{"一期一会", {5, 3}}, {"WORD", {2, 0}}};
  save::WordStudy read;
  std::string error;
  ASSERT_TRUE(save::DecodeWordStudy(save::EncodeWordStudy(record), read, error)) << error;
  EXPECT_EQ(read.size(), 2u);
  EXPECT_EQ(read.at("一期一会").answered, 3u);
  // A record emptied by hand, or saved by an editor that marks UTF-8 and ends lines with CR LF, is still read.
  for (const char* good : {"", "\xEF\xBB\xBF" "drawn answered word\r\n3 1 一期一会\r\n"})
    EXPECT_TRUE(save::DecodeWordStudy(good, read, error)) << good << ": " << error;
  EXPECT_EQ(read.at("一期一会").drawn, 3u);
  for (const char* bad : {"index drawn answered idiom\n", "drawn answered word\n3 4 一期一会\n",
                          "drawn answered word\n3 1 一期一会\n2 2 一期一会\n", "drawn answered word\n3 一期一会\n",
                          "drawn answered word\nx 1 一期一会\n"})
    EXPECT_FALSE(save::DecodeWordStudy(bad, read, error)) << bad;
}

TEST(ListStudy, TheWordsToPractiseAreTheMostMissedFirst) {
  const std::vector<game::Tally> tallies{{0, 0}, {4, 1}, {2, 2}, {5, 1}, {1, 0}, {3, 2}, {3, 0}};
  EXPECT_EQ(lists::WeakWords(tallies), (std::vector<int16_t>{3, 1, 6, 4, 5}));
  std::vector<game::Tally> many(50, {3, 1});
  EXPECT_EQ(lists::WeakWords(many).size(), lists::kMostPracticeWords);
  const std::vector<lists::Entry> words{{"甲乙丙丁", "", ""}, {"一期一会", "", ""}};
  const auto figures = lists::TalliesOf({{"一期一会", {5, 3}}, {"不在語句", {9, 9}}}, words);
  EXPECT_EQ(figures[0].drawn, 0u);
  EXPECT_EQ(figures[1].drawn, 5u);
}

// Pools of every size up to a few rounds: each pass draws every word once,
// a round never repeats a word, the counters end where a game clear needs.
TEST(ListDraws, EveryPassDrawsEveryWordOnceAndFillsItsLastRound) {
  for (int size = 3; size <= 10; ++size) {
    HeadlessGame h(size);
    std::vector<game::Word> words(size);
    game::UseWords(h.g, words, game::EveryWord(size));
    const int passDraws = game::PassDraws(h.g);
    ASSERT_EQ(passDraws % 3, 0);
    ASSERT_EQ(h.g.Answers.size(), static_cast<size_t>(2 * passDraws)) << "a row for every draw";
    for (int pass = 0; pass < 2; ++pass) {
      std::set<int16_t> fresh;
      for (int round = 0; round < passDraws / 3; ++round) {
        const int left = size - static_cast<int>(fresh.size());
        game::DrawCandidates(h.g, h.p);
        const auto& c = h.g.Candidates;
        ASSERT_EQ(std::set<int16_t>(c.begin(), c.end()).size(), 3u) << size << " words, round " << round;
        // The words left in the pass come first.
        for (int i = 0; i < std::min(left, 3); ++i) EXPECT_TRUE(fresh.insert(c[i]).second) << size;
        EXPECT_EQ(game::DrawsToCome(h.g), 2 * passDraws - (pass * passDraws + 3 * (round + 1)));
      }
      EXPECT_EQ(static_cast<int>(fresh.size()), size);
    }
    EXPECT_TRUE(game::AllDrawsPlayed(h.g)) << size;
  }
}

}  // namespace

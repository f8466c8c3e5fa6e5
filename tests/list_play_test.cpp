// Games of a player's list, headless: the draws of a list, a whole game to
// the game clear, its own best score, saved game and study record (never
// the built-in game's files), a saved game whose list changed, and the
// practice of the words most missed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "game/flow.h"
#include "game/idiom_table.h"
#include "invariants.h"
#include "list_test_support.h"
#include "lists/choices.h"

namespace {

namespace fs = std::filesystem;
using game::kSet;
using testing_support::AutoplayUntil;
using testing_support::HeadlessGame;
using testing_support::ListSaves;
using testing_support::ListsFolder;
using testing_support::ListText;
using testing_support::Press;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The built-in game's files, which no list game writes.
void ExpectNoBuiltInFiles(const HeadlessGame& h) {
  // The three names are checked directly under data/, so a list's own files under data/list-saves/
  // never match them.
  for (const char* name : {"record2.dat", "kiroku.txt", "study.txt"})
    EXPECT_FALSE(fs::exists(h.dir.path + "data/" + name)) << name;
}

// Every frame's invariants, played by the sim's player until `done`.
template <typename Done>
void AutoplayChecked(HeadlessGame& h, int frames, Done done) {
  // The sim's player plays one frame per step, so the invariants are checked after every frame.
  // The loop also stops once the program ended or `done` holds, which makes `frames` an upper
  // bound.
  for (int i = 0; i < frames && !h.p.Ended() && !done(); ++i) {
    AutoplayUntil(h, 1, [] { return false; });
    const std::vector<std::string> problems = sim::CheckInvariants(h.play);
    // A failed ASSERT returns from this helper only, and the calling test goes on to its own
    // checks. problems.front() is streamed only when the assertion fails, that is, only when the
    // list is not empty.
    ASSERT_TRUE(problems.empty()) << "frame " << i << ": " << problems.front();
  }
}

// The figures of each word in a list's study record.
std::map<std::string, std::pair<int, int>> StudyFigures(const std::string& path) {
  std::map<std::string, std::pair<int, int>> figures;
  // The whole record is read into memory and parsed as a header line followed by "drawn answered
  // word" triples.
  std::istringstream in(ReadBytes(path));
  std::string header, word;
  std::getline(in, header);
  EXPECT_EQ(header, "drawn answered word");
  // Parsing stops at the first line that does not read as two numbers and a word. A word listed
  // twice keeps its last figures.
  for (int drawn, answered; in >> drawn >> answered >> word;) figures[word] = {drawn, answered};
  return figures;
}

TEST(ListGame, TwelveWordsPlayTwoPassesToAGameClearThatKeepsOnlyTheListsOwnFiles) {
  HeadlessGame h(3);
  WriteBytes(ListsFolder(h) + "twelve.tsv", ListText(0, 12, "十二語"));
  h.Start();
  // The choices go built-in game first, then the lists, so one press of L moves to the only list.
  Press(h, media::kKeyL);
  ASSERT_EQ(lists::Chosen(h.play.offer)->list.title, "十二語");
  ASSERT_EQ(h.g.Idiom.size(), 12u);
  // Choosing the list replaces the built-in game's best score with the list's own.
  EXPECT_EQ(h.g.HighScore, 0) << "a new list has no best score yet";
  h.StartPlaying(1);
  h.Frames(1);
  // Twelve words in two passes make 24 draws. In rounds of three that is 8 rounds, and after the
  // first round 24 − 3 = 21 remain.
  EXPECT_TRUE(h.DrewText("残り 21語")) << "24 draws in 8 rounds, 3 drawn";
  // Stopping at either end screen lets the next assertion tell a clear from a game over.
  AutoplayChecked(h, 20000, [&] { return h.g.ClearShown == kSet || h.g.GameOverShown == kSet; });
  ASSERT_EQ(h.g.ClearShown, kSet);
  EXPECT_EQ(h.g.CycleCount, 2);
  // DrawCount ends at the list's length, 12, while History below holds all 24 draws of both
  // passes.
  EXPECT_EQ(h.g.DrawCount, 12);

  // Each pass drew every word once.
  std::map<int16_t, int> draws;
  // History keeps indices into h.g.Idiom, so each key is one of the list's twelve words.
  for (const game::DrawnIdiom& d : h.g.History.draws) ++draws[d.idiom];
  ASSERT_EQ(draws.size(), 12u);
  for (const auto& [word, times] : draws) EXPECT_EQ(times, 2) << h.g.Idiom[word];

  const std::string own = ListSaves(h, "twelve.tsv");
  // The best-score file is a header line followed by the score the game ended with.
  EXPECT_EQ(ReadBytes(own + "best.txt"), "yojishot best score 1\n" + std::to_string(h.g.Score) + "\n");
  // After a clear the saved-game file holds "none": there is nothing to resume.
  EXPECT_EQ(ReadBytes(own + "game.txt"), "yojishot saved list game 1\nnone\n");
  const auto figures = StudyFigures(own + "study.txt");
  ASSERT_EQ(figures.size(), 12u);
  // The list was built from table rows 0..11, so table row i names the list's word i.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(figures.at(game::kIdiomTable[i].idiom).first, 2);
  ExpectNoBuiltInFiles(h);
}

// Four words fill one round of three and one more word, so each pass takes two rounds: 2 passes ×
// 2 rounds × 3 = 12 draws, and 12 − 3 = 9 remain after the first round.
TEST(ListGame, FourWordsFillTheirLastRoundOfEachPassWithWordsDrawnBefore) {
  HeadlessGame h(8);
  const std::string list = h.dir.path + "four.tsv";
  WriteBytes(list, ListText(20, 4));
  // A path given as if on the command line lies outside the lists folder and is chosen at start
  // without any key. With no "#title:" line its title comes from the file name.
  h.play.offer.requested = {list};
  h.Start();
  ASSERT_EQ(lists::Chosen(h.play.offer)->list.title, "four") << "a list of the command line is chosen";
  h.StartPlaying(2);
  testing_support::RoundWatcher watcher(h.g, 1);
  h.Frames(1);
  EXPECT_TRUE(h.DrewText("残り 9語")) << "two passes of two rounds: 12 draws";
  testing_support::AutoplayWatched(h, watcher, 6000);
  ASSERT_EQ(h.g.ClearShown, kSet);
  ASSERT_EQ(watcher.rounds.size(), 4u);
  for (size_t pass = 0; pass < 2; ++pass) {
    // Rounds 2·pass and 2·pass + 1 are the two rounds of that pass.
    const auto& first = watcher.rounds[2 * pass].idioms;
    const auto& second = watcher.rounds[2 * pass + 1].idioms;
    std::set<int16_t> words(first.begin(), first.end());
    EXPECT_EQ(words.size(), 3u);
    // The word left over comes first, then two of those drawn before.
    EXPECT_FALSE(words.count(second[0])) << "pass " << pass;
    words.insert(second[0]);
    EXPECT_EQ(words.size(), 4u) << "a pass draws every word";
    EXPECT_EQ(std::set<int16_t>(second.begin(), second.end()).size(), 3u) << "no word twice in a round";
  }
}

// A list game played a little and saved on the way out.
struct SavedListGame {
  // `list` is declared after `h` because its initializer reads h's folder, and members initialize
  // in declaration order.
  HeadlessGame h{11};
  std::string list = ListsFolder(h) + "kanji.tsv";
  SavedListGame() {
    WriteBytes(list, ListText(30, 12, "漢字"));
    h.Start();
    Press(h, media::kKeyL);
    h.StartPlaying(2);
    // Play stops partway through a game, with at least four words answered, and is bounded by 4000
    // frames.
    AutoplayUntil(h, 4000, [&] { return h.g.WordCount >= 4 && h.g.SlotX > 420; });
    // Esc asks whether to save on the way out, and Y answers yes, which also ends the program.
    Press(h, media::kKeyEsc);
    Press(h, media::kKeyY);
  }
};

TEST(ListGame, ASavedListGameComesBackAsItWasAndPlaysOn) {
  SavedListGame saved;
  const game::Game& was = saved.h.g;
  ASSERT_TRUE(saved.h.p.Ended()) << "saving on the way out ends the program";
  const std::string own = ListSaves(saved.h, "kanji.tsv");
  // The saved game names its list on the line after the header.
  EXPECT_TRUE(ReadBytes(own + "game.txt").starts_with("yojishot saved list game 1\nlist "));
  EXPECT_EQ(ReadBytes(own + "best.txt"), "yojishot best score 1\n0\n");
  ExpectNoBuiltInFiles(saved.h);

  HeadlessGame next(12);
  // Copying the whole data folder into a fresh headless game stands for a later run of the program
  // on the same files.
  fs::copy(saved.h.dir.path + "data", next.dir.path + "data", fs::copy_options::recursive);
  next.Start();
  // The mark follows the chosen entry: 0 while the built-in game is chosen, 1 once L picks the
  // list that has a saved game.
  EXPECT_EQ(lists::SavedGameMark(next.play), 0) << "the built-in game has no saved game";
  Press(next, media::kKeyL);
  ASSERT_EQ(lists::SavedGameMark(next.play), 1);
  next.Frames(95);
  EXPECT_TRUE(next.DrewText("前回の続きからゲームを始めますか？"));
  // Y answers the resume question. TitleShown 0 then means play went on from the saved state
  // instead of the title.
  Press(next, media::kKeyY);
  const game::Game& g = next.g;
  ASSERT_EQ(g.TitleShown, 0);
  EXPECT_EQ(g.Score, was.Score);
  EXPECT_EQ(g.Lives, was.Lives);
  EXPECT_EQ(g.WordCount, was.WordCount);
  // The hint mode comes from StartPlaying(2) in SavedListGame, not from a new question.
  EXPECT_EQ(g.HintMode, 2);
  EXPECT_EQ(g.Candidates, was.Candidates);
  EXPECT_EQ(g.DrawCount, was.DrawCount);
  EXPECT_EQ(g.Drawn, was.Drawn);
  EXPECT_EQ(g.LetterText, was.LetterText);
  for (int i = 0; i < game::kLetterCount; ++i) {
    EXPECT_EQ(g.Letters[i].X, was.Letters[i].X) << i;
    EXPECT_EQ(g.Letters[i].Active, was.Letters[i].Active) << i;
  }
  // The bound includes WordCount itself, so the slot of the word in progress is compared too.
  for (int r = 0; r <= was.WordCount; ++r) EXPECT_EQ(g.Answers[r], was.Answers[r]) << r;
  EXPECT_EQ(g.LastReading, was.LastReading);
  // Playing 600 more frames with invariant checks shows that the restored state holds together.
  AutoplayChecked(next, 600, [] { return false; });
}

// The title says that the saved game is kept under another name only
// when it was: with every name for it taken, the file stays where it is.
TEST(ListGame, ASavedGameOfAListThatChangedIsNotOfferedAndIsKeptAside) {
  SavedListGame saved;
  const std::string own = ListSaves(saved.h, "kanji.tsv");
  const std::string savedBytes = ReadBytes(own + "game.txt");
  // The teacher corrects one meaning.
  std::string edited = ListText(30, 12, "漢字");
  const std::string meaning = game::kIdiomTable[31].meaning;
  edited.replace(edited.find(meaning), meaning.size(), "根拠のない、現実離れした議論");
  WriteBytes(saved.list, edited);

  // Each run starts from the same copied data. In the first run the file can move to game.txt.bad.
  // In the second, game.txt.bad and game.txt.bad.1 through .99 already exist, so no name is free.
  for (const bool namesTaken : {false, true}) {
    SCOPED_TRACE(namesTaken ? "every name for it taken" : "kept aside");
    HeadlessGame next(12);
    fs::copy(saved.h.dir.path + "data", next.dir.path + "data", fs::copy_options::recursive);
    const std::string moved = ListSaves(next, "kanji.tsv");
    if (namesTaken) {
      WriteBytes(moved + "game.txt.bad", "");
      for (int n = 1; n < 100; ++n) WriteBytes(moved + "game.txt.bad." + std::to_string(n), "");
    }
    // Stderr is captured around Start because the refusal is reported while the lists are loaded.
    testing::internal::CaptureStderr();
    next.Start();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("its list has changed since"), std::string::npos) << errors;
    Press(next, media::kKeyL);
    // Even with the list chosen, no saved game is marked.
    EXPECT_EQ(lists::SavedGameMark(next.play), 0);
    next.Frames(95);
    if (namesTaken) {
      EXPECT_EQ(ReadBytes(moved + "game.txt"), savedBytes) << "left where it is";
      EXPECT_TRUE(next.DrewText("リストが変わったため、前回のゲームは再開できません"));
    } else {
      EXPECT_FALSE(fs::exists(moved + "game.txt"));
      EXPECT_EQ(ReadBytes(moved + "game.txt.bad"), savedBytes) << "kept aside whole, never deleted";
      EXPECT_TRUE(next.DrewText("リストが変わったため、前回のゲームは再開できません（別名で保管）"));
    }
    EXPECT_TRUE(next.DrewText("ヒントを表示しますか？")) << "a new game is asked for instead";
  }
}

TEST(ListGame, TheStudyRecordCountsByWordSoAnEditedListKeepsItsFigures) {
  HeadlessGame h(21);
  const std::string list = ListsFolder(h) + "study.tsv";
  WriteBytes(list, ListText(40, 6));
  const std::string record = ListSaves(h, "study.tsv") + "study.txt";
  // Figures from before: one word of the list, one since taken out of it.
  const std::string kept = game::kIdiomTable[41].idiom, gone = game::kIdiomTable[90].idiom;
  // Row 41 is one of the list's rows 40..45, and row 90 is not. The record is keyed by word, not
  // by row.
  WriteBytes(record, "drawn answered word\n7 2 " + kept + "\n4 1 " + gone + "\n");
  h.Start();
  Press(h, media::kKeyL);
  ASSERT_EQ(lists::Chosen(h.play.offer)->list.title, "study");
  h.StartPlaying(1);
  // Play stops after six draws or at the end of a pass. Losing the cannon then leads to a game
  // over, after which the record is read.
  AutoplayUntil(h, 3000, [&] { return h.g.DrawCount >= 6 || h.g.CycleCount > 0; });
  testing_support::LoseCannon(h);
  testing_support::FramesUntilGameOver(h);

  std::map<std::string, int> drawn;
  for (const game::DrawnIdiom& d : h.g.History.draws) ++drawn[h.g.Idiom[d.idiom]];
  const auto figures = StudyFigures(record);
  EXPECT_EQ(figures.at(gone), std::make_pair(4, 1)) << "a word taken out keeps its figures";
  // If `kept` was never drawn, drawn[kept] inserts 0 and the expectation is the old 7. The loop
  // below then checks it again.
  EXPECT_EQ(figures.at(kept).first, 7 + drawn[kept]);
  for (const auto& [word, times] : drawn) EXPECT_EQ(figures.at(word).first, word == kept ? 7 + times : times) << word;
  ExpectNoBuiltInFiles(h);
}

// The practice of a recording of the first format.
TEST(ListGame, ThePracticeOfAListTakesItsWeakWordsByWordAfterTheListIsReordered) {
  HeadlessGame h(22);
  // With spaced review off, the study record yields the practice of the most missed words instead.
  h.play.spacedReview = false;
  // The list reversed since the figures were kept: rows 50..55 as 55..50.
  std::string reversed;
  // Rows 55 down to 50, each as a one-row list with no title line, so the list's title is "rev".
  for (int i = 55; i >= 50; --i) reversed += ListText(i, 1);
  WriteBytes(ListsFolder(h) + "rev.tsv", reversed);
  const auto word = [](int i) { return std::string(game::kIdiomTable[i].idiom); };
  // Misses are drawn − answered: row 51 missed 3, row 53 missed 1, row 55 missed 4, row 52 missed
  // 0 and is not weak. That leaves three weak words, enough for a practice.
  WriteBytes(ListSaves(h, "rev.tsv") + "study.txt", "drawn answered word\n3 0 " + word(51) + "\n4 3 " + word(53) +
                                                        "\n5 1 " + word(55) + "\n2 2 " + word(52) + "\n");
  h.Start();
  ASSERT_EQ(h.play.offer.choices.size(), 3u) << "標準, the list, its practice";
  Press(h, media::kKeyL);
  // The second L steps from the list to its practice, the third choice.
  Press(h, media::kKeyL);
  const lists::Choice& practice = *lists::Chosen(h.play.offer);
  ASSERT_EQ(practice.kind, lists::ChoiceKind::Practice);
  std::vector<std::string> words;
  // After the practice is chosen, pool entries index the list's words in h.g.Idiom, so the
  // expected order is by word, whatever the rows' positions.
  for (int16_t i : practice.pool) words.push_back(h.g.Idiom[i]);
  EXPECT_EQ(words, (std::vector<std::string>{word(55), word(51), word(53)})) << "missed 4, 3, 1";
  h.Frames(95);
  EXPECT_TRUE(h.DrewText("出題：苦手な熟語（rev・3語）　Ｌキー：切り替え"));
}

}  // namespace

// The title with players' lists: nothing changes without anything to
// choose; the line of what is played and the L key; an unplayable list
// shown with its reason, never started; the page of a list's messages; the
// practice of the built-in game's weak words, whose score is never a best.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/flow.h"
#include "game/idiom_table.h"
#include "game/text.h"
#include "input/dispatch.h"
#include "list_test_support.h"
#include "lists/choices.h"
#include "lists/list_files.h"
#include "frame/list_title.h"
#include "page/text_fit.h"

namespace {

namespace fs = std::filesystem;
using game::kSet;
using testing_support::AutoplayUntil;
using testing_support::HeadlessGame;
using testing_support::ListsFolder;
using testing_support::ListText;
using testing_support::Press;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr int kChoiceLineY = 236;
constexpr int kQuestionY = 310;

// The texts of the title's last frame that start with `prefix`.
std::vector<media::RecordedText> TextsStarting(const HeadlessGame& h, const std::string& prefix) {
  std::vector<media::RecordedText> found;
  for (const media::RecordedText& t : h.Texts())
    if (t.text.starts_with(prefix)) found.push_back(t);
  return found;
}

// The built-in study record with these lines after its header.
void WriteBuiltInStudy(const HeadlessGame& h, const std::string& lines) {
  WriteBytes(h.dir.path + "data/study.txt", "index drawn answered idiom\n" + lines);
}

TEST(ListTitle, WithNothingToChooseTheTitleIsTheBuiltInGamesAloneAndLDoesNothing) {
  HeadlessGame h;
  // Nothing drawn yet: no review. (The practice of the most missed words,
  // which a recording of the first format replays, is offered from three:
  // two are too few.)
  h.play.spacedReview = false;
  WriteBuiltInStudy(h, "0 3 1 挙措進退\n1 2 0 気宇壮大\n2 4 4 半死半生\n");
  h.Start();
  EXPECT_FALSE(lists::ChoiceShown(h.play.offer));
  h.Frames(95);
  const std::vector<media::RecordedText> before = h.Texts();
  EXPECT_TRUE(TextsStarting(h, "出題").empty());
  Press(h, media::kKeyL);
  Press(h, media::kKeyM);
  h.Frames(1);
  ASSERT_EQ(h.Texts().size(), before.size());
  EXPECT_EQ(h.g.Idiom.size(), 102u);
  EXPECT_FALSE(h.play.offer.messagesShown);
}

TEST(ListTitle, TheLineSaysWhatIsPlayedAndLStepsThroughEveryChoiceAboveTheQuestions) {
  HeadlessGame h;
  WriteBytes(ListsFolder(h) + "a.tsv", ListText(0, 5, "五語"));
  WriteBytes(ListsFolder(h) + "b.csv", "#title: 六語\n" + ListText(10, 6));  // tabs in a .csv: skipped lines
  WriteBytes(ListsFolder(h) + "notes.txt", "not a list");
  h.Start();
  h.Frames(95);
  const auto line = [&] {
    h.Frames(1);
    const auto texts = TextsStarting(h, "出題：");
    return texts.size() == 1 ? texts[0] : media::RecordedText{};
  };
  EXPECT_EQ(line().text, "出題：標準（102語）　Ｌキー：切り替え");
  EXPECT_EQ(line().y, kChoiceLineY);
  EXPECT_LT(line().y + 2 * line().points, kQuestionY) << "the line stays clear of the questions";
  Press(h, media::kKeyL);
  EXPECT_EQ(line().text, "出題：五語（5語）　Ｌキー：切り替え");
  EXPECT_EQ(h.g.Idiom[0], game::kIdiomTable[0].idiom);
  EXPECT_EQ(h.g.Idiom.size(), 5u);
  Press(h, media::kKeyL);
  EXPECT_EQ(line().text, "出題：六語（使えません）　Ｌキー：切り替え");
  Press(h, media::kKeyL);
  EXPECT_EQ(line().text, "出題：標準（102語）　Ｌキー：切り替え");
  EXPECT_EQ(h.g.Idiom.size(), 102u);
  EXPECT_EQ(h.g.HighScore, 10000) << "the built-in best score is back";
}

TEST(ListTitle, AnUnplayableListShowsWhyAndCannotBeStartedButItsMessagesCanBeRead) {
  HeadlessGame h;
  // Two good words, and thirty lines the reader skips: more than a screen.
  std::string text = ListText(0, 2);
  for (int i = 0; i < 30; ++i) text += "長すぎる熟語です\tよみ\t意味\n";
  WriteBytes(ListsFolder(h) + "short.tsv", text);
  testing::internal::CaptureStderr();
  h.Start();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("yojishot: short.tsv:3: "), std::string::npos) << errors;
  Press(h, media::kKeyL);
  h.Frames(95);
  EXPECT_TRUE(h.DrewText("単語が2語しかありません（3語以上必要です）（Ｍキー：詳細）"));
  h.StartPlaying(1);
  h.Frames(2);
  EXPECT_EQ(h.g.TitleShown, kSet) << "an unplayable list never starts";

  Press(h, media::kKeyM);
  ASSERT_TRUE(h.play.offer.messagesShown);
  h.Frames(1);
  EXPECT_TRUE(h.DrewText("リストの読み込み結果"));
  EXPECT_TRUE(h.DrewText("このリストは使えません（short.tsv）"));
  EXPECT_TRUE(h.DrewText("単語が2語しかありません（3語以上必要です）")) << "the refusal first";
  EXPECT_TRUE(h.DrewText("3行目：単語「長すぎる熟語です」は8文字です（4文字にしてください）"));
  for (const media::RecordedText& t : h.Texts())
    EXPECT_EQ(t.text.find("The "), std::string::npos) << "every message in Japanese: " << t.text;
  Press(h, media::kKeyEnd);
  EXPECT_GT(h.play.offer.messagesScroll, 2) << "the page scrolls as the review does (page_test.cpp)";
  Press(h, media::kKeyEsc);
  EXPECT_FALSE(h.play.offer.messagesShown);
  EXPECT_FALSE(h.p.Ended()) << "Esc closes the page only";
  Press(h, media::kKeyL);
  EXPECT_EQ(lists::Chosen(h.play.offer)->kind, lists::ChoiceKind::BuiltIn);
  Press(h, media::kKeyM);
  EXPECT_FALSE(h.play.offer.messagesShown) << "the built-in game has no messages";
}

TEST(ListTitle, AListOfTheCommandLineThatCannotBeReadIsShownAndTheBuiltInGameIsChosen) {
  HeadlessGame h;
  h.play.offer.requested = {h.dir.path + "nowhere.tsv"};
  testing::internal::CaptureStderr();
  h.Start();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("nowhere.tsv: There is no such file."), std::string::npos) << errors;
  EXPECT_EQ(lists::Chosen(h.play.offer)->kind, lists::ChoiceKind::BuiltIn);
  h.Frames(95);
  EXPECT_TRUE(h.DrewText("出題：標準（102語）　Ｌキー：切り替え"));
  Press(h, media::kKeyL);
  h.Frames(1);
  EXPECT_TRUE(h.DrewText("出題：nowhere（使えません）　Ｌキー：切り替え"));
  EXPECT_TRUE(h.DrewText("ファイルがありません（Ｍキー：詳細）"));
  Press(h, media::kKeyL);
  h.StartPlaying(1);
  EXPECT_EQ(h.g.TitleShown, 0);
}

// A title or a reason too long for the screen is shortened; the key that
// the line names never is, whichever device names it.
TEST(ListTitle, ALongTitleIsShortenedButNeverTheKey) {
  HeadlessGame h;
  const std::string title = "とても長い名前の四字熟語のリストです第一集";
  WriteBytes(ListsFolder(h) + "long.tsv", ListText(0, 6, title));
  // Four of its words missed: its review is offered after it, the four due
  // today and two never drawn to fill the second round.
  std::string study = "drawn answered word\n";
  for (int i = 0; i < 4; ++i) study += "2 1 " + std::string(game::kIdiomTable[i].idiom) + "\n";
  WriteBytes(testing_support::ListSaves(h, "long.tsv") + "study.txt", study);
  h.Start();
  h.Frames(95);
  const auto line = [&] {
    h.Frames(1);
    const auto texts = TextsStarting(h, "出題：");
    return texts.size() == 1 ? texts[0].text : std::string();
  };
  const struct {
    const char* head;
    const char* tail;
  } cases[] = {{"出題：", "（6語）　Ｌキー：切り替え"}, {"出題：復習（", "・6語）　Ｌキー：切り替え"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    Press(h, media::kKeyL);
    const std::string shown = line();
    EXPECT_TRUE(shown.starts_with(c.head)) << shown;
    EXPECT_TRUE(shown.ends_with(std::string("…") + c.tail)) << shown;
    const std::string kept = shown.substr(std::string(c.head).size(), shown.size() - std::string(c.head).size() -
                                                                          std::string(c.tail).size() - 3);
    EXPECT_TRUE(title.starts_with(kept)) << kept;
    EXPECT_EQ(page::FitText(shown, 16, 640 - 50 - 10), shown) << "it fits the screen";
  }
  input::DispatchEvent(h.play, h.p, {media::InputKind::PadDown, media::kPadGuide, 0.0, media::PadFaces::PlayStation});
  EXPECT_TRUE(line().ends_with("…・6語）　□ボタン：切り替え"));

  // At 12 points a kanji is 16 pixels, a digit 8: the whole line is 408.
  EXPECT_EQ(frame::FitLine({"出題：", "一二三四五六七八九十", "（5語）　Ｌキー：切り替え"}, 12, 408),
            "出題：一二三四五六七八九十（5語）　Ｌキー：切り替え")
      << "a line that fits stays whole";
  EXPECT_EQ(frame::FitLine({"出題：", "一二三四五六七八九十", "（5語）　Ｌキー：切り替え"}, 12, 320),
            "出題：一二三…（5語）　Ｌキー：切り替え");
  EXPECT_EQ(frame::FitLine({"", "一二三", "（Ｍキー：詳細）"}, 12, 100), "…（Ｍキー：詳細）")
      << "with no room, the key alone";
}

TEST(ListTitle, TwoListsOfOneFileNameAreOneListTheCommandLinesFirst) {
  HeadlessGame h;
  const std::string given = h.dir.path + "mine/x.tsv";
  WriteBytes(given, ListText(0, 4, "持参"));
  WriteBytes(ListsFolder(h) + "x.tsv", ListText(10, 5, "置いた"));
  h.play.offer.requested = {given, given};
  testing::internal::CaptureStderr();
  h.Start();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("the list " + given + " has the same name and is offered instead"), std::string::npos)
      << errors;
  ASSERT_EQ(h.play.offer.choices.size(), 2u) << "標準 and one x.tsv";
  EXPECT_EQ(lists::Chosen(h.play.offer)->list.title, "持参");
}

TEST(ListTitle, TheSimChoosesAListOfItsCommandLineAndDumpsItsWords) {
  testing_support::TempDir app;
  const std::string list = app.path + "three.csv";
  WriteBytes(list, "#title: 三語\n一期一会,いちごいちえ,\"一生に一度の、大切な出会い\"\n" + std::string("十人十色,じゅうにんといろ,人それぞれ\n") +
                       "温故知新,おんこちしん,昔に学び新しきを知ること\n");
  const auto sim = testing_support::RunSim("start\nframe 95\ndump ListTitle Idiom Reading Meaning\ndraws\nkey L\ndump ListTitle\n",
                                           app.path, {list});
  ASSERT_EQ(sim.status, 0) << sim.errors;
  ASSERT_EQ(sim.lines.size(), 3u);
  EXPECT_EQ(sim.lines[0]["ListTitle"], "三語");
  EXPECT_EQ(sim.lines[0]["Idiom"], (nlohmann::json{"一期一会", "十人十色", "温故知新"}));
  EXPECT_EQ(sim.lines[0]["Meaning"][0], "一生に一度の、大切な出会い") << "a comma inside a quoted cell";
  EXPECT_EQ(sim.lines[0]["Reading"][2], "おんこちしん");
  bool line = false;
  for (const auto& t : sim.lines[1]["texts"]) line = line || t["text"] == "出題：三語（3語）　Ｌキー：切り替え";
  EXPECT_TRUE(line);
  EXPECT_EQ(sim.lines[2]["ListTitle"], "標準");
}

// In the fixed-pitch face at 12 points a letter is 8 pixels, a kanji 16.
TEST(ListTitle, LongMessagesBreakAfterASpaceAndLongNotesEndInAnEllipsis) {
  const std::string message = "short.tsv:3: The word 「長すぎる熟語です」 has 8 characters; a word needs exactly 4.";
  const std::vector<std::string> lines = page::WrapText(message, 12, 400);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0] + lines[1], message) << "nothing is lost";
  EXPECT_TRUE(lines[0].ends_with(" ")) << "broken after a space: " << lines[0];
  EXPECT_EQ(page::WrapText("一二三四五六七八九十", 12, 80), (std::vector<std::string>{"一二三四五", "六七八九十"}));
  EXPECT_EQ(page::WrapText("", 12, 80), (std::vector<std::string>{""}));

  EXPECT_EQ(page::FitText("一二三", 12, 48), "一二三");
  EXPECT_EQ(page::FitText("一二三四", 12, 48), "一二…");
  EXPECT_EQ(page::FitText("abcdefgh", 12, 48), "abcd…");
}

// The practice of a recording of the first format: idioms drawn and
// answered less often than drawn, the most missed first and equals in the
// table's order, at most thirty.
TEST(ListTitle, ThePracticeOfTheBuiltInGameIsMadeFromItsStudyRecord) {
  HeadlessGame h;
  h.play.spacedReview = false;
  WriteBuiltInStudy(h, "0 4 1 挙措進退\n1 2 2 気宇壮大\n2 5 1 半死半生\n3 1 0 千紫万紅\n4 3 2 剛毅木訥\n");
  h.Start();
  ASSERT_EQ(h.play.offer.choices.size(), 2u);
  const lists::Choice& practice = h.play.offer.choices[1];
  EXPECT_EQ(practice.kind, lists::ChoiceKind::Practice);
  EXPECT_EQ(practice.pool, (std::vector<int16_t>{2, 0, 3, 4}));
  Press(h, media::kKeyL);
  h.Frames(95);
  EXPECT_TRUE(h.DrewText("出題：苦手な熟語（標準・4語）　Ｌキー：切り替え"));
  EXPECT_EQ(h.g.Pool, practice.pool);

  HeadlessGame many;
  many.play.spacedReview = false;
  std::string lines;
  for (int i = 0; i < 40; ++i)
    lines += std::to_string(i) + " " + std::to_string(2 + i % 3) + " 1 " + game::kIdiomTable[i].idiom + "\n";
  WriteBuiltInStudy(many, lines);
  many.Start();
  ASSERT_EQ(many.play.offer.choices.size(), 2u);
  EXPECT_EQ(many.play.offer.choices[1].pool.size(), 30u);
  EXPECT_EQ(many.play.offer.choices[1].pool.front(), 2) << "missed twice, the first such";
}

TEST(ListTitle, APracticeGameCountsInTheStudyRecordButItsScoreIsNeverABest) {
  HeadlessGame h(5);
  h.play.spacedReview = false;
  WriteBuiltInStudy(h, "10 3 0 勢力伯仲\n20 2 1 急転直下\n30 4 1 雲散霧消\n40 1 0 以心伝心\n");
  h.Start();
  Press(h, media::kKeyL);
  h.g.HighScore = 0;  // any score would beat it
  h.StartPlaying(1);
  AutoplayUntil(h, 8000, [&] { return h.g.ClearShown == kSet || h.g.GameOverShown == kSet; });
  ASSERT_EQ(h.g.ClearShown, kSet);
  ASSERT_GT(h.g.Score, 0);
  bool fanfare = false, clearTune = false;
  for (const media::EffectEvent& e : h.p.effects) {
    fanfare = fanfare || (e.play && e.index == 5);
    clearTune = clearTune || (e.play && e.index == 7);
  }
  EXPECT_FALSE(fanfare);
  EXPECT_TRUE(clearTune);
  h.Frames(100);
  EXPECT_FALSE(h.DrewText(game::Str(h.g.Score))) << "no new record shown";
  EXPECT_FALSE(fs::exists(h.dir.path + "data/record2.dat")) << "the built-in game's record is not touched";
  EXPECT_EQ(ReadBytes(lists::BuiltInSavesFolder(h.dir.path + "data/") + "practice.txt"),
            "yojishot saved list game 1\nnone\n");

  // Every draw of the practice is counted with the idiom's own figures.
  std::map<int16_t, int> drawn;
  for (const game::DrawnIdiom& d : h.g.History.draws) ++drawn[d.idiom];
  ASSERT_EQ(drawn.size(), 4u);
  const std::string study = ReadBytes(h.dir.path + "data/study.txt");
  const std::map<int16_t, int> before{{10, 3}, {20, 2}, {30, 4}, {40, 1}};
  for (const auto& [idiom, times] : drawn) {
    const std::string prefix = "\n" + std::to_string(idiom) + " " + std::to_string(before.at(idiom) + times) + " ";
    EXPECT_NE(study.find(prefix), std::string::npos) << idiom << "\n" << study;
  }
  // The next game, after Shift and Y, is the practice again, still no best.
  Press(h, media::kKeyShift);
  Press(h, media::kKeyY);
  EXPECT_EQ(h.g.HighScore, 0);
}

}  // namespace

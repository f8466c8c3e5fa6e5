// The review on the game-over and game-clear screens: what it lists, where
// it opens, and the end screen it returns to. How it scrolls and closes is
// shared with a list's messages (page_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>

#include "game/flow.h"
#include "input/dispatch.h"
#include "media/draw.h"
#include "media/utf8.h"
#include "page/layout.h"
#include "page/review_list.h"
#include "page/text_fit.h"
#include "schedule/schedule.h"
#include "test_support.h"
#include "state/vars.h"

namespace {

using game::kClear;
using game::kSet;
using media::InputKind;
using media::RecordedText;
using testing_support::AutoplayWatched;
using testing_support::Changes;
using testing_support::FramesUntilGameOver;
using testing_support::HeadlessGame;
using testing_support::LoseCannon;
using testing_support::PutSavedGame;
using testing_support::RoundWatcher;
using testing_support::Snapshot;
using testing_support::WatchedRound;

constexpr const char* kSavedHeading = "保存するまでに解いた熟語（3語・ラウンドは記録なし）";

void Key(HeadlessGame& h, int code) { input::DispatchEvent(h.play, h.p, {InputKind::KeyDown, code, 0.0}); }
void Wheel(HeadlessGame& h, int notches) { input::DispatchEvent(h.play, h.p, {InputKind::Wheel, notches, 0.0}); }

// One line of the review as the player reads it off the screen.
struct Line {
  std::string heading;  // a heading; empty for an idiom
  std::string idiom;    // the four characters on the blocks
  bool answered = false;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
  if (!l.heading.empty()) return out << "[" << l.heading << "]";
  return out << l.idiom << (l.answered ? " answered" : " missed");
}

std::vector<Line> Expected(const HeadlessGame& h, const std::vector<WatchedRound>& rounds) {
  std::vector<Line> out;
  for (const WatchedRound& r : rounds) {
    out.push_back({"第" + std::to_string(r.round) + "ラウンド", "", false});
    for (int16_t idiom : r.idioms) out.push_back({"", h.g.Idiom[idiom], r.answered.contains(idiom)});
  }
  return out;
}

// The lines of the review's last frame, top to bottom.
std::vector<Line> LinesOnScreen(const HeadlessGame& h) {
  const std::vector<RecordedText> texts = h.Texts();
  std::vector<Line> lines;
  for (size_t i = 0; i < texts.size(); ++i) {
    const RecordedText& t = texts[i];
    if (t.x == 16 && t.y > 40 && t.points == 13) lines.push_back({t.text, "", false});
    if (t.x == 35 && t.points == 13 && i + 3 < texts.size()) {
      Line line{"", t.text + texts[i + 1].text + texts[i + 2].text + texts[i + 3].text, false};
      for (size_t j = i + 4; j < texts.size() && texts[j].y < t.y + 20; ++j)
        if (texts[j].x == 412) line.answered = texts[j].text == "○正解";
      lines.push_back(line);
    }
  }
  return lines;
}

// The whole list, read screen by screen from the top with Page Down. Each
// screen shows the items from ReviewScroll.first on; the last screen may
// repeat some of the one before.
std::vector<Line> ReadWholeReview(HeadlessGame& h) {
  Key(h, media::kKeyHome);
  std::map<int, Line> byIndex;
  for (int page = 0; page < 400; ++page) {
    h.Frames(1);
    const int first = h.g.ReviewScroll;
    const std::vector<Line> lines = LinesOnScreen(h);
    EXPECT_FALSE(lines.empty()) << "an empty screen at item " << first;
    for (size_t k = 0; k < lines.size(); ++k) {
      const auto [at, added] = byIndex.emplace(first + static_cast<int>(k), lines[k]);
      if (!added) {
        EXPECT_EQ(at->second, lines[k]) << "item " << first + k << " changed between screens";
      }
    }
    Key(h, media::kKeyPageDown);
    if (h.g.ReviewScroll == first) break;
    EXPECT_LE(h.g.ReviewScroll, first + static_cast<int>(lines.size())) << "Page Down skipped items";
  }
  std::vector<Line> out;
  for (const auto& [index, line] : byIndex) {
    EXPECT_EQ(index, static_cast<int>(out.size())) << "item " << out.size() << " was never on screen";
    out.push_back(line);
  }
  return out;
}

// A game in hint mode 1 played by the built-in player for `frames`, then
// lost; the game-over screen is up.
struct PlayedToGameOver {
  HeadlessGame h;
  std::unique_ptr<RoundWatcher> watcher;

  explicit PlayedToGameOver(int frames, uint64_t seed = 4, bool spacedReview = true) : h(seed) {
    h.play.spacedReview = spacedReview;
    h.Start();
    h.StartPlaying(1);
    watcher = std::make_unique<RoundWatcher>(h.g, 1);
    AutoplayWatched(h, *watcher, frames);
    LoseCannon(h);
    for (int i = 0; i < 200 && h.g.GameOverShown != kSet; ++i) {
      h.Frames(1);
      watcher->Look(h.g);
    }
  }
};

// The review's own place in its list (page::Place: the first item shown
// and the origin of its pages) is all that may differ on return.
nlohmann::ordered_json WithoutScroll(nlohmann::ordered_json all) {
  all.erase("ReviewScroll");
  all.erase("ReviewPageOrigin");
  return all;
}

// Everything the last frame drew, one line an operation.
std::string FrameText(const HeadlessGame& h) {
  std::ostringstream out;
  for (const media::DrawOp& op : h.p.LastFrame()) {
    if (const auto* c = std::get_if<media::CopyOp>(&op))
      out << "copy " << int(c->sprite) << " " << c->src.left << "," << c->src.top << "," << c->src.right << ","
          << c->src.bottom << " at " << c->x << "," << c->y << (c->keyed ? " keyed" : "") << "\n";
    if (const auto* t = std::get_if<RecordedText>(&op))
      out << "text " << t->text << " at " << t->x << "," << t->y << " " << t->points << (t->bold ? "b" : "") << " "
          << int(t->color.r) << "," << int(t->color.g) << "," << int(t->color.b) << "\n";
    if (const auto* b = std::get_if<media::BoxOp>(&op))
      out << "box " << b->x1 << "," << b->y1 << "," << b->x2 << "," << b->y2 << " pen " << b->penWidth << " "
          << int(b->pen.r) << "," << int(b->pen.g) << "," << int(b->pen.b)
          << (b->filled ? " filled " + std::to_string(b->fill.r) + "," + std::to_string(b->fill.g) + "," +
                              std::to_string(b->fill.b)
                        : std::string())
          << "\n";
  }
  return out.str();
}

std::string Digest(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// ---------------------------------------------------------------------------
// What it lists

TEST(ReviewList, AfterAGameOverListsEveryDrawnIdiomByRoundWithItsMark) {
  PlayedToGameOver play(4000);
  ASSERT_EQ(play.h.g.GameOverShown, kSet);
  ASSERT_GE(play.watcher->rounds.size(), 6u) << "the game should span several screens of the review";
  Key(play.h, media::kKeyR);
  ASSERT_EQ(play.h.g.ReviewShown, kSet);

  const std::vector<Line> expected = Expected(play.h, play.watcher->rounds);
  EXPECT_EQ(ReadWholeReview(play.h), expected);
  int missed = 0;
  for (const Line& line : expected) missed += line.heading.empty() && !line.answered;
  EXPECT_GT(missed, 0) << "the game over left the last round unfinished, so something must be missed";
}

TEST(ReviewList, MissedOnlyShowsTheMissedIdiomsUnderTheirRounds) {
  PlayedToGameOver play(4000);
  Key(play.h, media::kKeyR);
  Key(play.h, media::kKeyTab);
  play.h.Frames(1);
  EXPECT_TRUE(play.h.DrewText("ミスだけ表示"));
  std::vector<Line> expected;
  for (const WatchedRound& r : play.watcher->rounds) {
    bool headed = false;
    for (int16_t idiom : r.idioms) {
      if (r.answered.contains(idiom)) continue;
      if (!headed) expected.push_back({"第" + std::to_string(r.round) + "ラウンド", "", false});
      headed = true;
      expected.push_back({"", play.h.g.Idiom[idiom], false});
    }
  }
  EXPECT_EQ(ReadWholeReview(play.h), expected);
  Key(play.h, media::kKeyTab);
  EXPECT_EQ(ReadWholeReview(play.h), Expected(play.h, play.watcher->rounds)) << "Tab again shows all";
}

TEST(ReviewList, AResumedGameShowsTheRowsSolvedBeforeTheSaveThenItsRounds) {
  HeadlessGame h(6);
  PutSavedGame(h);
  h.Start();
  Key(h, media::kKeyY);
  ASSERT_EQ(h.g.TitleShown, kClear);
  // The saved round is the fourth (12 draws made); of its candidates
  // 余裕綽々, 以心伝心 and 興味津々 the last solved row spelt 以心伝心.
  RoundWatcher watcher(h.g, 4);
  watcher.rounds.back().answered.insert(40);
  AutoplayWatched(h, watcher, 1500);
  LoseCannon(h);
  FramesUntilGameOver(h);
  Key(h, media::kKeyR);

  std::vector<Line> expected = {{kSavedHeading, "", false}};
  for (int16_t idiom : {10, 20, 30}) expected.push_back({"", h.g.Idiom[idiom], true});
  for (const Line& line : Expected(h, watcher.rounds)) expected.push_back(line);
  EXPECT_EQ(ReadWholeReview(h), expected);
  EXPECT_EQ(expected[6].idiom, "以心伝心");
  EXPECT_TRUE(expected[6].answered) << "answered before the save, in the round that was in play";

  // The header counts what the list shows, the rows before the save included.
  int drawn = 0, answered = 0;
  for (const Line& line : expected) {
    if (!line.heading.empty()) continue;
    ++drawn;
    if (line.answered) ++answered;
  }
  h.Frames(1);
  const std::string header = "出題 " + std::to_string(drawn) + "語　正解 " + std::to_string(answered) + "語　ミス " +
                             std::to_string(drawn - answered) + "語";
  EXPECT_TRUE(h.DrewText(header)) << header;
}

TEST(ReviewList, EachIdiomShowsItsReadingMeaningAndFiguresOnItsBlocks) {
  PlayedToGameOver play(300);
  Key(play.h, media::kKeyR);
  play.h.Frames(1);
  const game::DrawnIdiom& first = play.h.g.History.draws.front();
  const std::string& meaning = play.h.g.Meaning[first.idiom];
  EXPECT_TRUE(play.h.DrewText("第1ラウンド"));
  EXPECT_TRUE(play.h.DrewText(play.h.g.Reading[first.idiom]));
  EXPECT_TRUE(play.h.DrewText(meaning));
  EXPECT_TRUE(play.h.DrewText(first.answered ? "出題1回・正解1回" : "出題1回・正解0回"))
      << "the first game in a fresh folder";
  int blocks = 0;
  for (const media::CopyOp& c : play.h.Copies()) {
    if (c.sprite != media::Sprite::Block) continue;
    ++blocks;
    EXPECT_GE(c.y, 46) << "a block over the header";
    EXPECT_LE(c.y + 30, 442) << "a block below the list";
  }
  EXPECT_EQ(blocks % 4, 0);
  EXPECT_GT(blocks, 0);
  // Meanings are 12 points, a 16-pixel em: the longest, 38 characters, ends
  // inside the panel.
  for (const RecordedText& t : play.h.Texts())
    if (t.text == meaning) {
      EXPECT_LE(t.x + 16 * 38, 640 - 8);
    }
}

// Without the spaced review's schedule the review draws what it always drew:
// the digests of its screens were taken before it could show stages. After
// a change meant to alter them:
//   YOJISHOT_UPDATE_DIGESTS=1 build/yojishot_tests --gtest_filter='ReviewList.WithoutASchedule*'
TEST(ReviewList, WithoutAScheduleEveryScreenIsDrawnAsBefore) {
  PlayedToGameOver play(4000, 4, /*spacedReview=*/false);
  HeadlessGame& h = play.h;
  std::map<std::string, std::string> got;
  const auto screen = [&](const char* name, std::initializer_list<int> keys) {
    for (int key : keys) Key(h, key);
    h.Frames(1);
    got[name] = Digest(FrameText(h));
  };
  screen("top", {media::kKeyR});
  screen("second screen", {media::kKeyPageDown});
  screen("third screen", {media::kKeyPageDown});
  screen("one item down", {media::kKeyDown});
  screen("last screen", {media::kKeyEnd});
  screen("missed only", {media::kKeyTab});

  const std::string path = testing_support::FixtureDir() + "review/plain-review.txt";
  if (std::getenv("YOJISHOT_UPDATE_DIGESTS")) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path);
    for (const auto& [name, digest] : got) out << name << '\t' << digest << '\n';
    GTEST_SKIP() << "digests written to " << path;
  }
  std::map<std::string, std::string> kept;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (const size_t tab = line.find('\t'); tab != std::string::npos) kept[line.substr(0, tab)] = line.substr(tab + 1);
  EXPECT_EQ(got, kept);
}

// ---------------------------------------------------------------------------
// Scrolling

TEST(ReviewScroll, AHeadingIsNeverLeftAloneAtTheBottomOfAScreen) {
  PlayedToGameOver play(4000);
  HeadlessGame& h = play.h;
  Key(h, media::kKeyR);
  for (int first = 0; first < 60; ++first) {
    h.g.ReviewScroll = static_cast<int16_t>(first);
    h.Frames(1);
    const std::vector<Line> lines = LinesOnScreen(h);
    ASSERT_FALSE(lines.empty());
    if (h.DrewText("▼")) {
      EXPECT_TRUE(lines.back().heading.empty()) << "screen from item " << first;
    }
  }
}

// ---------------------------------------------------------------------------
// Opening and closing

TEST(ReviewKeys, ROpensTheReviewOnlyOnAnEndScreen) {
  struct Case {
    const char* screen;
    std::function<void(HeadlessGame&)> setup;
    bool opens;
  };
  const Case cases[] = {
      {"title", [](HeadlessGame&) {}, false},
      {"play", [](HeadlessGame& h) { h.StartPlaying(); }, false},
      {"paused",
       [](HeadlessGame& h) {
         h.StartPlaying();
         Key(h, media::kKeySpace);
       },
       false},
      {"dying",
       [](HeadlessGame& h) {
         h.StartPlaying();
         LoseCannon(h);
       },
       false},
      {"game over",
       [](HeadlessGame& h) {
         h.StartPlaying();
         LoseCannon(h);
         FramesUntilGameOver(h);
       },
       true},
      {"game over, hint question",
       [](HeadlessGame& h) {
         h.StartPlaying();
         LoseCannon(h);
         FramesUntilGameOver(h);
         Key(h, media::kKeyShift);
       },
       true},
      {"game clear",
       [](HeadlessGame& h) {
         h.StartPlaying();
         game::ClearGame(h.g, h.p);
       },
       true},
      {"game clear under the save question",
       [](HeadlessGame& h) {
         h.StartPlaying();
         h.g.SavePrompt = h.g.Paused = kSet;
         game::ClearGame(h.g, h.p);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    HeadlessGame h;
    h.Start();
    c.setup(h);
    h.Frames(2);
    Key(h, media::kKeyR);
    EXPECT_EQ(h.g.ReviewShown, c.opens ? kSet : kClear);
    h.Frames(1);
    EXPECT_EQ(h.DrewText("ふりかえり"), c.opens);
    EXPECT_FALSE(h.p.Ended());
  }
}

// The end screen under the review stands still and comes back exactly as it
// was: every variable, the text style, and the frames that follow.
TEST(ReviewKeys, ClosingReturnsToTheGameOverScreenExactlyAsItWas) {
  PlayedToGameOver play(900), twin(900);
  // Past the last blast mark, which lives by the clock.
  for (HeadlessGame* h : {&play.h, &twin.h}) h->Frames(70);
  ASSERT_EQ(Changes(Snapshot(play.h), Snapshot(twin.h)), "[]") << "the same game twice";

  const nlohmann::ordered_json before = Snapshot(play.h);
  Key(play.h, media::kKeyR);
  play.h.Frames(40);
  Key(play.h, media::kKeyPageDown);
  Wheel(play.h, -2);
  play.h.Frames(40);
  Key(play.h, media::kKeyR);
  EXPECT_EQ(Changes(WithoutScroll(before), WithoutScroll(Snapshot(play.h))), "[]");

  // The letters go on scrolling from where they stood: the next frames are
  // the twin's next frames, which never saw the review.
  for (int i = 0; i < 30; ++i) {
    play.h.Frames(1);
    twin.h.Frames(1);
    ASSERT_EQ(FrameText(play.h), FrameText(twin.h)) << "frame " << i << " after closing";
  }
}

TEST(ReviewKeys, ClosingReturnsToTheSlidingGameClearWithItsRecordTuneAndBlink) {
  HeadlessGame h;
  h.Start();
  h.StartPlaying();
  h.g.Score = 20000;  // a new record
  game::ClearGame(h.g, h.p);
  h.Frames(30);
  ASSERT_LT(h.g.ClearY, 200) << "the picture is still sliding in";
  const nlohmann::ordered_json before = Snapshot(h);
  h.p.music.clear();
  Key(h, media::kKeyR);
  h.Frames(200);  // long past the blink phase and the slide's end
  for (const std::string& command : h.p.music) EXPECT_EQ(command, "status song mode") << "the record tune plays on";
  Key(h, media::kKeyR);
  nlohmann::ordered_json after = Snapshot(h);
  EXPECT_EQ(after["ClearY"], before["ClearY"]);
  EXPECT_EQ(after["BlinkTick"], before["BlinkTick"]);
  EXPECT_EQ(after["BlinkOn"], before["BlinkOn"]);
  EXPECT_EQ(after["MusicOn"], kSet);
  EXPECT_TRUE(h.p.song.playing);
  // Only the music check's clock moved on while the tune played.
  for (const char* moved : {"MusicTick", "ReviewShown"}) after.erase(moved);
  nlohmann::ordered_json expected = before;
  for (const char* moved : {"MusicTick", "ReviewShown"}) expected.erase(moved);
  EXPECT_EQ(Changes(expected, after), "[]");

  h.Frames(1);
  EXPECT_EQ(h.g.ClearY, before["ClearY"].get<int>() + 5) << "the slide goes on from where it stopped";
}

TEST(ReviewKeys, ClosingReturnsToTheHintQuestionWhichThenStartsTheGame) {
  PlayedToGameOver play(300);
  HeadlessGame& h = play.h;
  Key(h, media::kKeyShift);
  Key(h, media::kKeyR);
  h.Frames(5);
  Key(h, media::kKeyR);
  h.Frames(1);
  EXPECT_EQ(h.g.AskHint, kSet);
  EXPECT_TRUE(h.DrewText("ヒントを表示しますか？"));
  Key(h, media::kKeyN);
  EXPECT_EQ(h.g.GameOverShown, kClear);
  EXPECT_EQ(h.g.HintMode, 2);
  EXPECT_EQ(h.g.History.draws.size(), 3u) << "the new game's history has its first round only";
}

// The review restores the back buffer's text style, so the first frame back
// draws the answer stack with the weight the end screen had left.
TEST(ReviewKeys, TheReviewFrameLeavesTheTextStyleAsItFoundIt) {
  PlayedToGameOver play(300);
  HeadlessGame& h = play.h;
  h.p.draw.windowFont = {28, false};
  media::SetFont(h.p);
  media::SetForeColor(h.p, {1, 2, 3});
  const media::DrawState before = h.p.draw;
  Key(h, media::kKeyR);
  h.Frames(1);
  EXPECT_EQ(h.p.draw.windowFont, before.windowFont);
  EXPECT_EQ(h.p.draw.font, before.font);
  EXPECT_EQ(h.p.draw.foreColor, before.foreColor);
  EXPECT_EQ(h.p.draw.fillStyle, before.fillStyle);
  EXPECT_EQ(h.p.draw.drawWidth, before.drawWidth);
}

// ---------------------------------------------------------------------------
// The stages of the spaced review

using schedule::Day;
using schedule::Schedule;
using schedule::WordDue;

int Em(int points) { return (points * 4 + 2) / 3; }
int Right(const RecordedText& t) { return t.x + page::TextWidth(t.text, t.points); }

// What one idiom's item shows on the screen, found by its blocks.
struct ItemOnScreen {
  bool found = false;
  RecordedText reading, meaning;
  std::vector<RecordedText> stage;  // between the reading and the meaning, left of the verdict
};

ItemOnScreen FindItem(const HeadlessGame& h, int16_t idiom) {
  const std::vector<RecordedText> texts = h.Texts();
  const auto blocksAt = [&](size_t i) {
    return texts[i].x == 35 &&
           texts[i].text + texts[i + 1].text + texts[i + 2].text + texts[i + 3].text == h.g.Idiom[idiom];
  };
  ItemOnScreen item;
  size_t at = 0;
  while (at + 3 < texts.size() && !blocksAt(at)) ++at;
  while (at < texts.size() && texts[at].x != 232) ++at;
  if (at >= texts.size()) return item;
  item.reading = texts[at];
  for (++at; at < texts.size() && texts[at].x != 20; ++at)
    if (texts[at].x >= 232 && texts[at].x < 412) item.stage.push_back(texts[at]);
  if (at == texts.size()) return item;
  item.meaning = texts[at];
  item.found = true;
  return item;
}

std::vector<std::string> StageTexts(const ItemOnScreen& item) {
  std::vector<std::string> out;
  for (const RecordedText& t : item.stage) out.push_back(t.text);
  return out;
}

// The stage line stands on a line of its own under the reading, left of the
// verdict, with its texts side by side; the reading keeps its column (232 to
// the verdict at 412, less half a letter) and the meaning its line from x 20.
void ExpectStageLineApart(const ItemOnScreen& item) {
  ASSERT_TRUE(item.found);
  EXPECT_EQ(item.reading.x, 232);
  EXPECT_EQ(item.meaning.x, 20);
  int x = 232;
  for (const RecordedText& t : item.stage) {
    EXPECT_GE(t.y, item.reading.y + Em(item.reading.points)) << t.text << " over the reading";
    EXPECT_LE(t.y + Em(t.points), item.meaning.y) << t.text << " over the meaning";
    EXPECT_GE(t.x, x) << t.text << " over the text before it";
    EXPECT_LE(Right(t), 412 - 8) << t.text << " into the verdict's column";
    x = Right(t);
  }
}

Schedule OneWord(const std::string& word, WordDue due, Day today) {
  Schedule s;
  s.lastDay = today;
  s.words[word] = due;
  return s;
}

TEST(ReviewStages, EachWordShowsItsStageAsStarsOrLearnt) {
  PlayedToGameOver play(300);
  HeadlessGame& h = play.h;
  ASSERT_GE(h.g.History.draws.size(), 2u);
  const int16_t shown = h.g.History.draws[0].idiom, unscheduled = h.g.History.draws[1].idiom;
  const Day today = schedule::DayOf(2026, 3, 10);
  struct Case {
    const char* what;
    WordDue due;
    std::vector<std::string> stage;
  };
  const Case cases[] = {
      {"missed: stage 0, due at once", {0, today, false}, {"☆☆☆☆☆", "次は今日"}},
      {"overdue", {2, today - 4, false}, {"★★", "☆☆☆", "次は今日"}},
      {"stage 1, due tomorrow", {1, today + 1, false}, {"★", "☆☆☆☆", "次は明日"}},
      {"stage 3, due in a week", {3, today + 7, false}, {"★★★", "☆☆", "次は7日後"}},
      {"stage 5, due in 30 days", {5, today + 30, false}, {"★★★★★", "次は30日後"}},
      {"learnt", {5, today - 3, true}, {"覚えた"}},
      {"an edited schedule's far day", {4, today + 400, false}, {"★★★★", "☆", "次は99日超"}},
  };
  Key(h, media::kKeyR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.play.scheduleAfterGame = OneWord(h.g.Idiom[shown], c.due, today);
    h.Frames(1);
    const ItemOnScreen item = FindItem(h, shown);
    EXPECT_EQ(StageTexts(item), c.stage);
    ExpectStageLineApart(item);
    EXPECT_EQ(StageTexts(FindItem(h, unscheduled)), std::vector<std::string>{})
        << "a word the schedule does not hold has no stage to show";
  }
}

// The texts of the foot under the list: its heading, the legend's names and
// counts in the order drawn.
std::vector<RecordedText> FootTexts(const HeadlessGame& h) {
  std::vector<RecordedText> out;
  for (const RecordedText& t : h.Texts())
    if (t.y >= page::kStagedListBottom && t.y < page::kPanelBottom) out.push_back(t);
  return out;
}

// The legend as "name：count" pairs, read off the screen.
std::vector<std::string> Legend(const HeadlessGame& h) {
  const std::vector<RecordedText> foot = FootTexts(h);
  std::vector<std::string> out;
  for (size_t i = 1; i + 1 < foot.size(); i += 2) out.push_back(foot[i].text + foot[i + 1].text);
  return out;
}

// The filled boxes of the foot, by their top: the bar's first, then the
// legend's colour chips.
std::map<int, std::vector<media::BoxOp>> FootBoxes(const HeadlessGame& h) {
  std::map<int, std::vector<media::BoxOp>> out;
  for (const media::BoxOp& b : testing_support::OpsOfLastFrame<media::BoxOp>(h.p))
    if (b.filled && b.y1 > page::kStagedListBottom && b.y2 < page::kPanelBottom) out[b.y1].push_back(b);
  return out;
}

// Built-in idioms at stages 0, 2 and 5 and learnt, and one word that is not
// in play, which nothing counts.
Schedule SomeStages(const game::Game& g, Day today) {
  Schedule s;
  s.lastDay = today;
  const std::vector<std::pair<int, WordDue>> words = {
      {0, {0, today, false}},      {1, {0, today, false}},     {2, {0, today, false}},  // stage 0
      {3, {2, today + 3, false}},  {4, {2, today + 1, false}},                          // stage 2
      {5, {5, today + 30, false}},                                                      // stage 5
      {6, {5, today, true}},       {7, {5, today - 9, true}},  {8, {5, today, true}},  {9, {5, today, true}},
  };
  for (const auto& [index, due] : words) s.words[g.Idiom[index]] = due;
  s.words["遊ばない語"] = {1, today + 1, false};
  return s;
}

TEST(ReviewStages, TheFootCountsEveryWordInPlayByStageInABarAndALegend) {
  PlayedToGameOver play(300);
  HeadlessGame& h = play.h;
  ASSERT_EQ(h.g.Idiom.size(), 102u);
  h.play.scheduleAfterGame = SomeStages(h.g, schedule::DayOf(2026, 3, 10));
  Key(h, media::kKeyR);
  h.Frames(1);

  ASSERT_FALSE(FootTexts(h).empty());
  EXPECT_EQ(FootTexts(h)[0].text, "全102語の段階");
  const std::vector<std::string> legend = {"未出題:92", "★0:3", "★1:0", "★2:2", "★3:0", "★4:0", "★5:1", "覚えた:4"};
  EXPECT_EQ(Legend(h), legend);

  // The bar: a band for each stage that has words, in the legend's order and
  // colours, each as wide as its share of the 102 words, together the bar.
  const std::map<int, std::vector<media::BoxOp>> boxes = FootBoxes(h);
  ASSERT_EQ(boxes.size(), 2u) << "the bar, then the legend's chips";
  const std::vector<media::BoxOp>& bar = boxes.begin()->second;
  const std::vector<media::BoxOp>& chips = std::next(boxes.begin())->second;
  ASSERT_EQ(chips.size(), legend.size());
  const int counts[] = {92, 3, 0, 2, 0, 0, 1, 4};
  const int width = bar.back().x2 - bar.front().x1 + 1;
  EXPECT_GT(width, 400) << "the bar spans most of the panel";
  size_t band = 0;
  for (size_t k = 0; k < chips.size(); ++k) {
    if (counts[k] == 0) continue;
    SCOPED_TRACE(legend[k]);
    ASSERT_LT(band, bar.size());
    const media::BoxOp& b = bar[band];
    EXPECT_EQ(b.fill, chips[k].fill);
    EXPECT_NEAR(b.x2 - b.x1 + 1, width * counts[k] / 102.0, 1.0);
    if (band > 0) EXPECT_EQ(b.x1, bar[band - 1].x2 + 1) << "bands side by side";
    ++band;
  }
  EXPECT_EQ(band, bar.size());
  for (size_t k = 1; k < chips.size(); ++k) EXPECT_NE(chips[k].fill, chips[k - 1].fill);
}

// However the words of a list of the most entries a list may have stand,
// the foot's texts fit the panel side by side, and say the counts.
TEST(ReviewStages, TheLegendFitsThePanelForAnyList) {
  PlayedToGameOver play(300);
  HeadlessGame& h = play.h;
  const Day today = schedule::DayOf(2026, 3, 10);
  struct Case {
    const char* what;
    std::array<int, 8> counts;  // never drawn, stages 0 to 5, learnt
  };
  const Case cases[] = {
      {"the built-in idioms, few drawn", {{95, 2, 3, 1, 0, 0, 0, 1}}},
      {"a band of one word", {{2000 - 7, 1, 1, 1, 1, 1, 1, 1}}},
      {"nothing drawn yet", {{2000, 0, 0, 0, 0, 0, 0, 0}}},
      {"every word learnt", {{0, 0, 0, 0, 0, 0, 0, 2000}}},
      {"hundreds at every stage", {{250, 250, 250, 250, 250, 250, 250, 250}}},
      {"four figures and three", {{1000, 142, 143, 143, 143, 143, 143, 143}}},
  };
  Key(h, media::kKeyR);
  const std::vector<std::string> builtIn = h.g.Idiom;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The built-in idioms first, as the drawn ones index them, then the
    // list's own words; each at its band in the order of the counts.
    std::vector<std::string> words = builtIn;
    int total = 0;
    for (int count : c.counts) total += count;
    ASSERT_GE(total, static_cast<int>(builtIn.size()));
    while (static_cast<int>(words.size()) < total) words.push_back("語" + std::to_string(words.size()));
    Schedule s;
    s.lastDay = today;
    size_t k = 0;
    for (int band = 0; band < 8; ++band)
      for (int n = 0; n < c.counts[band]; ++n, ++k) {
        if (band == 7) s.words[words[k]] = {5, today, true};
        if (band >= 1 && band <= 6) s.words[words[k]] = {band - 1, today + 1, false};
      }
    h.g.Idiom = words;
    h.play.scheduleAfterGame = s;
    h.Frames(1);

    std::vector<std::string> expected;
    const char* names[] = {"未出題:", "★0:", "★1:", "★2:", "★3:", "★4:", "★5:", "覚えた:"};
    for (int band = 0; band < 8; ++band) expected.push_back(names[band] + std::to_string(c.counts[band]));
    EXPECT_EQ(Legend(h), expected);
    ASSERT_FALSE(FootTexts(h).empty());
    EXPECT_EQ(FootTexts(h)[0].text, "全" + std::to_string(total) + "語の段階");
    int x = page::kPanelLeft + 2;
    for (const RecordedText& t : FootTexts(h)) {
      if (t.y > FootTexts(h)[0].y + 4) {  // the legend's line
        EXPECT_GE(t.x, x) << t.text << " over the text before it";
        x = Right(t);
      }
      EXPECT_LE(Right(t), page::kPanelRight - 2) << t.text << " past the panel";
      EXPECT_LE(t.y + Em(t.points), page::kPanelBottom - 1) << t.text << " below the panel";
    }
    h.g.Idiom = builtIn;
  }
}

// The list ends above the foot at every place in it, and says so with ▼.
TEST(ReviewStages, TheListNeverRunsIntoTheFoot) {
  PlayedToGameOver play(4000);
  HeadlessGame& h = play.h;
  ASSERT_TRUE(h.play.scheduleAfterGame.has_value());
  Key(h, media::kKeyR);
  Key(h, media::kKeyEnd);
  const int last = h.g.ReviewScroll;
  ASSERT_GT(last, 5);
  for (int first = 0; first <= last; ++first) {
    SCOPED_TRACE("from item " + std::to_string(first));
    h.g.ReviewScroll = static_cast<int16_t>(first);
    h.Frames(1);
    int lowest = 0;
    for (const media::CopyOp& c : h.Copies())
      if (c.sprite == media::Sprite::Block) lowest = std::max(lowest, c.y + 30);
    const std::vector<RecordedText> foot = FootTexts(h);
    ASSERT_FALSE(foot.empty());
    for (const RecordedText& t : h.Texts()) {
      if (t.y < page::kListTop || t.y >= page::kStagedListBottom) continue;
      // ▼ stands on the list's last line, over the foot's rule, clear of its texts.
      if (t.text == "▼")
        EXPECT_LE(t.y + Em(t.points), foot[0].y);
      else
        lowest = std::max(lowest, t.y + Em(t.points));
    }
    EXPECT_LE(lowest, page::kStagedListBottom);
    EXPECT_EQ(h.DrewText("▼"), first < last);
    EXPECT_EQ(FootTexts(h).size(), 17u) << "the foot's heading and eight names and counts";
  }
}

// A real game in a fresh folder: every word answered is at stage 1, due
// tomorrow, and every word missed at stage 0, due at once; the foot counts
// them among the 102 built-in idioms.
TEST(ReviewStages, AfterAGameTheReviewShowsTheStagesTheGameLeft) {
  PlayedToGameOver play(4000);
  HeadlessGame& h = play.h;
  std::set<int16_t> answered, missed;
  for (const game::DrawnIdiom& draw : h.g.History.draws) (draw.answered ? answered : missed).insert(draw.idiom);
  ASSERT_EQ(answered.size() + missed.size(), h.g.History.draws.size()) << "each word drawn once";
  ASSERT_FALSE(missed.empty());
  Key(h, media::kKeyR);
  std::set<int16_t> seen;
  for (int page = 0; page < 50; ++page) {
    h.Frames(1);
    for (int16_t idiom : answered)
      if (const ItemOnScreen item = FindItem(h, idiom); item.found) {
        EXPECT_EQ(StageTexts(item), (std::vector<std::string>{"★", "☆☆☆☆", "次は明日"})) << h.g.Idiom[idiom];
        seen.insert(idiom);
      }
    for (int16_t idiom : missed)
      if (const ItemOnScreen item = FindItem(h, idiom); item.found) {
        EXPECT_EQ(StageTexts(item), (std::vector<std::string>{"☆☆☆☆☆", "次は今日"})) << h.g.Idiom[idiom];
        seen.insert(idiom);
      }
    const int first = h.g.ReviewScroll;
    Key(h, media::kKeyPageDown);
    if (h.g.ReviewScroll == first) break;
  }
  EXPECT_EQ(seen.size(), answered.size() + missed.size()) << "every word's stage was on some screen";
  const int drawn = static_cast<int>(seen.size());
  const std::vector<std::string> legend = {
      "未出題:" + std::to_string(102 - drawn), "★0:" + std::to_string(missed.size()),
      "★1:" + std::to_string(answered.size()), "★2:0", "★3:0", "★4:0", "★5:0", "覚えた:0"};
  EXPECT_EQ(Legend(h), legend);
}

// Only the game just ended may show its stages: a game without the spaced
// review shows none, not even an earlier game's, and a game with it shows
// its own schedule, not one left before it.
TEST(ReviewStages, OnlyTheScheduleTheGameLeftIsShown) {
  for (const bool spacedReview : {false, true}) {
    SCOPED_TRACE(spacedReview ? "with the spaced review" : "without");
    HeadlessGame h(4);
    h.play.spacedReview = spacedReview;
    h.Start();
    h.StartPlaying(1);
    h.Frames(300);
    h.play.scheduleAfterGame = OneWord("遊ばない語", {3, 100, false}, 100);
    LoseCannon(h);
    FramesUntilGameOver(h);
    EXPECT_EQ(h.play.scheduleAfterGame.has_value(), spacedReview);
    if (h.play.scheduleAfterGame) EXPECT_FALSE(h.play.scheduleAfterGame->words.contains("遊ばない語"));
    Key(h, media::kKeyR);
    h.Frames(1);
    ASSERT_FALSE(h.g.History.draws.empty());
    const ItemOnScreen item = FindItem(h, h.g.History.draws[0].idiom);
    ASSERT_TRUE(item.found);
    EXPECT_EQ(item.stage.empty(), !spacedReview);
    EXPECT_EQ(FootTexts(h).empty(), !spacedReview) << "the foot only with a schedule";
  }
}

// The game's face draws every letter the stages are told with.
TEST(ReviewStages, TheGamesFaceHasTheStagesLetters) {
  HeadlessGame h;
  std::string error;
  ASSERT_TRUE(h.p.FontReady(error)) << error;
  const std::string letters = "★☆覚えた次は今日明後超未出題全語の段階:0123456789";
  size_t at = 0;
  char32_t c = 0;
  while (media::NextCodePoint(letters, at, c)) EXPECT_TRUE(h.p.FontHas(c)) << media::CodeName(c);
}

// ---------------------------------------------------------------------------
// The sim

TEST(ReviewSim, OpensScrollsAndClosesTheReviewAndShowsItsTexts) {
  const auto r = testing_support::RunSim(
      "seed 5\nstart\nframe 100\nkey N\ndblclick\nautoplay 1500\nset Lives 1\nmouse 100\nframe 6000\n"
      "dump GameOverShown\nkey R\nframe\ndump ReviewShown ReviewScroll\ndraws\n"
      "key PageDown\nwheel 1\nkey Down\ndump ReviewScroll\nkey Esc\nframe\ndump ReviewShown\nevents\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 6u);
  ASSERT_EQ(r.lines[0]["GameOverShown"], -1) << "the cannon standing at 100 should have been hit";
  EXPECT_EQ(r.lines[1]["ReviewShown"], -1);
  EXPECT_EQ(r.lines[1]["ReviewScroll"], 0);
  bool header = false;
  for (const auto& t : r.lines[2]["texts"]) header |= t["text"] == "ふりかえり";
  EXPECT_TRUE(header);
  EXPECT_GT(r.lines[3]["ReviewScroll"].get<int>(), 0);
  EXPECT_EQ(r.lines[4]["ReviewShown"], 0);
  EXPECT_EQ(r.lines[5]["ended"], false);
}

}  // namespace

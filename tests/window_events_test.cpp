// The window's own events in every screen state: closing the window does
// exactly what Esc does, so a game is never lost to it; losing the focus
// pauses play where Space would pause it and never resumes it.
#include <gtest/gtest.h>

#include <functional>

#include "input/dispatch.h"
#include "page/page.h"
#include "test_support.h"
#include "state/vars.h"

namespace {

using game::kClear;
using game::kSet;
using media::InputKind;
using testing_support::HeadlessGame;
using namespace testing_support::screens;

using Prepare = std::function<void(HeadlessGame&)>;

void Press(HeadlessGame& h, int key) { input::DispatchEvent(h.play, h.p, {InputKind::KeyDown, key, 0.0}); }
void Send(HeadlessGame& h, InputKind kind) { input::DispatchEvent(h.play, h.p, {kind, 0, 0.0}); }

struct ScreenState {
  const char* name;
  Prepare setup;
  bool focusLossPauses;  // play that Space would pause, and is not paused yet
};

const ScreenState kStates[] = {
    {"title", Title, false},
    {"title, saved game", TitleSaved, false},
    {"play, no word yet", PlayNoWord, true},
    {"play, words solved", PlayWithWords, true},
    {"paused", PlayPaused, false},
    {"save question", SaveQuestion, false},
    {"dying", Dying, false},
    {"game over", GameOver, false},
    {"game clear", GameClear, false},
};

// Everything a handler can change: every variable but the device used last
// (the key's own), and what went out; the game's own folder (a different
// temporary one for each game) as "APP/".
nlohmann::ordered_json Everything(const HeadlessGame& h) {
  nlohmann::ordered_json all = state::DumpVars(h.play, {});
  all.erase("LastDevice");
  all["music"] = h.p.music;
  all["files"] = h.p.files;
  all["effects"] = h.p.effects.size();
  all["ended"] = h.p.Ended();
  all["status"] = h.p.ExitStatus();
  all["displayRestored"] = h.p.displayRestored;
  std::string text = all.dump();
  for (size_t at; (at = text.find(h.dir.path)) != std::string::npos;) text.replace(at, h.dir.path.size(), "APP/");
  return nlohmann::ordered_json::parse(text);
}

// The names whose values differ, so that a failure says what changed.
std::vector<std::string> Differences(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  std::vector<std::string> names;
  for (const auto& [name, value] : a.items())
    if (!b.contains(name) || b[name] != value) names.push_back(name);
  return names;
}

TEST(WindowClose, DoesExactlyWhatEscDoesInEveryScreenState) {
  for (const ScreenState& state : kStates) {
    SCOPED_TRACE(state.name);
    HeadlessGame byEsc, byClose;
    state.setup(byEsc);
    state.setup(byClose);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Differences(Everything(byEsc), Everything(byClose)), std::vector<std::string>{})
        << "the two games start alike";
    Press(byEsc, media::kKeyEsc);
    Send(byClose, InputKind::Close);
    EXPECT_EQ(Differences(Everything(byClose), Everything(byEsc)), std::vector<std::string>{});
  }
}

TEST(WindowClose, DuringPlayWithASolvedWordAsksAndNothingIsWritten) {
  HeadlessGame h;
  PlayWithWords(h);
  h.p.files.clear();
  Send(h, InputKind::Close);
  h.Frames(2);
  EXPECT_EQ(h.g.SavePrompt, kSet);
  EXPECT_FALSE(h.p.Ended());
  EXPECT_TRUE(h.DrewText("ゲームを保存しますか？"));
  Send(h, InputKind::Close);  // asked again: the question stays
  EXPECT_FALSE(h.p.Ended());
  EXPECT_TRUE(h.p.files.empty());
}

TEST(WindowClose, OnTheTitleAndBeforeTheFirstWordEndsTheProgramAsToday) {
  for (const Prepare& setup : {Prepare(Title), Prepare(PlayNoWord), Prepare(GameOver), Prepare(GameClear)}) {
    HeadlessGame h;
    setup(h);
    h.p.files.clear();
    Send(h, InputKind::Close);
    EXPECT_TRUE(h.p.Ended());
    EXPECT_EQ(h.p.ExitStatus(), 0);
    EXPECT_TRUE(h.p.displayRestored);
    EXPECT_TRUE(h.p.files.empty());
  }
}

// On a page Esc only closes the page, but the window's close means the
// screen beneath it: the program ends, as it would there.
TEST(WindowClose, OverAPageEndsTheProgramAsOnTheScreenUnderIt) {
  const auto review = [](Prepare endScreen) {
    return [=](HeadlessGame& h) {
      endScreen(h);
      Press(h, media::kKeyR);
      ASSERT_EQ(h.g.ReviewShown, kSet);
    };
  };
  for (const Prepare& setup : {Prepare(review(GameOver)), Prepare(review(GameClear)), Prepare(ListMessages)}) {
    HeadlessGame h;
    setup(h);
    ASSERT_TRUE(page::Shown(h.play).has_value());
    h.p.files.clear();
    Send(h, InputKind::Close);
    EXPECT_TRUE(h.p.Ended());
    EXPECT_EQ(h.p.ExitStatus(), 0);
    EXPECT_TRUE(h.p.files.empty());
  }
}

TEST(FocusLoss, PausesWhereSpaceWouldAndChangesNothingElse) {
  for (const ScreenState& state : kStates) {
    SCOPED_TRACE(state.name);
    HeadlessGame h;
    state.setup(h);
    ASSERT_FALSE(HasFatalFailure());
    nlohmann::ordered_json expected = Everything(h);
    if (state.focusLossPauses) expected["Paused"] = kSet;
    Send(h, InputKind::FocusLost);
    EXPECT_EQ(Differences(Everything(h), expected), std::vector<std::string>{});
  }
}

TEST(FocusLoss, PlayStaysPausedUntilThePlayerResumes) {
  HeadlessGame h;
  PlayNoWord(h);
  Send(h, InputKind::FocusLost);
  Send(h, InputKind::FocusLost);  // a second loss never resumes
  h.Frames(30);
  EXPECT_EQ(h.g.Paused, kSet);
  EXPECT_TRUE(h.DrewText("一時停止")) << "the pause label shows";
  Press(h, media::kKeySpace);
  EXPECT_EQ(h.g.Paused, kClear);
}

}  // namespace

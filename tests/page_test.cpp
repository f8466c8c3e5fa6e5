// The pages over the whole screen, the review of a game on its end screen
// and a word list's messages over the title, move alike: the same keys, pad
// buttons and wheel scroll them by items and by screens and close them,
// while the screen under them waits. Each case runs on both pages.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "input/dispatch.h"
#include "list_test_support.h"
#include "page/layout.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using media::InputEvent;
using media::InputKind;
using testing_support::Changes;
using testing_support::HeadlessGame;

constexpr int kKeyA = 65;  // a key the game does not handle

void Send(HeadlessGame& h, InputEvent e) { input::DispatchEvent(h.play, h.p, e); }
void Key(HeadlessGame& h, int code) { Send(h, {InputKind::KeyDown, code, 0.0}); }
void Repeat(HeadlessGame& h, int code) { Send(h, {InputKind::KeyRepeat, code, 0.0}); }
void Pad(HeadlessGame& h, int button) {
  Send(h, {InputKind::PadDown, button, 0.0});
  Send(h, {InputKind::PadUp, button, 0.0});
}
void Wheel(HeadlessGame& h, int notches) { Send(h, {InputKind::Wheel, notches, 0.0}); }

// A game played by the built-in player for a while, then lost: its review,
// over the game-over screen, runs over several screens.
void LongReview(HeadlessGame& h) {
  testing_support::screens::PlayNoWord(h);
  testing_support::AutoplayUntil(h, 4000, [&] { return h.g.Dying == kSet; });
  if (h.g.Dying != kSet) testing_support::LoseCannon(h);
  testing_support::FramesUntilGameOver(h);
  Key(h, media::kKeyR);
  h.Frames(1);
}

struct Page {
  const char* name;
  std::function<void(HeadlessGame&)> open;  // the page up at the top of its list
  int ownKey;                               // opens the page, and closes it
  int otherKey;                             // the other page's
  std::function<page::Place(HeadlessGame&)> place;
  std::function<bool(const HeadlessGame&)> shown;
  const char* closed;  // what closing it changes, as a JSON patch of the variables
  bool filtered;       // Tab shows only what was missed
};

const Page kPages[] = {
    {"review", LongReview, media::kKeyR, media::kKeyM,
     [](HeadlessGame& h) { return page::Place{h.g.ReviewScroll, h.g.ReviewPageOrigin}; },
     [](const HeadlessGame& h) { return h.g.ReviewShown == kSet; },
     R"([{"op":"replace","path":"/ReviewShown","value":0}])", true},
    {"a list's messages", testing_support::screens::ListMessages, media::kKeyM, media::kKeyR,
     [](HeadlessGame& h) { return page::Place{h.play.offer.messagesScroll, h.play.offer.messagesPageOrigin}; },
     [](const HeadlessGame& h) { return h.play.offer.messagesShown; },
     R"([{"op":"replace","path":"/ListOffer/messagesShown","value":false}])", false},
};

// Everything an input may change on a page: the variables but what the
// keys and pads hold, and what was played, written and ended.
nlohmann::ordered_json Observe(const HeadlessGame& h) {
  nlohmann::ordered_json all = testing_support::Snapshot(h);
  all.erase("Held");
  all["music"] = h.p.music.size();
  all["files"] = h.p.files;
  all["ended"] = h.p.Ended();
  return all;
}

// ---------------------------------------------------------------------------
// Scrolling

TEST(PageScroll, KeysPadButtonsAndTheWheelMoveByItemsAndScreensAndStopAtBothEnds) {
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.name);
    HeadlessGame h;
    page.open(h);
    ASSERT_TRUE(page.shown(h));
    const page::Place scroll = page.place(h);
    ASSERT_EQ(scroll.first, 0);
    Key(h, media::kKeyEnd);
    const int last = scroll.first;
    ASSERT_GT(last, 10) << "the list should span several screens";
    Key(h, media::kKeyHome);
    Key(h, media::kKeyPageDown);
    const int second = scroll.first;  // the first item of the second screen
    ASSERT_GT(second, 1);
    ASSERT_LT(second, last);

    struct Step {
      const char* what;
      std::function<void()> act;
      int from, to;
    };
    const Step steps[] = {
        {"Down", [&] { Key(h, media::kKeyDown); }, 0, 1},
        {"Down held", [&] { Repeat(h, media::kKeyDown); }, 0, 1},
        {"the D-pad's down", [&] { Pad(h, media::kPadDown); }, 0, 1},
        {"Up", [&] { Key(h, media::kKeyUp); }, 5, 4},
        {"Up held", [&] { Repeat(h, media::kKeyUp); }, 5, 4},
        {"the D-pad's up", [&] { Pad(h, media::kPadUp); }, 5, 4},
        {"Up at the top", [&] { Key(h, media::kKeyUp); }, 0, 0},
        {"the D-pad's up at the top", [&] { Pad(h, media::kPadUp); }, 0, 0},
        {"Down at the bottom", [&] { Key(h, media::kKeyDown); }, last, last},
        {"the D-pad's down at the bottom", [&] { Pad(h, media::kPadDown); }, last, last},
        {"wheel towards the player", [&] { Wheel(h, -3); }, 2, 5},
        {"wheel away", [&] { Wheel(h, 2); }, 5, 3},
        {"wheel away past the top", [&] { Wheel(h, 50); }, 3, 0},
        {"wheel past the bottom", [&] { Wheel(h, -9999); }, 0, last},
        {"the largest turn the platform can report", [&] { Wheel(h, std::numeric_limits<int>::min()); }, 0, last},
        {"the largest turn away", [&] { Wheel(h, std::numeric_limits<int>::max()); }, last, 0},
        {"Page Down", [&] { Key(h, media::kKeyPageDown); }, 0, second},
        {"RB", [&] { Pad(h, media::kPadRightShoulder); }, 0, second},
        {"Page Up from the second screen", [&] { Key(h, media::kKeyPageUp); }, second, 0},
        {"LB from the second screen", [&] { Pad(h, media::kPadLeftShoulder); }, second, 0},
        {"Page Up at the top", [&] { Key(h, media::kKeyPageUp); }, 0, 0},
        {"Page Down on the last screen", [&] { Key(h, media::kKeyPageDown); }, last, last},
        {"RB on the last screen", [&] { Pad(h, media::kPadRightShoulder); }, last, last},
        {"Home", [&] { Key(h, media::kKeyHome); }, last, 0},
        {"End", [&] { Key(h, media::kKeyEnd); }, 0, last},
    };
    for (const Step& s : steps) {
      scroll.first = scroll.origin = static_cast<int16_t>(s.from);  // as the arrows leave it
      s.act();
      EXPECT_EQ(scroll.first, s.to) << s.what;
      EXPECT_TRUE(page.shown(h)) << s.what;
    }
  }
}

// Page Down then Page Up comes back to where the player was, from any
// place the arrows lead to, and a run of pages back retraces the run down.
TEST(PageScroll, PageUpRetracesPageDown) {
  struct Turns {
    const char* name;
    int down, up;
    bool pad;
  };
  const Turns kTurns[] = {{"keys", media::kKeyPageDown, media::kKeyPageUp, false},
                          {"pad", media::kPadRightShoulder, media::kPadLeftShoulder, true}};
  for (const Page& page : kPages) {
    for (const Turns& turns : kTurns) {
      SCOPED_TRACE(std::string(page.name) + ", " + turns.name);
      HeadlessGame h;
      page.open(h);
      const auto turn = [&](int code) { turns.pad ? Pad(h, code) : Key(h, code); };
      const page::Place scroll = page.place(h);
      Key(h, media::kKeyEnd);
      const int last = scroll.first;
      for (int start = 0; start < last; ++start) {
        Key(h, media::kKeyHome);
        for (int i = 0; i < start; ++i) Key(h, media::kKeyDown);
        turn(turns.down);
        turn(turns.up);
        EXPECT_EQ(scroll.first, start) << "down and up from item " << start;
      }
      Key(h, media::kKeyHome);
      std::vector<int> down = {0};
      for (turn(turns.down); scroll.first != down.back(); turn(turns.down)) down.push_back(scroll.first);
      ASSERT_GT(down.size(), 2u);
      for (auto at = down.rbegin() + 1; at != down.rend(); ++at) {
        turn(turns.up);
        EXPECT_EQ(scroll.first, *at);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Closing, and the screen under the page

TEST(PageClose, EscItsOwnKeyAndThePadsBYAndBackCloseItAndNothingElse) {
  struct Closer {
    const char* name;
    std::function<void(HeadlessGame&, const Page&)> close;
  };
  const Closer closers[] = {
      {"Esc", [](HeadlessGame& h, const Page&) { Key(h, media::kKeyEsc); }},
      {"its own key", [](HeadlessGame& h, const Page& page) { Key(h, page.ownKey); }},
      {"B", [](HeadlessGame& h, const Page&) { Pad(h, media::kPadB); }},
      {"Y", [](HeadlessGame& h, const Page&) { Pad(h, media::kPadY); }},
      {"Back", [](HeadlessGame& h, const Page&) { Pad(h, media::kPadBack); }},
  };
  for (const Page& page : kPages) {
    for (const Closer& closer : closers) {
      SCOPED_TRACE(std::string(page.name) + ", " + closer.name);
      HeadlessGame h;
      page.open(h);
      Key(h, media::kKeyDown);
      h.p.music.clear();
      h.p.files.clear();  // a game's end writes its study record
      const nlohmann::ordered_json before = Observe(h);
      closer.close(h, page);
      EXPECT_EQ(Changes(before, Observe(h)), page.closed);
      Key(h, media::kKeyEsc);
      EXPECT_TRUE(h.p.Ended()) << "on the screen under the page Esc quits as ever";
      EXPECT_TRUE(h.p.files.empty());
    }
  }
}

// The keys and buttons of the screen under the page wait until it is
// closed, so that no game starts and no list changes behind it; only the
// music switch works on.
TEST(PageKeys, TheScreensOwnKeysButtonsAndTheMouseWaitAndZSwitchesTheMusic) {
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.name);
    HeadlessGame h;
    page.open(h);
    Key(h, media::kKeyDown);
    h.Frames(1);
    h.p.music.clear();
    const nlohmann::ordered_json before = Observe(h);
    for (int code : {media::kKeyShift, media::kKeyY, media::kKeyN, media::kKeyC, media::kKeySpace, media::kKeyL,
                     media::kKeyEnter, kKeyA, media::kKeyOther, page.otherKey})
      Key(h, code);
    Send(h, {InputKind::MouseMove, 0, 333.0});
    for (int button : {media::kButtonLeft, media::kButtonRight, media::kButtonMiddle})
      Send(h, {InputKind::MouseDown, button, 0.0});
    Send(h, {InputKind::DblClick, 0, 0.0});
    for (int button : {media::kPadA, media::kPadStart, media::kPadGuide, media::kPadLeftStick}) Pad(h, button);
    EXPECT_EQ(Changes(before, Observe(h)), "[]");

    const game::Flag music = h.g.MusicOn;
    Key(h, media::kKeyZ);
    EXPECT_NE(h.g.MusicOn, music);
    EXPECT_FALSE(h.p.music.empty());
    EXPECT_TRUE(page.shown(h));
  }
}

// Tab and X are the review's filter, which starts again at the top of its
// list; a list's messages have no such thing.
TEST(PageKeys, TabAndXSwitchTheReviewsFilterAndDoNothingOnAListsMessages) {
  struct Extra {
    const char* name;
    std::function<void(HeadlessGame&)> act;
  };
  const Extra extras[] = {{"Tab", [](HeadlessGame& h) { Key(h, media::kKeyTab); }},
                          {"X", [](HeadlessGame& h) { Pad(h, media::kPadX); }}};
  for (const Page& page : kPages) {
    for (const Extra& extra : extras) {
      SCOPED_TRACE(std::string(page.name) + ", " + extra.name);
      HeadlessGame h;
      page.open(h);
      for (int i = 0; i < 3; ++i) Key(h, media::kKeyDown);
      const nlohmann::ordered_json before = Observe(h);
      extra.act(h);
      if (!page.filtered) {
        EXPECT_EQ(Changes(before, Observe(h)), "[]");
        continue;
      }
      EXPECT_EQ(h.g.ReviewMissedOnly, kSet);
      EXPECT_EQ(h.g.ReviewScroll, 0);
      Key(h, media::kKeyDown);
      extra.act(h);
      EXPECT_EQ(h.g.ReviewMissedOnly, kClear);
      EXPECT_EQ(h.g.ReviewScroll, 0);
    }
  }
}

}  // namespace

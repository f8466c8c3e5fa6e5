// Whole games without a mouse, in the sim: with the keyboard alone, and with
// a pad alone, the built-in player solves a round and saves the game, and the
// next start continues it with the same device. The sim's commands for held
// keys and pads (their bad lines are in sim_script_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "autoplay.h"
#include "input/dispatch.h"
#include "test_support.h"

namespace {

using game::kSet;
using media::InputEvent;
using media::InputKind;
using testing_support::HeadlessGame;
using testing_support::RunSim;

struct Device {
  const char* name;
  sim::Controls controls;
  std::vector<InputKind> kinds;  // the only events the player may send
  int save, yes;                 // the way out of play, and yes to the question
};

bool OnlyOfKinds(const std::vector<InputEvent>& events, const std::vector<InputKind>& kinds) {
  return std::all_of(events.begin(), events.end(),
                     [&](const InputEvent& e) { return std::find(kinds.begin(), kinds.end(), e.kind) != kinds.end(); });
}

void Press(HeadlessGame& h, const Device& d, int code) {
  for (InputKind kind : d.kinds) input::DispatchEvent(h.play, h.p, {kind, code, 0.0});
}

class WithoutAMouse : public testing::TestWithParam<Device> {};

TEST_P(WithoutAMouse, ARoundIsSolvedAndTheGameSavedAndContinued) {
  const Device& d = GetParam();
  HeadlessGame h(3);
  h.Start();
  testing_support::RoundWatcher watcher(h.g, 1);
  bool wholeRound = false;
  for (int frame = 0; frame < 6000 && !wholeRound; ++frame) {
    const std::vector<InputEvent> events = sim::AutoplayStep(h.play, d.controls);
    ASSERT_TRUE(OnlyOfKinds(events, d.kinds)) << "frame " << frame;
    input::DispatchAll(h.play, h.p, events);
    watcher.Look(h.g);
    h.Frames(1);
    watcher.Look(h.g);
    for (const testing_support::WatchedRound& r : watcher.rounds) wholeRound |= r.answered.size() == 3;
  }
  ASSERT_TRUE(wholeRound) << "no round had all three idioms solved";
  ASSERT_EQ(h.g.Dying, 0);
  const int16_t words = h.g.WordCount;
  const int32_t score = h.g.Score;

  Press(h, d, d.save);
  ASSERT_EQ(h.g.SavePrompt, kSet);
  Press(h, d, d.yes);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.files, (std::vector<std::string>{"data/record2.dat", "data/kiroku.txt"}));

  HeadlessGame next(4);
  std::filesystem::copy(h.dir.path + "data", next.dir.path + "data");
  next.Start();
  Press(next, d, d.yes);
  EXPECT_EQ(next.g.TitleShown, 0) << "the saved game continues";
  EXPECT_EQ(next.g.WordCount, words);
  EXPECT_EQ(next.g.Score, score);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, WithoutAMouse,
    testing::Values(Device{"Keyboard", sim::Controls::Keyboard, {InputKind::KeyDown, InputKind::KeyUp},
                           media::kKeyEsc, media::kKeyY},
                    Device{"Pad", sim::Controls::Pad, {InputKind::PadDown, InputKind::PadUp}, media::kPadBack,
                           media::kPadA}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimControls, HeldKeysAndPadsDriveTheGameAndDumpTellsTheLastDevice) {
  const auto r = RunSim(
      "seed 1\nstart\nkey Y\nkey Enter\nframe 2\nset Cannon.X 300\n"
      "key Right\nframe 2\ndump Cannon LastDevice\n"  // a key pressed and let go at once
      "keydown Right\nframe 3\nkeyup Right\nframe 1\ndump Cannon Held\n"
      "pad add\npad press a\ndump Bullets LastDevice PadsConnected\n"
      "pad axis leftx -32768\nframe 1\npad axis leftx 0\ndump Cannon\n"
      "pad down dpleft\nframe 1\npad up dpleft\ndump Cannon\n"
      "mouse 100\ndump LastDevice\n"
      "pad remove\ndump Paused PadsConnected\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 7u);
  EXPECT_EQ(r.lines[0]["Cannon"]["X"], 300);
  EXPECT_EQ(r.lines[0]["LastDevice"], "keyboard");
  EXPECT_EQ(r.lines[1]["Cannon"]["X"], 307);  // 2 + 2 + 3
  EXPECT_EQ(r.lines[1]["Held"]["keyRight"], false);
  int inFlight = 0;
  for (const auto& bullet : r.lines[2]["Bullets"]) inFlight += bullet["Active"] == kSet;
  EXPECT_EQ(inFlight, 1);
  EXPECT_EQ(r.lines[2]["LastDevice"], "pad");
  EXPECT_EQ(r.lines[2]["PadsConnected"], 1);
  EXPECT_EQ(r.lines[3]["Cannon"]["X"], 295);
  EXPECT_EQ(r.lines[4]["Cannon"]["X"], 293);
  EXPECT_EQ(r.lines[5]["LastDevice"], "mouse");
  EXPECT_EQ(r.lines[6]["Paused"], kSet);
  EXPECT_EQ(r.lines[6]["PadsConnected"], 0);
}

// "pad add MAKE" plays a pad of that make: the texts name its buttons so.
TEST(SimControls, APadOfAMakeNamesItsButtonsOnTheScreen) {
  const auto r = RunSim(
      "start\nframe 95\npad add playstation\npad press guide\nframe 1\ndump PadFaces\ndraws\n"
      "pad add\npad press guide\nframe 1\ndump PadFaces\n");
  ASSERT_EQ(r.status, 0) << r.errors;
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0]["PadFaces"], "playstation");
  bool named = false;
  for (const auto& t : r.lines[1]["texts"]) named = named || t["text"] == "はい・×ボタン,いいえ・○ボタン";
  EXPECT_TRUE(named);
  EXPECT_EQ(r.lines[2]["PadFaces"], "xbox") << "a pad added without a make";
}

}  // namespace

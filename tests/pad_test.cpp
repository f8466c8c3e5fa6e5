// Game pads: on every screen each button does what a key or a mouse button
// does there, or nothing; the destructive choices lie only on their own
// buttons; pads come and go; and while the pad is in use the texts name its
// buttons and the pointer hides.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/flow.h"
#include "input/dispatch.h"
#include "list_test_support.h"
#include "test_support.h"

namespace {

using game::kClear;
using game::kSet;
using media::InputEvent;
using media::InputKind;
using testing_support::Changes;
using testing_support::HeadlessGame;
using namespace testing_support::screens;

// Every event goes through input::DispatchEvent with the game's play state and platform, the path
// real input takes, so the tests see what a player would.
void Send(HeadlessGame& h, InputEvent e) { input::DispatchEvent(h.play, h.p, e); }
// Only the down is sent: the table compares a pad button with a key or mouse button, and those act
// on their down event.
void PadDown(HeadlessGame& h, int button) { Send(h, {InputKind::PadDown, button, 0.0}); }
// A whole press, down then up, for the tests that press one button after another and look only at
// what the game did.
void PadPress(HeadlessGame& h, int button) {
  PadDown(h, button);
  Send(h, {InputKind::PadUp, button, 0.0});
}
// Like PadDown, a key is sent only as its down event.
void Key(HeadlessGame& h, int code) { Send(h, {InputKind::KeyDown, code, 0.0}); }

// Everything a button may change: the game, what was played and written,
// and whether the program ended. What the pad holds is its own.
nlohmann::ordered_json Observe(const HeadlessGame& h) {
  // "Held" is dropped because a pad button and the key it stands for set different held flags
  // (padLeft, stickX against keyRight), so two games that acted alike would still differ there.
  nlohmann::ordered_json all = testing_support::Snapshot(h);
  all.erase("Held");
  nlohmann::ordered_json music = nlohmann::ordered_json::array();
  // Each HeadlessGame has its own temporary directory, so the music commands of two games name
  // different paths; the first occurrence of that directory is written as "<app>/" so that, for
  // example, dir.path + "a.mid" in both games compares equal.
  for (std::string command : h.p.music) {
    const size_t at = command.find(h.dir.path);
    if (at != std::string::npos) command.replace(at, h.dir.path.size(), "<app>/");
    music.push_back(command);
  }
  all["music"] = music;
  all["files"] = h.p.files;
  // Whether the program ended, and its status, are part of what is compared, so a button that
  // quits must quit the way its key does.
  all["ended"] = h.p.Ended();
  all["status"] = h.p.ExitStatus();
  return all;
}

// ---------------------------------------------------------------------------
// Screens

using Setup = std::function<void(HeadlessGame&)>;

// The review, one item down its list.
void ReviewScrolled(HeadlessGame& h) {
  // One item down, so that an up press has somewhere to go and its effect shows; at the top of the
  // list it would change nothing.
  Review(h);
  Key(h, media::kKeyDown);
  h.Frames(1);
}

// The list's messages over the title, one page down.
void ListMessagesScrolled(HeadlessGame& h) {
  // Scrolled a page for the same reason: PageUp and the up arrow must have something to undo.
  ListMessages(h);
  Key(h, media::kKeyPageDown);
  // These asserts only return from this helper, so the table test checks HasFatalFailure after
  // each setup.
  ASSERT_TRUE(h.play.offer.messagesShown);
  ASSERT_GT(h.play.offer.messagesScroll, 0);
}

// ---------------------------------------------------------------------------
// The table: a column per button, a line per screen. A cell names the key,
// the mouse button or the double click that the button stands for there.

using Like = std::optional<InputEvent>;
// A cell of `_` says the button stands for nothing on that screen, and the table test then expects
// no change at all.
const Like _ = std::nullopt;
Like K(int code) { return InputEvent{InputKind::KeyDown, code, 0.0}; }
Like Click(int button) { return InputEvent{InputKind::MouseDown, button, 0.0}; }
const Like kDoubleClick = InputEvent{InputKind::DblClick, 0, 0.0};

// kButtons, kButtonNames and each row's likes share one order: entry i of each is the same button.
constexpr int kButtons[] = {media::kPadA,    media::kPadB,     media::kPadX,
                            media::kPadY,    media::kPadStart, media::kPadBack,
                            media::kPadLeftShoulder, media::kPadRightShoulder,
                            media::kPadUp,   media::kPadDown,  media::kPadGuide,
                            media::kPadLeftStick};
constexpr const char* kButtonNames[] = {"a", "b", "x", "y", "start", "back", "leftshoulder", "rightshoulder",
                                        "dpup", "dpdown", "guide", "leftstick"};
// A row with fewer likes than kButtonCount leaves the rest value-initialised to nullopt, so a
// button added here is taken to do nothing on every screen until its column is filled in.
constexpr int kButtonCount = std::size(kButtons);

struct ScreenRow {
  const char* name;
  Setup setup;
  Like likes[kButtonCount];  // a, b, x, y, start, back, LB, RB, up, down, guide, left stick
};

// On most screens Back stands for Esc and the left shoulder for Z; the save question shows where
// the answers move: A is Y, B is C and X is N.
std::vector<ScreenRow> Table() {
  using namespace media;
  const Like esc = K(kKeyEsc), music = K(kKeyZ), yes = K(kKeyY), no = K(kKeyN);
  const Like nextList = K(kKeyL), listDetails = K(kKeyM);
  return {
      {"title, hint question", Title, {yes, no, nextList, listDetails, _, esc, music, _, _, _, _, _}},
      {"title, hints chosen",
       TitleChosen,
       {kDoubleClick, _, nextList, listDetails, kDoubleClick, esc, music, _, _, _, _, _}},
      {"title, saved game", TitleSaved, {yes, no, nextList, listDetails, _, esc, music, _, _, _, _, _}},
      {"title, saved game declined",
       TitleSavedDeclined,
       {yes, no, nextList, listDetails, _, esc, music, _, _, _, _, _}},
      {"title, a word list offered", TitleWithList, {yes, no, nextList, listDetails, _, esc, music, _, _, _, _, _}},
      {"a word list's messages",
       ListMessagesScrolled,
       {_, K(kKeyM), _, K(kKeyM), _, esc, K(kKeyPageUp), K(kKeyPageDown), K(kKeyUp), K(kKeyDown), _, _}},
      {"play, no word yet",
       PlayNoWord,
       {Click(kButtonLeft), Click(kButtonRight), _, _, K(kKeySpace), esc, music, _, _, _, _, _}},
      {"play, words solved",
       PlayWithWords,
       {Click(kButtonLeft), Click(kButtonRight), _, _, K(kKeySpace), esc, music, _, _, _, _, _}},
      {"paused",
       PlayPaused,
       {Click(kButtonLeft), Click(kButtonRight), _, _, K(kKeySpace), esc, music, _, _, _, _, _}},
      {"save question", SaveQuestion, {yes, K(kKeyC), no, _, _, esc, music, _, _, _, _, _}},
      {"dying", Dying, {Click(kButtonLeft), Click(kButtonRight), _, _, K(kKeySpace), esc, music, _, _, _, _, _}},
      {"game over", GameOver, {K(kKeyShift), _, _, K(kKeyR), K(kKeyShift), esc, music, _, _, _, _, _}},
      {"game over, after Shift", GameOverAsked, {yes, no, _, K(kKeyR), _, esc, music, _, _, _, _, _}},
      {"game clear", GameClear, {K(kKeyShift), _, _, K(kKeyR), K(kKeyShift), esc, music, _, _, _, _, _}},
      {"game clear, after Shift", GameClearAsked, {yes, no, _, K(kKeyR), _, esc, music, _, _, _, _, _}},
      {"review",
       ReviewScrolled,
       {_, K(kKeyR), K(kKeyTab), K(kKeyR), _, esc, K(kKeyPageUp), K(kKeyPageDown), K(kKeyUp), K(kKeyDown), _, _}},
  };
}

// Each button gets two fresh games set up alike, one given the pad button and the other the event
// it stands for; both must end in the same state. A fresh pair each time keeps one button's effect
// out of the next.
TEST(PadTable, EachButtonDoesWhatItsKeyOrMouseButtonDoesOnEachScreen) {
  for (const ScreenRow& row : Table()) {
    HeadlessGame start;
    row.setup(start);
    // The setup's own asserts stop only the setup, so a failed screen stops the whole test here.
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << row.name;
    // The untouched screen, used where a button stands for nothing.
    const nlohmann::ordered_json before = Observe(start);
    for (int i = 0; i < kButtonCount; ++i) {
      SCOPED_TRACE(std::string(row.name) + ", " + kButtonNames[i]);
      HeadlessGame pad, other;
      row.setup(pad);
      row.setup(other);
      PadDown(pad, kButtons[i]);
      if (row.likes[i]) Send(other, *row.likes[i]);
      const nlohmann::ordered_json got = Observe(pad);
      // Changes gives "[]" when the two observations agree.
      EXPECT_EQ(Changes(Observe(other), got), "[]");
      // Where the button stands for nothing, nothing changes.
      if (!row.likes[i]) {
        EXPECT_EQ(Changes(before, got), "[]");
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Choices that lose a game

TEST(PadChoices, BackThenBReturnsToTheGameAndBackAgainThenAKeepsIt) {
  HeadlessGame h;
  PlayWithWords(h);
  // Back during play asks whether to save, as Esc does.
  PadPress(h, media::kPadBack);
  ASSERT_EQ(h.g.SavePrompt, kSet);
  // Back, Start and Y are pressed while the question is up and must leave it open.
  for (int button : {media::kPadBack, media::kPadStart, media::kPadY}) PadPress(h, button);
  EXPECT_EQ(h.g.SavePrompt, kSet) << "only A, B and X answer the question";
  // B cancels: play goes on unpaused, nothing is written and the program runs.
  PadPress(h, media::kPadB);
  EXPECT_EQ(h.g.SavePrompt, kClear);
  EXPECT_EQ(h.g.Paused, kClear);
  EXPECT_FALSE(h.p.Ended());
  EXPECT_TRUE(h.p.files.empty());
  PadPress(h, media::kPadBack);
  // A answers yes: the game is saved to both files, in this order, and the program ends.
  PadPress(h, media::kPadA);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.files, (std::vector<std::string>{"data/record2.dat", "data/kiroku.txt"}));
}

TEST(PadChoices, OnlyXQuitsWithoutSaving) {
  HeadlessGame h;
  SaveQuestion(h);
  // X answers no: the program ends with status 0 and writes nothing.
  PadPress(h, media::kPadX);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.ExitStatus(), 0);
  EXPECT_TRUE(h.p.files.empty());
}

TEST(PadChoices, BNeverEndsTheProgramOnAnyScreen) {
  for (const ScreenRow& row : Table()) {
    SCOPED_TRACE(row.name);
    HeadlessGame h;
    row.setup(h);
    // Files written while the screen was set up are cleared, so only writes caused by B would
    // show.
    h.p.files.clear();
    PadPress(h, media::kPadB);
    EXPECT_FALSE(h.p.Ended());
    EXPECT_TRUE(h.p.files.empty());
  }
}

// ---------------------------------------------------------------------------
// Pads plugged in and out

void PadAdded(HeadlessGame& h) { Send(h, {InputKind::PadAdded, 0, 0.0}); }
void PadRemoved(HeadlessGame& h) { Send(h, {InputKind::PadRemoved, 0, 0.0}); }

struct UnplugCase {
  const char* name;
  Setup setup;
  // Whether taking the pad out should pause the game on this screen.
  bool pauses;
};

TEST(PadUnplugged, PausesPlayAsLosingTheFocusDoesAndNothingElse) {
  const UnplugCase cases[] = {{"play", PlayWithWords, true},  {"paused", PlayPaused, false},
                              {"title", Title, false},        {"save question", SaveQuestion, false},
                              {"game over", GameOver, false}, {"dying", Dying, false}};
  for (const UnplugCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame h;
    c.setup(h);
    // A pad is plugged in first, so that the removal takes one away.
    PadAdded(h);
    // The state before the removal, with only the pad count going back to 0 and, during play
    // alone, the game paused.
    nlohmann::ordered_json expected = Observe(h);
    if (c.pauses) expected["Paused"] = kSet;
    expected["PadsConnected"] = 0;
    PadRemoved(h);
    EXPECT_EQ(Changes(expected, Observe(h)), "[]");
  }
}

TEST(PadUnplugged, LetsGoOfItsDirectionButNotOfTheKeys) {
  HeadlessGame h;
  PlayNoWord(h);
  PadAdded(h);
  // Both the d-pad and the stick are held left or right, along with a key.
  PadDown(h, media::kPadLeft);
  Send(h, {InputKind::PadAxis, media::kPadLeftX, 30000.0});
  Send(h, {InputKind::KeyDown, media::kKeyRight, 0.0});
  PadRemoved(h);
  // The pad's direction and stick are let go, or play would keep moving with no pad left; the key
  // is still down, so it stays held.
  EXPECT_FALSE(h.g.Held.padLeft);
  EXPECT_EQ(h.g.Held.stickX, 0);
  EXPECT_TRUE(h.g.Held.keyRight);
}

TEST(PadUnplugged, PadsAreCountedAndNeverFewerThanNone) {
  HeadlessGame h;
  h.Start();
  PadAdded(h);
  PadAdded(h);
  EXPECT_EQ(h.g.PadsConnected, 2);
  // Three removals after two additions: the count stops at 0 rather than going below.
  for (int i = 0; i < 3; ++i) PadRemoved(h);
  EXPECT_EQ(h.g.PadsConnected, 0);
  PadAdded(h);
  EXPECT_EQ(h.g.PadsConnected, 1);
}

// ---------------------------------------------------------------------------
// The texts that name keys, and the pointer

struct NamedText {
  const char* screen;
  Setup setup;
  const char* keys;
  const char* pad;
  // Null means the keyboard's text is the same as keys; on "title, hints chosen" the mouse's text
  // names the double click and the keyboard's names Enter.
  const char* keyboard = nullptr;  // while the keyboard plays, where it differs
};

void Settled(HeadlessGame& h, Setup setup) {
  setup(h);
  // A hundred frames so each screen's pictures have settled before its texts are checked.
  h.Frames(100);  // the title pictures, the game-clear picture settle
}

TEST(PadTexts, WhileThePadPlaysTheTextsNameItsButtonsAndAMoveOrAKeyBringsTheKeysBack) {
  const NamedText cases[] = {
      {"title, hint question", Title, "はい・・Ｙキー,いいえ・・Ｎキー", "はい・Ａボタン,いいえ・Ｂボタン"},
      {"title, saved game", TitleSaved, "はい・・・Ｙキー，いいえ・・・Ｎキー",
       "はい・・Ａボタン，いいえ・・Ｂボタン"},
      {"title, saved game declined", TitleSavedDeclined, "はい・・Ｙキー,いいえ・・Ｎキー",
       "はい・Ａボタン,いいえ・Ｂボタン"},
      {"title, hints chosen", TitleChosen, "ダブルクリックするとゲームを開始します。",
       "Ａボタンを押すとゲームを開始します。", "Enterキーを押すとゲームを開始します。"},
      {"save question", SaveQuestion, "はい・・Ｙキー,いいえ・・Ｎキー,キャンセル・・Ｃキー",
       "はい・Ａボタン,いいえ・Ｘボタン,キャンセル・Ｂボタン"},
      {"game over", GameOver, "Shiftキーを押すとゲームを再開します。", "Ａボタンを押すとゲームを再開します。"},
      {"game over, the review's key", GameOver, "Ｒキー：ふりかえり", "Ｙボタン：ふりかえり"},
      {"game over, after Shift", GameOverAsked, "はい・・Ｙキー,いいえ・・Ｎキー",
       "はい・Ａボタン,いいえ・Ｂボタン"},
      {"game over, after Shift, the review's key", GameOverAsked, "Ｒキー：ふりかえり", "Ｙボタン：ふりかえり"},
      {"game clear", GameClear, "Shiftキーを押すとゲームを再開します。", "Ａボタンを押すとゲームを再開します。"},
      {"game clear, the review's key", GameClear, "Ｒキー：ふりかえり", "Ｙボタン：ふりかえり"},
      {"game clear, after Shift", GameClearAsked, "はい・・Ｙキー,いいえ・・Ｎキー",
       "はい・Ａボタン,いいえ・Ｂボタン"},
      {"game clear, after Shift, the review's key", GameClearAsked, "Ｒキー：ふりかえり", "Ｙボタン：ふりかえり"},
      {"title, a word list offered", TitleWithList, "出題：標準（102語）　Ｌキー：切り替え",
       "出題：標準（102語）　Ｘボタン：切り替え"},
      {"a word list's messages", ListMessagesScrolled, "↑↓・PageUp/Down・ホイール：移動　Ｍ・Esc：戻る",
       "十字キー↑↓・ＬＢ／ＲＢ：移動　Ｂボタン：戻る"},
      {"review", Review, "↑↓・PageUp/Down・ホイール：移動　Tab：ミスだけ／すべて　Ｒ・Esc：戻る",
       "十字キー↑↓・ＬＢ／ＲＢ：移動　Ｘボタン：ミスだけ／すべて　Ｂボタン：戻る"},
  };
  for (const NamedText& c : cases) {
    SCOPED_TRACE(c.screen);
    HeadlessGame h;
    Settled(h, c.setup);
    EXPECT_TRUE(h.DrewText(c.keys));
    // Guide stands for nothing on any screen in the table, so only the change of device shows.
    PadDown(h, media::kPadGuide);  // a button that means nothing
    h.Frames(1);
    EXPECT_TRUE(h.DrewText(c.pad));
    EXPECT_FALSE(h.DrewText(c.keys));
    // Any mouse move brings back the texts for keys and mouse.
    Send(h, {InputKind::MouseMove, 0, 300.0});
    h.Frames(1);
    EXPECT_TRUE(h.DrewText(c.keys)) << "after a mouse move";
    // -20000 on the stick counts as a move; 7000 does not, as the pointer test shows.
    Send(h, {InputKind::PadAxis, media::kPadLeftY, -20000.0});
    h.Frames(1);
    EXPECT_TRUE(h.DrewText(c.pad)) << "after the stick";
    // A key that means nothing switches the texts to the keyboard's.
    Key(h, media::kKeyOther);
    h.Frames(1);
    EXPECT_TRUE(h.DrewText(c.keyboard ? c.keyboard : c.keys)) << "after a key";
  }
}

// Whatever the pad, its buttons act as SDL numbers them (A confirms); the
// texts name them as printed on the pad played with last.
TEST(PadTexts, TheButtonsAreNamedAsPrintedOnThePadInUse) {
  const struct {
    media::PadFaces faces;
    const char* hintAnswers;
    const char* saveAnswers;
    const char* reviewKeys;
    const char* reviewLine;
  } cases[] = {
      {media::PadFaces::Xbox, "はい・Ａボタン,いいえ・Ｂボタン", "はい・Ａボタン,いいえ・Ｘボタン,キャンセル・Ｂボタン",
       "十字キー↑↓・ＬＢ／ＲＢ：移動　Ｘボタン：ミスだけ／すべて　Ｂボタン：戻る", "Ｙボタン：ふりかえり"},
      {media::PadFaces::PlayStation, "はい・×ボタン,いいえ・○ボタン",
       "はい・×ボタン,いいえ・□ボタン,キャンセル・○ボタン",
       "十字キー↑↓・Ｌ１／Ｒ１：移動　□ボタン：ミスだけ／すべて　○ボタン：戻る", "△ボタン：ふりかえり"},
      {media::PadFaces::Nintendo, "はい・Ａボタン,いいえ・Ｂボタン", "はい・Ａボタン,いいえ・Ｘボタン,キャンセル・Ｂボタン",
       "十字キー↑↓・Ｌ／Ｒ：移動　Ｘボタン：ミスだけ／すべて　Ｂボタン：戻る", "Ｙボタン：ふりかえり"},
      {media::PadFaces::NintendoByPosition, "はい・Ｂボタン,いいえ・Ａボタン",
       "はい・Ｂボタン,いいえ・Ｙボタン,キャンセル・Ａボタン",
       "十字キー↑↓・Ｌ／Ｒ：移動　Ｙボタン：ミスだけ／すべて　Ａボタン：戻る", "Ｘボタン：ふりかえり"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.faces));
    // The fourth field of the event says which faces the pad that sent it has printed.
    const auto press = [&](HeadlessGame& h, int button) { Send(h, {InputKind::PadDown, button, 0.0, c.faces}); };
    // The screen once the pad's guide button, which means nothing, is pressed.
    const auto withPad = [&](HeadlessGame& h, void (*setup)(HeadlessGame&)) {
      Settled(h, setup);
      press(h, media::kPadGuide);
      h.Frames(1);
    };
    HeadlessGame title, save, end;
    withPad(title, Title);
    EXPECT_TRUE(title.DrewText(c.hintAnswers));
    // SDL's A answers yes whatever is printed on it: × on a PlayStation pad, B on a Nintendo pad
    // read by position.
    press(title, media::kPadA);
    EXPECT_EQ(title.g.ModeChosen, kSet);
    EXPECT_EQ(title.g.HintMode, 1) << "SDL's A answers yes on every pad";
    withPad(save, SaveQuestion);
    EXPECT_TRUE(save.DrewText(c.saveAnswers));
    withPad(end, GameOver);
    EXPECT_TRUE(end.DrewText(c.reviewLine));
    // SDL's Y opens the review from game over, and the review's line then names the buttons as
    // that pad prints them.
    press(end, media::kPadY);
    end.Frames(1);
    EXPECT_EQ(end.g.ReviewShown, kSet);
    EXPECT_TRUE(end.DrewText(c.reviewKeys));
  }
  // Two pads: the one played with last names the buttons.
  HeadlessGame h;
  Settled(h, Title);
  // A PlayStation pad's guide, then a Nintendo pad's stick past its dead zone: the stick is the
  // newer input.
  Send(h, {InputKind::PadDown, media::kPadGuide, 0.0, media::PadFaces::PlayStation});
  Send(h, {InputKind::PadAxis, media::kPadLeftX, 30000.0, media::PadFaces::Nintendo});
  h.Frames(1);
  EXPECT_EQ(h.g.PadFaces, media::PadFaces::Nintendo);
  EXPECT_TRUE(h.DrewText("はい・Ａボタン,いいえ・Ｂボタン"));
  // The PlayStation pad's stick back to rest and its guide released are no new input, so the faces
  // stay Nintendo.
  Send(h, {InputKind::PadAxis, media::kPadLeftX, 0.0, media::PadFaces::PlayStation});
  Send(h, {InputKind::PadUp, media::kPadGuide, 0.0, media::PadFaces::PlayStation});
  h.Frames(1);
  EXPECT_EQ(h.g.PadFaces, media::PadFaces::Nintendo) << "letting go is no new input";
}

TEST(PadTexts, ThePointerHidesWhileThePadPlays) {
  HeadlessGame h;
  PlayNoWord(h);
  PadAdded(h);
  // Plugging a pad in hides nothing; only playing with it does.
  EXPECT_FALSE(h.p.pointerHiddenForPad) << "a pad plugged in is not yet played with";
  Send(h, {InputKind::PadAxis, media::kPadLeftX, 7000.0});
  EXPECT_FALSE(h.p.pointerHiddenForPad) << "a stick resting in its dead zone";
  PadDown(h, media::kPadA);
  EXPECT_TRUE(h.p.pointerHiddenForPad);
  Send(h, {InputKind::PadUp, media::kPadA, 0.0});
  // Releasing a pad button or a key is no new input, so the pointer stays hidden.
  Send(h, {InputKind::KeyUp, media::kKeyLeft, 0.0});
  EXPECT_TRUE(h.p.pointerHiddenForPad) << "letting go is no new input";
  // Moving the mouse shows the pointer; -9000 on the stick, past its dead zone, hides it again.
  Send(h, {InputKind::MouseMove, 0, 200.0});
  EXPECT_FALSE(h.p.pointerHiddenForPad);
  Send(h, {InputKind::PadAxis, media::kPadLeftX, -9000.0});
  EXPECT_TRUE(h.p.pointerHiddenForPad);
  EXPECT_EQ(h.g.LastDevice, game::Device::Pad);
  // With the last pad gone the pointer shows and the mouse counts as the device last used.
  PadRemoved(h);
  EXPECT_FALSE(h.p.pointerHiddenForPad) << "the last pad is gone";
  EXPECT_EQ(h.g.LastDevice, game::Device::Mouse);
}

}  // namespace

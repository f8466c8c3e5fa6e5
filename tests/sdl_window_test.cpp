// The real back end's window on SDL's offscreen video driver: its size, the
// switch between window and full screen, the window's events as the game
// sees them, the pointer in game pixels and the cursor beside the picture.
// Each case runs with both ways of showing a frame: scaled by a renderer, and
// scaled straight into the window's pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "media/sdl_platform.h"
#include "media/virtual_pad.h"
#include "test_support.h"

namespace {

using media::InputEvent;
using media::InputKind;
using testing_support::ScopedEnv;
using testing_support::TempDir;

class SdlWindow : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (*GetParam()) renderDriver_.emplace("SDL_RENDER_DRIVER", GetParam());
  }

  void Open(media::DisplayOptions display) {
    platform_ = std::make_unique<media::SdlPlatform>(
        media::GameFolders{testing_support::BuildDir() + "/", saves_.path}, display);
    platform_->SetWindowClock([this] { return now_; });
    platform_->OpenDisplay();
    Drain();
  }

  media::SdlPlatform& P() { return *platform_; }

  // The game events that one SDL event turns into.
  std::vector<InputEvent> Deliver(SDL_Event e) {
    SDL_PushEvent(&e);
    std::vector<InputEvent> out;
    for (InputEvent event; P().PollEvent(event);) out.push_back(event);
    return out;
  }

  // What the window itself has to say after a change.
  void Drain() {
    SDL_PumpEvents();
    for (InputEvent event; P().PollEvent(event);) {
    }
  }

  SDL_Event Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(P().Window());
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  }

  SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(P().Window());
    e.window.event = id;
    return e;
  }

  SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(P().Window());
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }

  void Resize(int w, int h) {
    SDL_SetWindowSize(P().Window(), w, h);
    Drain();
  }

  // The time after a switch in which pointer reports measured from the
  // window's old place are dropped, passed on the window's clock.
  void SettleAfterSwitch() { Pass(media::SdlPlatform::kSettleTime + 1); }
  void Pass(uint32_t ms) { now_ += ms; }

  void TearDown() override { platform_.reset(); }

 private:
  ScopedEnv videoDriver_{"SDL_VIDEODRIVER", "offscreen"};
  std::optional<ScopedEnv> renderDriver_;
  TempDir saves_;
  uint32_t now_ = 1000;
  std::unique_ptr<media::SdlPlatform> platform_;
};

// The offscreen driver's desktop is 1024x768: one whole 640x480 fits.
TEST_P(SdlWindow, WindowOptionGivesTheLargestWholeMultipleThatFits) {
  Open({true, 0});
  const auto facts = P().Facts();
  EXPECT_FALSE(facts.fullscreen);
  EXPECT_EQ(facts.width, 640);
  EXPECT_EQ(facts.height, 480);
  EXPECT_TRUE(SDL_GetWindowFlags(P().Window()) & SDL_WINDOW_RESIZABLE);
}

TEST_P(SdlWindow, FullScreenIsTheDefaultWithTheCursorHidden) {
  Open({});
  const auto facts = P().Facts();
  EXPECT_TRUE(facts.fullscreen);
  EXPECT_EQ(facts.width, 1024);
  EXPECT_EQ(facts.height, 768);
  EXPECT_FALSE(facts.cursorShown);
}

// Linux only, here and in RightAfterASwitch...: the offscreen driver of
// SDL's Windows build gives a window switched to full screen no size of the
// desktop's. Under Wine, tests/windows/zip.sh switches the real window.
#ifndef _WIN32
TEST_P(SdlWindow, F11AndAltEnterSwitchBothWaysAndNeverReachTheGame) {
  Open({true, 0});
  for (const SDL_Event& key : {Key(SDLK_F11), Key(SDLK_RETURN, KMOD_LALT), Key(SDLK_KP_ENTER, KMOD_RALT)}) {
    EXPECT_TRUE(Deliver(key).empty());
    Drain();
    EXPECT_TRUE(P().Facts().fullscreen);
    EXPECT_EQ(P().Facts().width, 1024);
    EXPECT_TRUE(Deliver(key).empty());
    Drain();
    // (The window's own size comes back from the window manager, which this
    // driver has not: tests/e2e/window.sh checks it.)
    EXPECT_FALSE(P().Facts().fullscreen);
  }
}
#endif

TEST_P(SdlWindow, AHeldF11AndEnterWithoutAltSwitchNothing) {
  Open({true, 0});
  EXPECT_TRUE(Deliver(Key(SDLK_F11, KMOD_NONE, 1)).empty());
  const std::vector<InputEvent> enter = Deliver(Key(SDLK_RETURN));
  ASSERT_EQ(enter.size(), 1u) << "Enter alone is the game's";
  EXPECT_EQ(enter[0].kind, InputKind::KeyDown);
  EXPECT_EQ(enter[0].code, media::kKeyEnter);
  Drain();
  EXPECT_FALSE(P().Facts().fullscreen);
}

TEST_P(SdlWindow, TheGameKeysStillArriveWithAltHeld) {
  Open({true, 0});
  const std::vector<InputEvent> events = Deliver(Key(SDLK_ESCAPE, KMOD_LALT));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputKind::KeyDown);
  EXPECT_EQ(events[0].code, media::kKeyEsc);
}

struct WindowEventCase {
  SDL_WindowEventID id;
  std::optional<InputKind> kind;
};

TEST_P(SdlWindow, CloseAndFocusLossReachTheGameOtherWindowEventsDoNot) {
  Open({true, 0});
  const WindowEventCase cases[] = {{SDL_WINDOWEVENT_CLOSE, InputKind::Close},
                                   {SDL_WINDOWEVENT_FOCUS_LOST, InputKind::FocusLost},
                                   {SDL_WINDOWEVENT_FOCUS_GAINED, std::nullopt},
                                   {SDL_WINDOWEVENT_MINIMIZED, std::nullopt},
                                   {SDL_WINDOWEVENT_EXPOSED, std::nullopt}};
  for (const WindowEventCase& c : cases) {
    SCOPED_TRACE(int(c.id));
    const std::vector<InputEvent> events = Deliver(WindowEvent(c.id));
    ASSERT_EQ(events.size(), c.kind ? 1u : 0u);
    if (c.kind) {
      EXPECT_EQ(events[0].kind, *c.kind);
    }
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;  // a signal, as Ctrl+C in a terminal
  const std::vector<InputEvent> events = Deliver(quit);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputKind::Quit);
}

TEST_P(SdlWindow, InAWindowThePointerMapsToGamePixelsAndShowsOnlyBesideThePicture) {
  Open({true, 0});
  Resize(960, 480);  // the picture stands from x 160 to 800
  std::vector<InputEvent> events = Deliver(Motion(480, 200));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputKind::MouseMove);
  EXPECT_DOUBLE_EQ(events[0].x, 320.0);
  EXPECT_FALSE(P().Facts().cursorShown);
  events = Deliver(Motion(100, 200));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_LT(events[0].x, 0.0);
  EXPECT_TRUE(P().Facts().cursorShown);
  events = Deliver(Motion(799, 479));
  EXPECT_DOUBLE_EQ(events.at(0).x, 639.0);
  EXPECT_FALSE(P().Facts().cursorShown);
}

TEST_P(SdlWindow, InFullScreenTheCursorStaysHidden) {
  Open({});
  for (const SDL_Event& motion : {Motion(0, 0), Motion(1023, 767), Motion(512, 384)}) {
    Deliver(motion);
    EXPECT_FALSE(P().Facts().cursorShown);
  }
  Deliver(Key(SDLK_F11));
  Drain();
  Resize(960, 480);
  SettleAfterSwitch();
  Deliver(Motion(100, 200));
  EXPECT_TRUE(P().Facts().cursorShown) << "in a window again, beside the picture";
  Deliver(Key(SDLK_F11));
  Drain();
  EXPECT_FALSE(P().Facts().cursorShown) << "full screen hides it at once";
}

#ifndef _WIN32
TEST_P(SdlWindow, RightAfterASwitchThePointerCountsOnlyOnceSettled) {
  Open({true, 0});
  ASSERT_EQ(Deliver(Motion(300, 200)).size(), 1u);
  Deliver(Key(SDLK_F11));
  Drain();
  EXPECT_TRUE(Deliver(Motion(100, 100)).empty()) << "a stale report moves nothing";
  Pass(media::SdlPlatform::kSettleTime - 1);
  EXPECT_TRUE(Deliver(Motion(100, 100)).empty()) << "nor one until the settling time is over";
  Pass(2);
  const std::vector<InputEvent> events = Deliver(Motion(512, 100));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_DOUBLE_EQ(events[0].x, 320.0) << "in full screen, 1024 pixels wide";
}
#endif

TEST_P(SdlWindow, TheKeysOfPlayWithoutAMouseGoDownRepeatAndComeUp) {
  Open({true, 0});
  struct Case {
    SDL_Event e;
    InputKind kind;
    int code;
  };
  SDL_Event up = Key(SDLK_RIGHT);
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  const Case cases[] = {{Key(SDLK_LEFT), InputKind::KeyDown, media::kKeyLeft},
                        {Key(SDLK_UP, KMOD_NONE, 1), InputKind::KeyRepeat, media::kKeyUp},
                        {Key(SDLK_DOWN), InputKind::KeyDown, media::kKeyDown},
                        {Key(SDLK_KP_ENTER), InputKind::KeyDown, media::kKeyEnter},
                        {Key(SDLK_z, KMOD_NONE, 1), InputKind::KeyRepeat, media::kKeyZ},
                        {up, InputKind::KeyUp, media::kKeyRight}};
  for (const Case& c : cases) {
    const std::vector<InputEvent> events = Deliver(c.e);
    ASSERT_EQ(events.size(), 1u) << c.e.key.keysym.sym;
    EXPECT_EQ(events[0].kind, c.kind) << c.e.key.keysym.sym;
    EXPECT_EQ(events[0].code, c.code);
  }
  // A key the game has no use for tells only that the keyboard is in use.
  SDL_Event other = Key(SDLK_a);
  std::vector<InputEvent> events = Deliver(other);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputKind::KeyDown);
  EXPECT_EQ(events[0].code, media::kKeyOther);
  other.type = SDL_KEYUP;
  events = Deliver(other);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputKind::KeyUp);
  EXPECT_EQ(events[0].code, media::kKeyOther);
  for (SDL_Keycode modifier : {SDLK_LALT, SDLK_RCTRL, SDLK_LGUI})
    EXPECT_TRUE(Deliver(Key(modifier)).empty()) << "alone, the key of a shortcut is none of the game's";
}

// The game's events, as they stand after the virtual pad's last change.
std::vector<InputEvent> AfterPad(media::SdlPlatform& p, media::VirtualPad& pad, const char* command) {
  std::string error;
  EXPECT_TRUE(pad.Apply(command, error)) << error;
  std::vector<InputEvent> out;
  for (InputEvent event; p.PollEvent(event);) out.push_back(event);
  return out;
}

// This driver's window never has the keyboard, without which SDL holds
// back the pad's buttons and sticks.
constexpr const char* kPadsWithoutFocus = "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS";

TEST_P(SdlWindow, APadIsPluggedInPlayedAndPulledOut) {
  ScopedEnv background(kPadsWithoutFocus, "1");
  Open({true, 0});
  media::VirtualPad pad;
  std::vector<InputEvent> events = AfterPad(P(), pad, "attach");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputKind::PadAdded);
  struct Case {
    const char* command;
    InputKind kind;
    int code;
    double x;
  };
  const Case cases[] = {{"down a", InputKind::PadDown, media::kPadA, 0.0},
                        {"up a", InputKind::PadUp, media::kPadA, 0.0},
                        {"down dpright", InputKind::PadDown, media::kPadRight, 0.0},
                        {"down back", InputKind::PadDown, media::kPadBack, 0.0},
                        {"axis leftx -20000", InputKind::PadAxis, media::kPadLeftX, -20000.0},
                        {"axis lefty 32767", InputKind::PadAxis, media::kPadLeftY, 32767.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    events = AfterPad(P(), pad, c.command);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, c.kind);
    EXPECT_EQ(events[0].code, c.code);
    EXPECT_EQ(events[0].x, c.x);
  }
  for (const char* unknown : {"axis rightx 20000", "axis righttrigger 30000", "down misc1", "down paddle1"})
    EXPECT_TRUE(AfterPad(P(), pad, unknown).empty()) << unknown;
  events = AfterPad(P(), pad, "detach");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, InputKind::PadRemoved);
}

// SDL tells a pad's make by its USB ids, as a virtual pad fakes them; every
// event of the pad names its buttons as printed on it, while SDL's button
// numbers stay what the game acts on.
TEST_P(SdlWindow, APadsEventsNameItsButtonsAsPrintedOnIt) {
  ScopedEnv background(kPadsWithoutFocus, "1");
  Open({true, 0});
  const struct {
    const char* make;
    const char* labels;  // SDL_GAMECONTROLLER_USE_BUTTON_LABELS
    media::PadFaces faces;
  } cases[] = {{"", "1", media::PadFaces::Xbox},
               {"xbox", "1", media::PadFaces::Xbox},
               {"playstation", "1", media::PadFaces::PlayStation},
               {"nintendo", "1", media::PadFaces::Nintendo},
               {"nintendo", "0", media::PadFaces::NintendoByPosition},
               {"playstation", "0", media::PadFaces::PlayStation}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.make) + ", labels " + c.labels);
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, c.labels);
    media::VirtualPad pad;
    std::vector<InputEvent> events = AfterPad(P(), pad, (std::string("attach ") + c.make).c_str());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputKind::PadAdded);
    EXPECT_EQ(events[0].faces, c.faces);
    for (const char* command : {"down a", "axis leftx 20000"}) {
      events = AfterPad(P(), pad, command);
      ASSERT_EQ(events.size(), 1u) << command;
      EXPECT_EQ(events[0].code, command[0] == 'd' ? media::kPadA : media::kPadLeftX) << command;
      EXPECT_EQ(events[0].faces, c.faces) << command;
    }
    AfterPad(P(), pad, "detach");
  }
  SDL_ResetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS);
  std::string error;
  media::VirtualPad pad;
  EXPECT_FALSE(pad.Apply("attach sega", error));
  EXPECT_NE(error.find("sega"), std::string::npos) << error;
}

TEST_P(SdlWindow, ThePadsMappingsOfTheEnvironmentCount) {
  // A pad SDL has no mapping for; its GUID comes from its name.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 2;
  desc.nbuttons = 4;
  desc.name = "Unmapped test pad";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(SDL_JoystickAttachVirtualEx(&desc));
  SDL_JoystickDetachVirtual(0);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  guid.data[2] = guid.data[3] = 0;  // mappings name the GUID without its name's checksum
  char text[33];
  SDL_JoystickGetGUIDString(guid, text, sizeof text);
  // Its first two buttons swapped.
  ScopedEnv mapping("SDL_GAMECONTROLLERCONFIG", std::string(text) + ",Unmapped test pad,a:b1,b:b0,leftx:a0,");
  ScopedEnv background(kPadsWithoutFocus, "1");
  Open({true, 0});
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr);
  std::vector<InputEvent> events;
  const auto poll = [&] {
    events.clear();
    for (InputEvent event; P().PollEvent(event);) events.push_back(event);
  };
  poll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputKind::PadAdded);
  SDL_JoystickSetVirtualButton(joystick, 1, 1);
  poll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputKind::PadDown);
  EXPECT_EQ(events[0].code, media::kPadA);
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
}

TEST_P(SdlWindow, ThePointerHidesWhileThePadPlaysAndComesBackBesideThePicture) {
  Open({true, 0});
  Resize(960, 480);
  Deliver(Motion(100, 200));
  ASSERT_TRUE(P().Facts().cursorShown);
  P().PadInUse(true);
  EXPECT_FALSE(P().Facts().cursorShown);
  P().PadInUse(false);
  EXPECT_TRUE(P().Facts().cursorShown) << "beside the picture";
  P().PadInUse(true);
  Deliver(Motion(480, 200));
  P().PadInUse(false);
  EXPECT_FALSE(P().Facts().cursorShown) << "over the picture";
}

// Holds back the window's news of its new size, as a busy machine delays it.
int HoldBackNewSizes(void*, SDL_Event* e) {
  return e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ? 0 : 1;
}

// On a busy machine the window's new size can come after the settling time:
// the settling waits for it (a while at the most), then lasts its time.
TEST_P(SdlWindow, TheSettlingWaitsForTheWindowsNewSize) {
  Open({true, 0});
  ASSERT_EQ(Deliver(Motion(300, 200)).size(), 1u);
  SDL_SetEventFilter(HoldBackNewSizes, nullptr);
  Deliver(Key(SDLK_F11));
  Drain();
  SDL_SetEventFilter(nullptr, nullptr);
  Pass(media::SdlPlatform::kSettleTime + 1);
  EXPECT_TRUE(Deliver(Motion(100, 100)).empty()) << "still waiting for the window's new size";
  Deliver(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
  Pass(media::SdlPlatform::kSettleTime - 1);
  EXPECT_TRUE(Deliver(Motion(100, 100)).empty()) << "settling from the new size on";
  Pass(2);
  EXPECT_EQ(Deliver(Motion(512, 100)).size(), 1u);

  // A size that never comes is waited for a while only.
  SDL_SetEventFilter(HoldBackNewSizes, nullptr);
  Deliver(Key(SDLK_F11));
  Drain();
  SDL_SetEventFilter(nullptr, nullptr);
  Pass(media::SdlPlatform::kSettleTime + media::SdlPlatform::kSizeWait - 1);
  EXPECT_TRUE(Deliver(Motion(100, 100)).empty());
  Pass(2);
  EXPECT_EQ(Deliver(Motion(512, 100)).size(), 1u) << "not for ever";
}

INSTANTIATE_TEST_SUITE_P(Frames, SdlWindow, testing::Values("", "software"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return *info.param ? std::string("Renderer") : std::string("WindowPixels");
                         });

TEST(SdlSaveFolder, TheFirstSaveMakesTheUsersFolderPrivately) {
  TempDir home;
  const std::string folder = home.path + ".local/share/yojishot/";
  media::SdlPlatform p({testing_support::BuildDir() + "/", folder}, {});
  std::string error;
  ASSERT_TRUE(p.WriteFile(folder + "record2.dat", "bytes", error)) << error;
  EXPECT_EQ(testing_support::ReadBytes(folder + "record2.dat"), "bytes");
#ifndef _WIN32
  EXPECT_EQ(testing_support::FileMode(home.path + ".local"), 0700u);
  EXPECT_EQ(testing_support::FileMode(folder), 0700u);
#endif
}

TEST(SdlSaveFolder, AFolderThatCannotBeMadeFailsTheWriteWithItsReason) {
  TempDir home;
  std::ofstream(home.path + ".local") << "a file where a folder should be";
  std::string error;
  media::SdlPlatform p({testing_support::BuildDir() + "/", home.path + ".local/share/yojishot/"}, {});
  EXPECT_FALSE(p.WriteFile(home.path + ".local/share/yojishot/record2.dat", "bytes", error));
  EXPECT_NE(error.find(home.path + ".local"), std::string::npos) << error;
}

}  // namespace

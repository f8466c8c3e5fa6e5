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

TEST_P(SdlWindow, AHeldF11AndEnterWithoutAltSwitchNothing) {
  Open({true, 0});
  EXPECT_TRUE(Deliver(Key(SDLK_F11, KMOD_NONE, 1)).empty());
  EXPECT_TRUE(Deliver(Key(SDLK_RETURN)).empty());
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
  EXPECT_EQ(testing_support::FileMode(home.path + ".local"), 0700u);
  EXPECT_EQ(testing_support::FileMode(folder), 0700u);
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

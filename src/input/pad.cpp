#include "input/pad.h"

#include <algorithm>
#include <cstdint>

#include "input/held.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/screens.h"
#include "lists/choices.h"
#include "page/page.h"

namespace input {

namespace {

using game::kSet;

// A button does what a key, a mouse button or the double click does there.
enum class Does : uint8_t { Key, Click, DoubleClick };

struct Meaning {
  Screen screen;
  int button;
  Does does;
  int code = 0;
};

using media::kPadA, media::kPadB, media::kPadX, media::kPadY, media::kPadStart, media::kPadBack;
using media::kPadLeftShoulder, media::kPadRightShoulder, media::kPadUp, media::kPadDown;

// The first row for the screen, or for any screen, holds. B never loses a
// game: on the save question it goes back to play, and only X quits there
// without saving.
constexpr Meaning kMeanings[] = {
    {Screen::TitleQuestion, kPadA, Does::Key, media::kKeyY},
    {Screen::TitleQuestion, kPadB, Does::Key, media::kKeyN},
    {Screen::TitleReady, kPadA, Does::DoubleClick},
    {Screen::TitleReady, kPadStart, Does::DoubleClick},
    {Screen::TitleQuestion, kPadX, Does::Key, media::kKeyL},
    {Screen::TitleReady, kPadX, Does::Key, media::kKeyL},
    {Screen::TitleQuestion, kPadY, Does::Key, media::kKeyM},
    {Screen::TitleReady, kPadY, Does::Key, media::kKeyM},
    {Screen::Play, kPadA, Does::Click, media::kButtonLeft},
    {Screen::Play, kPadB, Does::Click, media::kButtonRight},
    {Screen::Play, kPadStart, Does::Key, media::kKeySpace},
    {Screen::SaveQuestion, kPadA, Does::Key, media::kKeyY},
    {Screen::SaveQuestion, kPadB, Does::Key, media::kKeyC},
    {Screen::SaveQuestion, kPadX, Does::Key, media::kKeyN},
    {Screen::EndScreen, kPadA, Does::Key, media::kKeyShift},
    {Screen::EndScreen, kPadStart, Does::Key, media::kKeyShift},
    {Screen::EndScreen, kPadY, Does::Key, media::kKeyR},
    {Screen::EndQuestion, kPadA, Does::Key, media::kKeyY},
    {Screen::EndQuestion, kPadB, Does::Key, media::kKeyN},
    {Screen::EndQuestion, kPadY, Does::Key, media::kKeyR},
    {Screen::Any, kPadBack, Does::Key, media::kKeyEsc},
    {Screen::Any, kPadLeftShoulder, Does::Key, media::kKeyZ},
};

void Act(lists::Play& play, media::Platform& p, const Meaning& meaning) {
  switch (meaning.does) {
    case Does::Key: return KeyDown(play, p, meaning.code);
    case Does::Click: return MouseDown(play.game, p, meaning.code);
    case Does::DoubleClick: return DblClick(play, p);
  }
}

}  // namespace

void PadButtonDown(lists::Play& play, media::Platform& p, int button) {
  HoldPadButton(play.game.Held, button, true);
  // A page over the screen has its own buttons.
  if (page::Shown(play)) return page::PadButton(play, button);
  const Screen screen = ScreenOf(play);
  for (const Meaning& meaning : kMeanings) {
    if (meaning.button != button || (meaning.screen != screen && meaning.screen != Screen::Any)) continue;
    return Act(play, p, meaning);
  }
}

void PadButtonUp(game::Game& g, int button) { HoldPadButton(g.Held, button, false); }

void PadAxis(game::Game& g, int axis, double value) { HoldPadAxis(g.Held, axis, value); }

void PadAdded(game::Game& g) {
  if (g.PadsConnected < INT16_MAX) ++g.PadsConnected;
}

void PadRemoved(game::Game& g, media::Platform& p) {
  g.PadsConnected = static_cast<int16_t>(std::max(0, g.PadsConnected - 1));
  // What that pad held is let go; another pad holding the same is pressed again.
  ReleasePad(g.Held);
  PauseWhileAway(g);
  // Texts cannot name the buttons of a pad that is gone.
  if (g.PadsConnected == 0 && g.LastDevice == game::Device::Pad) UseDevice(g, p, game::Device::Mouse);
}

void UseDevice(game::Game& g, media::Platform& p, game::Device device) {
  const bool wasPad = g.LastDevice == game::Device::Pad, isPad = device == game::Device::Pad;
  g.LastDevice = device;
  if (wasPad != isPad) p.PadInUse(isPad);
}

}  // namespace input

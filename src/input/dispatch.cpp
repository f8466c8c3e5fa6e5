#include "input/dispatch.h"

#include <optional>

#include "input/held.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/pad.h"
#include "page/page.h"

namespace input {

namespace {

using media::InputKind;

// The device an event shows the player using; none for the events that
// come without the player's doing (a key let go, a stick at rest, ...).
std::optional<game::Device> DeviceOf(const media::InputEvent& event) {
  switch (event.kind) {
    case InputKind::KeyDown:
    case InputKind::KeyRepeat: return game::Device::Keyboard;
    case InputKind::MouseDown:
    case InputKind::MouseMove:
    case InputKind::DblClick:
    case InputKind::Wheel: return game::Device::Mouse;
    case InputKind::PadDown: return game::Device::Pad;
    case InputKind::PadAxis:
      if (StickDeflected(event.x)) return game::Device::Pad;
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace

void DispatchEvent(lists::Play& play, media::Platform& p, const media::InputEvent& event) {
  game::Game& g = play.game;
  const std::optional<game::Device> device = DeviceOf(event);
  if (device) UseDevice(g, p, *device);
  // The texts name the buttons as printed on the pad played with last.
  if (device == game::Device::Pad) g.PadFaces = event.faces;
  switch (event.kind) {
    case InputKind::KeyDown:
      HoldKey(g.Held, event.code, true);
      KeyDown(play, p, event.code);
      break;
    case InputKind::KeyRepeat: KeyRepeat(play, p, event.code); break;
    case InputKind::KeyUp: HoldKey(g.Held, event.code, false); break;
    case InputKind::MouseDown: MouseDown(g, p, event.code); break;
    case InputKind::MouseMove: MouseMove(g, event.x); break;
    case InputKind::DblClick: DblClick(play, p); break;
    case InputKind::Quit: QuitWithoutSaving(p); break;
    case InputKind::Wheel: page::Wheel(play, event.code); break;
    case InputKind::Close: CloseWindow(play, p); break;
    case InputKind::FocusLost:
      // Keys and buttons let go meanwhile would never be heard of.
      ReleaseAll(g.Held);
      PauseWhileAway(g);
      break;
    case InputKind::PadAdded: PadAdded(g); break;
    case InputKind::PadRemoved: PadRemoved(g, p); break;
    case InputKind::PadDown: PadButtonDown(play, p, event.code); break;
    case InputKind::PadUp: PadButtonUp(g, event.code); break;
    case InputKind::PadAxis: PadAxis(g, event.code, event.x); break;
  }
}

void DispatchPending(lists::Play& play, media::Platform& p) {
  media::InputEvent event;
  while (!p.Ended() && p.PollEvent(event)) DispatchEvent(play, p, event);
}

void DispatchAll(lists::Play& play, media::Platform& p, const std::vector<media::InputEvent>& events) {
  for (const media::InputEvent& event : events) {
    if (p.Ended()) return;
    DispatchEvent(play, p, event);
  }
}

}  // namespace input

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

void DispatchEvent(game::Game& g, media::Platform& p, const media::InputEvent& event) {
  if (const std::optional<game::Device> device = DeviceOf(event)) UseDevice(g, p, *device);
  switch (event.kind) {
    case InputKind::KeyDown:
      HoldKey(g.Held, event.code, true);
      KeyDown(g, p, event.code);
      break;
    case InputKind::KeyRepeat: KeyRepeat(g, p, event.code); break;
    case InputKind::KeyUp: HoldKey(g.Held, event.code, false); break;
    case InputKind::MouseDown: MouseDown(g, p, event.code); break;
    case InputKind::MouseMove: MouseMove(g, event.x); break;
    case InputKind::DblClick: DblClick(g, p); break;
    case InputKind::Quit: QuitWithoutSaving(p); break;
    case InputKind::Wheel: page::Wheel(g, event.code); break;
    case InputKind::Close: CloseWindow(g, p); break;
    case InputKind::FocusLost:
      // Keys and buttons let go meanwhile would never be heard of.
      ReleaseAll(g.Held);
      PauseWhileAway(g);
      break;
    case InputKind::PadAdded: PadAdded(g); break;
    case InputKind::PadRemoved: PadRemoved(g, p); break;
    case InputKind::PadDown: PadButtonDown(g, p, event.code); break;
    case InputKind::PadUp: PadButtonUp(g, event.code); break;
    case InputKind::PadAxis: PadAxis(g, event.code, event.x); break;
  }
}

void DispatchPending(game::Game& g, media::Platform& p) {
  media::InputEvent event;
  while (!p.Ended() && p.PollEvent(event)) DispatchEvent(g, p, event);
}

void DispatchAll(game::Game& g, media::Platform& p, const std::vector<media::InputEvent>& events) {
  for (const media::InputEvent& event : events) {
    if (p.Ended()) return;
    DispatchEvent(g, p, event);
  }
}

}  // namespace input

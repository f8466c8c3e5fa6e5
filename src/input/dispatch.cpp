#include "input/dispatch.h"

#include "input/keyboard.h"
#include "input/mouse.h"

namespace input {

void DispatchEvent(game::Game& g, media::Platform& p, const media::InputEvent& event) {
  switch (event.kind) {
    case media::InputKind::KeyDown: KeyDown(g, p, event.code); break;
    case media::InputKind::MouseDown: MouseDown(g, p, event.code); break;
    case media::InputKind::MouseMove: MouseMove(g, event.x); break;
    case media::InputKind::DblClick: DblClick(g, p); break;
    case media::InputKind::Quit: QuitWithoutSaving(p); break;
    case media::InputKind::Wheel: MouseWheel(g, event.code); break;
    case media::InputKind::Close: CloseWindow(g, p); break;
    case media::InputKind::FocusLost: PauseWhileAway(g); break;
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

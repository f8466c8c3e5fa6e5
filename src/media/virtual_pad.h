// A game pad that exists only inside the program, for the tests of the real
// game where no pad is plugged in: SDL's virtual joystick, announced as a
// game controller, driven by one command at a time.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace media {

class VirtualPad {
 public:
  VirtualPad() = default;
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  ~VirtualPad();

  // "attach" (plug it in), "attach MAKE" (a pad SDL takes for one of that
  // make: xbox, playstation or nintendo), "detach" (out), "down BUTTON",
  // "up BUTTON", "axis AXIS VALUE", with SDL's game-controller names (a,
  // start, dpleft, leftx, ...). False with `error` set for a command it
  // cannot follow.
  bool Apply(std::string_view command, std::string& error);

 private:
  bool Attach(std::string_view make, std::string& error);
  bool Detach(std::string& error);

  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace media

/*
 * Drives one SDL virtual joystick through text commands. Apply splits a command into at most four
 * words and hands it to Attach, Detach, or a button or axis setting on the open joystick.
 * joystick_ is the only state, and it is null while nothing is attached. Until attach succeeds,
 * Apply refuses down, up and axis commands. The destructor detaches and discards any error.
 */
#include "media/virtual_pad.h"

#include <charconv>
#include <sstream>

namespace media {

namespace {

// SDL's setters return 0 on success; any other value becomes false, with SDL's message in `error`.
bool Done(int sdlResult, std::string& error) {
  if (sdlResult == 0) return true;
  error = std::string("the virtual pad: ") + SDL_GetError();
  return false;
}

// A make of pad by the USB ids SDL knows it by: an Xbox 360 pad, a
// DualShock 4, a Switch Pro pad.
struct Make {
  std::string_view name;
  Uint16 vendor, product;
};
constexpr Make kMakes[] = {{"xbox", 0x045e, 0x028e}, {"playstation", 0x054c, 0x09cc}, {"nintendo", 0x057e, 0x2009}};

}  // namespace

VirtualPad::~VirtualPad() {
  std::string ignored;
  Detach(ignored);
}

bool VirtualPad::Attach(std::string_view make, std::string& error) {
  // A second attach succeeds without doing anything, and the make it names is ignored.
  if (joystick_) return true;
  // Zero-initialised, so a vendor_id still at 0 after the loop means no make matched. An empty
  // make keeps the zero ids and is accepted.
  SDL_VirtualJoystickDesc desc{};
  for (const Make& known : kMakes) {
    if (make != known.name) continue;
    desc.vendor_id = known.vendor;
    desc.product_id = known.product;
  }
  if (!make.empty() && desc.vendor_id == 0) {
    error = "the virtual pad knows no pads of the make \"" + std::string(make) + "\"";
    return false;
  }
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Yojishot test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0 || !(joystick_ = SDL_JoystickOpen(index))) {
    error = std::string("the virtual pad cannot be attached: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool VirtualPad::Detach(std::string& error) {
  if (!joystick_) return true;
  // The instance id is read before closing because device indices can shift; the loop below finds
  // the device by that id among the current indices.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  // Cleared before the detach search, so even a failed detach leaves the object unattached, and a
  // later attach opens a new device.
  joystick_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id && SDL_JoystickDetachVirtual(i) == 0) return true;
  error = std::string("the virtual pad cannot be detached: ") + SDL_GetError();
  return false;
}

bool VirtualPad::Apply(std::string_view command, std::string& error) {
  std::istringstream words{std::string(command)};
  std::string verb, name, value, extra;
  // Missing words stay empty, and `extra` catches a fourth word: "attach xbox" leaves value and
  // extra empty.
  words >> verb >> name >> value >> extra;
  // "attach" alone passes an empty make. "detach x" fails both tests and ends in the not-attached
  // or does-not-know error.
  if (verb == "attach" && value.empty()) return Attach(name, error);
  if (verb == "detach" && name.empty()) return Detach(error);
  if (!joystick_) {
    error = "the virtual pad is not attached: \"" + std::string(command) + "\"";
    return false;
  }
  // A button name SDL does not recognise falls through to the axis test and then to the final
  // error.
  if ((verb == "down" || verb == "up") && value.empty()) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID)
      return Done(SDL_JoystickSetVirtualButton(joystick_, button, verb == "down"), error);
  }
  int position = 0;
  // An empty or partly numeric value fails here: "axis leftx 12x" stops before the end, and ""
  // gives an error code. The range test keeps the Sint16 cast exact.
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), position);
  if (verb == "axis" && extra.empty() && ec == std::errc() && end == value.data() + value.size() &&
      position >= -32768 && position <= 32767) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID)
      return Done(SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(position)), error);
  }
  error = "the virtual pad does not know \"" + std::string(command) + "\"";
  return false;
}

}  // namespace media

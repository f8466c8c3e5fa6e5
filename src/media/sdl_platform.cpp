#include "media/sdl_platform.h"

#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include "media/web/browser_sleep.h"
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string_view>

#include "media/disk.h"
#include "media/files.h"
#include "media/font_lookup.h"
#include "media/software_screen.h"
#include "media/system.h"
#include "media/warn.h"

namespace media {

namespace {

constexpr int kMixRate = 44100;

std::string SdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

// F11, or Alt with Enter: between window and full screen at any moment.
bool IsDisplaySwitch(const SDL_Keysym& key) {
  if (key.sym == SDLK_F11) return true;
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

// The whole desktop less panels and docks; the whole screen when the system
// does not tell them apart.
SDL_Rect UsableDesktop() {
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) return usable;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
  return usable;
}

// Alt, Ctrl and the system key go with the shortcuts of the window and
// the desktop (Alt+Enter, Alt+F4, ...): alone they are no input to the game.
bool IsModifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE: return true;
    default: return false;
  }
}

int KeyCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: return kKeyEsc;
    case SDLK_SPACE: return kKeySpace;
    case SDLK_y: return kKeyY;
    case SDLK_n: return kKeyN;
    case SDLK_c: return kKeyC;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return kKeyShift;
    case SDLK_z: return kKeyZ;
    case SDLK_r: return kKeyR;
    case SDLK_l: return kKeyL;
    case SDLK_m: return kKeyM;
    case SDLK_TAB: return kKeyTab;
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyEnter;
    default: return kKeyOther;
  }
}

int ButtonCode(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return kButtonLeft;
    case SDL_BUTTON_RIGHT: return kButtonRight;
    case SDL_BUTTON_MIDDLE: return kButtonMiddle;
    default: return 0;
  }
}

// The game numbers the pad's buttons and axes as SDL does; the buttons
// past the D-pad (paddles, touchpad, ...) mean nothing to it.
static_assert(kPadA == SDL_CONTROLLER_BUTTON_A && kPadB == SDL_CONTROLLER_BUTTON_B &&
              kPadX == SDL_CONTROLLER_BUTTON_X && kPadY == SDL_CONTROLLER_BUTTON_Y &&
              kPadBack == SDL_CONTROLLER_BUTTON_BACK && kPadGuide == SDL_CONTROLLER_BUTTON_GUIDE &&
              kPadStart == SDL_CONTROLLER_BUTTON_START && kPadLeftStick == SDL_CONTROLLER_BUTTON_LEFTSTICK &&
              kPadRightStick == SDL_CONTROLLER_BUTTON_RIGHTSTICK &&
              kPadLeftShoulder == SDL_CONTROLLER_BUTTON_LEFTSHOULDER &&
              kPadRightShoulder == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER && kPadUp == SDL_CONTROLLER_BUTTON_DPAD_UP &&
              kPadDown == SDL_CONTROLLER_BUTTON_DPAD_DOWN && kPadLeft == SDL_CONTROLLER_BUTTON_DPAD_LEFT &&
              kPadRight == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(kPadLeftX == SDL_CONTROLLER_AXIS_LEFTX && kPadLeftY == SDL_CONTROLLER_AXIS_LEFTY);

bool GameKnowsPadButton(uint8_t button) { return button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; }
bool GameKnowsPadAxis(uint8_t axis) { return axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY; }

// The game acts on SDL's button numbers, which follow the Xbox pad's
// layout; the names printed on the pad follow its make. SDL reports a
// Nintendo pad's face buttons by their labels (its A is the button printed
// A, on the right) unless SDL_GAMECONTROLLER_USE_BUTTON_LABELS is 0, when
// it reports them by position as on an Xbox pad.
PadFaces FacesOf(SDL_GameController* pad) {
  switch (SDL_GameControllerGetType(pad)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return PadFaces::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return SDL_GetHintBoolean(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, SDL_TRUE) ? PadFaces::Nintendo
                                                                                     : PadFaces::NintendoByPosition;
    default: return PadFaces::Xbox;
  }
}

// A pan in hundredths of a decibel turns the opposite channel down.
uint8_t ChannelLevel(int32_t attenuation) {
  if (attenuation <= 0) return 255;
  return static_cast<uint8_t>(std::lround(255.0 * std::pow(10.0, -attenuation / 2000.0)));
}

// True when the window's OpenGL renderer is a software rasterizer (as under
// a virtual X server).
bool GraphicsAreEmulated() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(SDL_GetRenderer(SDL_GL_GetCurrentWindow()), &info) != 0) return false;
  if (std::string_view(info.name) != "opengl" && std::string_view(info.name) != "opengles2") return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  const std::string_view renderer(name);
  return renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos ||
         renderer.find("Software Rasterizer") != std::string_view::npos;
}

// A web page scales the 640x480 canvas to the browser's window itself, and
// its own button takes it full screen.
#ifdef __EMSCRIPTEN__
constexpr bool kPageScales = true;
#else
constexpr bool kPageScales = false;
#endif

}  // namespace

SdlPlatform::SdlPlatform(GameFolders folders, DisplayOptions display, Sound sound)
    : folders_(std::move(folders)),
      display_(display),
      sound_(sound),
      windowed_(display.windowed || kPageScales) {
  rng_.state = SDL_GetPerformanceCounter() ^ static_cast<uint64_t>(std::time(nullptr));
  listFont_.dataFolder = folders_.game + "data/";
}

SdlPlatform::~SdlPlatform() {
  music_.Stop();
  for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  for (int i = 0; i < static_cast<int>(effects_.size()); ++i) {
    if (audioOpen_) Mix_HaltChannel(i);
    if (effects_[i]) Mix_FreeChunk(effects_[i]);
  }
  if (audioOpen_) {
    Mix_CloseAudio();
    // Without a display SDL_Quit never runs: the next device gets a fresh start.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  screen_.reset();
  if (shown_) SDL_DestroyTexture(shown_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_Quit();
}

void SdlPlatform::OpenDisplay() {
  const TimingLog::StepStamp stamp{timing_, "display"};
  // Closing the window asks the game, as Esc does; SDL's quit event is left
  // to the signals that end the program.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
#ifdef __EMSCRIPTEN__
  // SDL would give the browser control after every frame with a zero sleep,
  // which browsers stretch to 4 ms or more. The wait gives it control
  // instead, and YieldIfBusy after a frame that had no wait.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw PlatformError(SdlFailure("no display"));
  videoStarted_ = true;
  // Without a screen SDL falls back on a driver that shows nothing; the game
  // would run unseen, unless the user chose that driver on purpose.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const std::string_view chosen = SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "";
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && chosen.empty())
    throw PlatformError("no display: neither DISPLAY nor WAYLAND_DISPLAY leads to a screen (SDL found only its \"" +
                        std::string(driver) + "\" driver, which shows nothing)");
  // Full screen remembers this size for the switch to a window.
  const SDL_Rect usable = UsableDesktop();
  const int scale = kPageScales ? 1 : WindowScale(usable.w, usable.h, display_.scale);
  if (display_.scale > scale)
    Warn("a window " + std::to_string(display_.scale) + " times 640x480 does not fit the desktop; it is " +
         std::to_string(scale) + " times");
  const Uint32 flags = kPageScales ? 0 : SDL_WINDOW_RESIZABLE | (windowed_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  window_ = SDL_CreateWindow("四字熟語砲", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                             kScreenHeight * scale, flags);
  if (!window_) throw PlatformError(SdlFailure("no display: cannot open the window"));
  SDL_SetWindowMinimumSize(window_, kScreenWidth / 2, kScreenHeight / 2);
  OpenPads();
  SetWindowIcon();
  ShowCursor(false);
  // With no graphics device at all the renderer could only be an emulated
  // one: making it just to find that out costs a sixth of a second.
  const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  const bool emulatedOnly = !driverChosen && !HasGraphicsDevice();
  if (!emulatedOnly) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (emulatedOnly || (renderer_ && !driverChosen && GraphicsAreEmulated())) {
    // Without a graphics card an emulated one costs more than scaling the
    // finished frame straight into the window's own pixels.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    AttachWindowSurface();
  } else {
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) throw PlatformError(SdlFailure("no display: cannot draw in the window"));
    // The game draws 640x480 pixels; the window shows them scaled and
    // letterboxed, smoothly enough that text stays legible.
    MakeShownTexture();
  }
  // Frames are composed in memory: the window only scales the result, which
  // costs little even without a graphics card.
  screen_ = std::make_unique<SoftwareScreen>();
}

// Pads are a choice beside the mouse: without them the game plays on. SDL
// reads SDL_GAMECONTROLLERCONFIG here, and announces the pads already
// plugged in as if plugged in now.
void SdlPlatform::OpenPads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Warn(SdlFailure("game pads cannot be used"));
}

void SdlPlatform::AddPad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return Warn(SdlFailure("a game pad cannot be opened"));
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // Opened before: SDL counted one more user of it.
  if (!pads_.emplace(id, pad).second) return SDL_GameControllerClose(pad);
  pending_.push_back({InputKind::PadAdded, 0, 0.0, FacesOf(pad)});
}

void SdlPlatform::RemovePad(SDL_JoystickID id) {
  const auto found = pads_.find(id);
  if (found == pads_.end()) return;
  SDL_GameControllerClose(found->second);
  pads_.erase(found);
  pending_.push_back({InputKind::PadRemoved, 0, 0.0});
}

PadFaces SdlPlatform::PadFacesOf(SDL_JoystickID id) const {
  const auto found = pads_.find(id);
  return found == pads_.end() ? PadFaces::Xbox : FacesOf(found->second);
}

void SdlPlatform::PadInUse(bool inUse) {
  ShowCursor(!inUse && windowed_ && !pointerOnPicture_);
}

void SdlPlatform::MakeShownTexture() {
  if (shown_) SDL_DestroyTexture(shown_);
  shown_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                             kScreenHeight);
  if (!shown_) throw PlatformError(SdlFailure("no display: cannot make the screen texture"));
  SDL_SetTextureScaleMode(shown_, SDL_ScaleModeLinear);
}

void SdlPlatform::OpenSound() {
  if (sound_ == Sound::Off) return;
  const TimingLog::StepStamp stamp{timing_, "sound"};
  // The player who has no sound device learns how to play all the same.
  constexpr const char* kHint = "; start the game with --no-sound to play without sound";
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw PlatformError(SdlFailure("no sound device") + kHint);
  if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 2, 1024) != 0) {
    const std::string cause = std::string("no sound device: ") + Mix_GetError() + kHint;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw PlatformError(cause);
  }
  audioOpen_ = true;
  Mix_AllocateChannels(static_cast<int>(effects_.size()));
  music_.Start();
}

void SdlPlatform::MakeSprites() {
  const TimingLog::StepStamp stamp{timing_, "sprites"};
  screen_->Canvas().LoadSprites(folders_.game + "data/");
}

void SdlPlatform::LoadFonts() {
  const TimingLog::StepStamp stamp{timing_, "fonts"};
  screen_->Canvas().LoadFonts(FindGameFont(folders_.game + "data/"));
}

void SdlPlatform::LoadEffects(std::span<const std::string> files) {
  const TimingLog::StepStamp stamp{timing_, "effects"};
  for (size_t i = 0; i < effects_.size() && i < files.size(); ++i) {
    // Opened apart from the loading, so a missing file is named as missing.
    SDL_RWops* file = SDL_RWFromFile(files[i].c_str(), "rb");
    if (!file) throw PlatformError("a sound effect cannot be opened: " + files[i] + ": " + std::strerror(errno));
    // Without the sound device nothing is decoded: the effects stay silent.
    if (sound_ == Sound::Off) {
      SDL_RWclose(file);
      continue;
    }
    effects_[i] = Mix_LoadWAV_RW(file, 1);
    if (!effects_[i]) throw PlatformError("a sound effect will not load: " + files[i] + ": " + Mix_GetError());
  }
}

void SdlPlatform::Copy(const CopyOp& op) {
  screen_->Canvas().Copy(op);
}

void SdlPlatform::Text(const TextOp& op) {
  screen_->Canvas().Text(op);
}

void SdlPlatform::Box(const BoxOp& op) {
  screen_->Canvas().Box(op);
}

void SdlPlatform::SetWindowIcon() {
  const std::string file = folders_.game + "data/icon.png";
  SDL_Surface* icon = IMG_Load(file.c_str());
  if (!icon) return Warn("the window has no icon: " + std::string(IMG_GetError()));
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlPlatform::AttachWindowSurface() {
  windowSurface_ = SDL_GetWindowSurface(window_);
  if (!windowSurface_) throw PlatformError(SdlFailure("no display: cannot draw in the window"));
  const Area picture = Letterbox(windowSurface_->w, windowSurface_->h);
  shownRect_ = {picture.x, picture.y, picture.w, picture.h};
  SDL_FillRect(windowSurface_, nullptr, 0);
}

void SdlPlatform::FlipToWindowSurface(SDL_Surface* frame) {
  if (SDL_SoftStretchLinear(frame, nullptr, windowSurface_, &shownRect_) != 0 &&
      SDL_BlitScaled(frame, nullptr, windowSurface_, &shownRect_) != 0)
    throw PlatformError(SdlFailure("the screen was lost"));
  if (SDL_UpdateWindowSurface(window_) != 0) AttachWindowSurface();  // the window changed under us
}

void SdlPlatform::Flip() {
  Present();
  YieldIfBusy();
  AnswerRequests();
}

void SdlPlatform::Present() {
  const TimingLog::FrameStamp stamp{timing_};  // once the frame is shown
  ++framesShown_;
  SDL_Surface* frame = screen_->Pixels();
  if (!renderer_) return FlipToWindowSurface(frame);
  if (SDL_UpdateTexture(shown_, nullptr, frame->pixels, frame->pitch) != 0)
    throw PlatformError(SdlFailure("the screen was lost"));
  int w = kScreenWidth, h = kScreenHeight;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Area picture = Letterbox(w, h);
  const SDL_Rect shownRect{picture.x, picture.y, picture.w, picture.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, shown_, nullptr, &shownRect);
  SDL_RenderPresent(renderer_);
}

// The browser shows a frame, and runs the page's events, only once the game
// hands it control. The wait before a frame does; a frame that came late had
// no wait, so the browser gets a moment here.
void SdlPlatform::YieldIfBusy() {
#ifdef __EMSCRIPTEN__
  if (!browserRanSinceShown_) SleepInBrowser(0);
  browserRanSinceShown_ = false;
#endif
}

void SdlPlatform::RestoreDisplay() {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_HideWindow(window_);
  ShowCursor(true);
}

SdlPlatform::DisplayFacts SdlPlatform::Facts() const {
  DisplayFacts facts;
  if (!window_) return facts;
  facts.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_GetWindowSize(window_, &facts.width, &facts.height);
  facts.cursorShown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
  facts.frames = framesShown_;
  return facts;
}

void SdlPlatform::AnswerRequestFile(std::string request, std::function<void(const std::string& asked)> answer) {
  requestFiles_.push_back({std::move(request), std::move(answer)});
}

void SdlPlatform::AnswerRequests() {
  constexpr size_t kLongestRequest = 64 << 10;
  for (const RequestFile& file : requestFiles_) {
    if (disk::Look(file.request, true) != disk::Node::File) continue;
    std::string asked, error;
    if (ReadWholeFile(file.request, kLongestRequest, asked, error) == FileStatus::Failed) Warn(error);
    // Gone before the answer: the next request may come as soon as it is there.
    disk::Remove(file.request);
    file.answer(asked);
  }
}

Area SdlPlatform::PictureInWindow() const {
  if (!renderer_) return {shownRect_.x, shownRect_.y, shownRect_.w, shownRect_.h};
  int w = kScreenWidth, h = kScreenHeight;
  SDL_GetWindowSize(window_, &w, &h);
  return Letterbox(w, h);
}

void SdlPlatform::ShowCursor(bool shown) {
  if (shown == cursorShown_) return;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  cursorShown_ = shown;
}

void SdlPlatform::SwitchFullscreen() {
  if (kPageScales) return;
  const bool toWindow = !windowed_;
  if (SDL_SetWindowFullscreen(window_, toWindow ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    return Warn(SdlFailure(toWindow ? "cannot leave the full screen" : "cannot take the full screen"));
  windowed_ = toWindow;
  // Over the picture until the pointer tells otherwise.
  ShowCursor(false);
  keepPointer_ = pointerOnPicture_;
  settleUntil_ = windowClock_() + kSettleTime;
  settling_ = true;
  sizePending_ = true;
  if (!renderer_) AttachWindowSurface();
  KeepPointerOnItsPixel();
}

bool SdlPlatform::Settling() {
  if (!settling_) return false;
  // On a busy machine the window's new size may come later than the
  // settling would last: it lasts until the size has come, within reason.
  const uint32_t now = windowClock_();
  if (sizePending_ && !SDL_TICKS_PASSED(now, settleUntil_ + kSizeWait)) return true;
  if (SDL_TICKS_PASSED(now, settleUntil_)) settling_ = keepPointer_ = sizePending_ = false;
  return settling_;
}

// Puts the pointer back on the game pixel it was on before the picture
// changed its size, so the cannon does not move. It stood on the picture at
// the switch; when the window has its size and place only later (leaving the
// full screen, the window manager places it anew), the first warp may have
// left it beside the window, and the next one brings it back all the same.
void SdlPlatform::KeepPointerOnItsPixel() {
  if (!keepPointer_) return;
  const Area picture = PictureInWindow();
  SDL_WarpMouseInWindow(window_, WindowX(pointerX_, picture), WindowY(pointerY_, picture));
}

void SdlPlatform::TranslatePointer(const SDL_MouseMotionEvent& e) {
  const Area picture = PictureInWindow();
  const double x = GameX(e.x, picture), y = GameY(e.y, picture);
  // Right after a switch the system still reports places measured from
  // where the window was, and the pointer put back on its pixel has not
  // moved for the game: neither reaches it, so a switch changes nothing
  // of the game (not even a cannon that never followed the pointer yet).
  if (Settling()) return;
  pointerX_ = x;
  pointerY_ = y;
  pointerOnPicture_ = OverPicture(x, y);
  // In a window the pointer shows beside the picture and hides over it.
  ShowCursor(windowed_ && !pointerOnPicture_);
  pending_.push_back({InputKind::MouseMove, 0, x});
}

void SdlPlatform::TranslateWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (!renderer_) AttachWindowSurface();
      if (Settling()) {
        sizePending_ = false;
        settleUntil_ = windowClock_() + kSettleTime;
        KeepPointerOnItsPixel();
      }
      break;
    case SDL_WINDOWEVENT_CLOSE: pending_.push_back({InputKind::Close, 0, 0.0}); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: pending_.push_back({InputKind::FocusLost, 0, 0.0}); break;
    default: break;
  }
}

void SdlPlatform::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (IsDisplaySwitch(e.key.keysym)) {
        if (!e.key.repeat) SwitchFullscreen();
      } else if (!IsModifier(e.key.keysym.sym)) {
        pending_.push_back({e.key.repeat ? InputKind::KeyRepeat : InputKind::KeyDown, KeyCode(e.key.keysym.sym), 0.0});
      }
      break;
    case SDL_KEYUP:
      if (!IsModifier(e.key.keysym.sym)) pending_.push_back({InputKind::KeyUp, KeyCode(e.key.keysym.sym), 0.0});
      break;
    case SDL_CONTROLLERDEVICEADDED: AddPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: RemovePad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (GameKnowsPadButton(e.cbutton.button))
        pending_.push_back({e.type == SDL_CONTROLLERBUTTONDOWN ? InputKind::PadDown : InputKind::PadUp,
                            e.cbutton.button, 0.0, PadFacesOf(e.cbutton.which)});
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (GameKnowsPadAxis(e.caxis.axis))
        pending_.push_back({InputKind::PadAxis, e.caxis.axis, double(e.caxis.value), PadFacesOf(e.caxis.which)});
      break;
    case SDL_MOUSEMOTION: TranslatePointer(e.motion); break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(e.window); break;
    // A finger moves the pointer while it touches and clicks as it lifts,
    // so that the cannon can be brought under a letter before it shoots.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if ((e.type == SDL_MOUSEBUTTONUP) != (e.button.which == SDL_TOUCH_MOUSEID)) break;
      if (const int code = ButtonCode(e.button.button)) {
        pending_.push_back({InputKind::MouseDown, code, 0.0});
        if (code == kButtonLeft && e.button.clicks == 2) pending_.push_back({InputKind::DblClick, 0, 0.0});
      }
      break;
    case SDL_MOUSEWHEEL:
      if (const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y)
        pending_.push_back({InputKind::Wheel, notches, 0.0});
      break;
    // With the window's close as its own event, this comes from a signal
    // (Ctrl+C, a kill): the program ends at once, as before.
    case SDL_QUIT: pending_.push_back({InputKind::Quit, 0, 0.0}); break;
    case SDL_RENDER_DEVICE_RESET:
      // The window's renderer lost its texture: make it again.
      if (renderer_) MakeShownTexture();
      break;
    default: break;
  }
}

bool SdlPlatform::PollEvent(InputEvent& event) {
  SDL_Event e;
  while (pending_.empty() && SDL_PollEvent(&e)) Translate(e);
  if (pending_.empty()) return false;
  event = pending_.front();
  pending_.pop_front();
  return true;
}

bool SdlPlatform::WaitEvent(InputEvent& event, uint32_t deadline) {
  SDL_Event e;
  while (pending_.empty()) {
    const int32_t left = static_cast<int32_t>(deadline - SDL_GetTicks());
    if (left <= 0) return false;
#ifdef __EMSCRIPTEN__
    // The browser runs its events while the game sleeps. SDL would wait in
    // steps of 1 ms, which a browser stretches to 4 ms each: one sleep to
    // 2 ms before the deadline, as a browser's timer often wakes a little
    // late, and those 2 ms waited out here keep the desktop's pace. After
    // input the browser would hold the game's timer back, so the rest of
    // that wait is waited out here too.
    if (SDL_PollEvent(&e)) {
      Translate(e);
    } else if (left > 2 && awakeUntil_ != deadline) {
      if (SleepInBrowser(static_cast<unsigned>(left - 2))) awakeUntil_ = deadline;
      browserRanSinceShown_ = true;
    } else {
      while (static_cast<int32_t>(deadline - SDL_GetTicks()) > 0) {
      }
    }
#else
    if (SDL_WaitEventTimeout(&e, left)) Translate(e);
#endif
  }
  event = pending_.front();
  pending_.pop_front();
  return true;
}

void SdlPlatform::PlayEffect(int index, int32_t pan) {
  Mix_Chunk* chunk = effects_.at(index);
  if (!chunk) return;
  // The mixer forgets a channel's panning when it ends: set it every time,
  // before the sound starts so its first samples are panned too.
  Mix_SetPanning(index, ChannelLevel(pan), ChannelLevel(-pan));
  // A paused effect goes on where it stopped, a finished one starts again,
  // a playing one only takes the new pan.
  if (Mix_Paused(index))
    Mix_Resume(index);
  else if (!Mix_Playing(index))
    Mix_PlayChannel(index, chunk, 0);
}

void SdlPlatform::StopEffect(int index) {
  if (audioOpen_ && Mix_Playing(index) && !Mix_Paused(index)) Mix_Pause(index);
}

int SdlPlatform::SendMusic(std::string_view command, std::string* answer) {
  if (!audioOpen_) return 1;
  if (!timing_.On()) return music_.Send(command, answer);
  const int64_t start = TimingLog::WallNs();
  const int result = music_.Send(command, answer);
  timing_.Music(start, command);
  return result;
}

FileStatus SdlPlatform::ReadFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  return ReadWholeFile(path, limit, bytes, error);
}

// A write counts once it is lasting (StoreChanges): on the web a failed
// store leaves the browser's storage as it was, which is a save not made.
WriteOutcome SdlPlatform::WriteFiles(std::span<const FileWrite> files, std::string& error) {
  const WriteOutcome outcome = ReplaceFiles(files, error);
  if (outcome == WriteOutcome::NotWritten || StoreChanges(error)) return outcome;
  return WriteOutcome::NotWritten;
}

FileRecovery SdlPlatform::RecoverFiles(std::span<const std::string> paths, std::string& error) {
  const FileRecovery outcome = media::RecoverFiles(paths, error);
  if (outcome != FileRecovery::Finished && outcome != FileRecovery::Undone) return outcome;
  return StoreChanges(error) ? outcome : FileRecovery::Failed;
}

bool SdlPlatform::KeepAside(const std::string& path, std::string& keptAs, std::string& error) {
  return KeepAsideOnDisk(path, keptAs, error) && StoreChanges(error);
}

}  // namespace media

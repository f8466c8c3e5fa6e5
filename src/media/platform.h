// The platform seam: everything the game needs from the outside world. The
// game rules reach SDL, the clock, the sound card and the disk only through
// this interface; the SDL back end serves the real game, the headless back
// end serves tests and the sim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "media/draw_types.h"
#include "media/pad_faces.h"
#include "media/date.h"

namespace media {

// A failure that ends the program through one of the error paths. The text
// names the cause for the user who started the program.
struct PlatformError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Quit: the system asks the program to end (a signal). Close: the player or
// the desktop asks to close the window. FocusLost: another window took the
// keyboard. Wheel: the mouse wheel turned by `code` notches, positive away
// from the player (up). KeyRepeat: a key held down long enough that the
// system repeats it. PadAdded, PadRemoved: a game pad plugged in or out;
// PadDown, PadUp: one of its buttons (`code`, kPad...); PadAxis: its stick
// axis `code` now stands at `x` (-32768..32767).
enum class InputKind : uint8_t {
  KeyDown, MouseDown, MouseMove, DblClick, Quit, Close, FocusLost, Wheel,
  KeyUp, KeyRepeat, PadAdded, PadRemoved, PadDown, PadUp, PadAxis
};

// Key codes as the game knows them (the classic virtual-key numbers).
inline constexpr int kKeyEsc = 27, kKeySpace = 32, kKeyY = 89, kKeyN = 78, kKeyC = 67, kKeyShift = 16,
                     kKeyZ = 90;
// The keys of the review on the end screens.
inline constexpr int kKeyR = 82, kKeyTab = 9, kKeyUp = 38, kKeyDown = 40, kKeyPageUp = 33, kKeyPageDown = 34,
                     kKeyHome = 36, kKeyEnd = 35;
// The keys that play without a mouse.
inline constexpr int kKeyLeft = 37, kKeyRight = 39, kKeyEnter = 13;
// Any key the game has no use for: it only tells that the keyboard is in use.
inline constexpr int kKeyOther = 0;
// The title's keys for the players' lists: the next choice, its messages.
inline constexpr int kKeyL = 76, kKeyM = 77;
// Mouse buttons.
inline constexpr int kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4;

// Game pad buttons and axes, numbered as SDL's game-controller API numbers
// them (A is the bottom face button, B the right one, X the left, Y the top).
inline constexpr int kPadA = 0, kPadB = 1, kPadX = 2, kPadY = 3, kPadBack = 4, kPadGuide = 5, kPadStart = 6,
                     kPadLeftStick = 7, kPadRightStick = 8, kPadLeftShoulder = 9, kPadRightShoulder = 10,
                     kPadUp = 11, kPadDown = 12, kPadLeft = 13, kPadRight = 14;
inline constexpr int kPadLeftX = 0, kPadLeftY = 1;

struct InputEvent {
  InputKind kind = InputKind::KeyDown;
  int code = 0;    // key code for the key kinds, button for MouseDown and the pad's, axis for PadAxis
  double x = 0.0;  // pointer x in screen pixels for MouseMove; the axis' position for PadAxis
  PadFaces faces = PadFaces::Xbox;  // the pad's, for the pad kinds
};

// The back buffer's drawing settings; each stays as its last setter left it.
struct Font {
  int16_t points = 9;
  bool bold = false;
  bool operator==(const Font&) const = default;
};

struct DrawState {
  Font windowFont;  // the window's font; callers change it, then hand it over
  Font font;        // the font last handed to the back buffer
  Color foreColor;
  bool fontTransparent = false;
  int16_t drawWidth = 1;
  Color fillColor;
  int16_t fillStyle = 1;  // 0 solid, 1 transparent
};

enum class FileStatus : uint8_t { Ok, Missing, Failed };

// One file of a group written together.
struct FileWrite {
  std::string path;
  std::string_view bytes;
};

// How a group write ended. Renaming the first file into place is the
// commit: before it nothing has changed, after it the group is written, and
// what a later step failed to do is finished by the next start's recovery.
enum class WriteOutcome : uint8_t {
  Written,              // every file holds its new bytes
  FinishedAtNextStart,  // the first file holds its new bytes; a later step failed
  NotWritten,           // every file holds what it held before
};

// What the start of a run found of a group write that an earlier run could
// not end: nothing, a write it finished (the first file was already in
// place) or one it undid (the first file was not, so all stay as they were).
enum class FileRecovery : uint8_t { NothingLeft, Finished, Undone, Failed };

class Platform {
 public:
  virtual ~Platform() = default;

  // Clock: milliseconds; may wrap, so compare with unsigned differences.
  virtual uint32_t Now() = 0;
  // Uniform in [0, 1).
  virtual double Random() = 0;
  // The player's calendar day, for the spaced review.
  virtual Date Today() = 0;

  // Start-up, in the game's order. Each throws PlatformError on failure.
  virtual void OpenDisplay() = 0;  // window, full screen, cursor hidden
  virtual void OpenSound() = 0;    // the sound device
  virtual void MakeSprites() = 0;  // every picture, keyed where it should be
  virtual void LoadFonts() = 0;    // the text face in every size the game uses
  virtual void LoadEffects(std::span<const std::string> files) = 0;  // index 0..9
  // The folder that holds the game's data/ folder: the program's own
  // folder, or the shared folder of an installed copy.
  virtual std::string GameFolder() = 0;
  // The folder of the saved game and the best score.
  virtual std::string SaveFolder() = 0;

  // Drawing: only operations media/draw.h let through reach these (a copy
  // lies wholly inside its sprite and the screen).
  virtual void Copy(const CopyOp& op) = 0;
  virtual void Text(const TextOp& op) = 0;
  virtual void Box(const BoxOp& op) = 0;
  virtual void Flip() = 0;
  virtual void RestoreDisplay() = 0;
  // The line of a failure that ends the program, once it is on standard
  // error, for a player who cannot see that (started from the desktop).
  virtual void ShowError(const std::string& line) = 0;

  // Events: the next event before `deadline` (blocking until then at most),
  // or any pending event without waiting.
  virtual bool WaitEvent(InputEvent& event, uint32_t deadline) = 0;
  virtual bool PollEvent(InputEvent& event) = 0;
  // The player plays with a game pad: the mouse pointer hides. False: it
  // shows again wherever it would show without the pad.
  virtual void PadInUse(bool inUse) = 0;

  // Sound effects 0..9; pan in hundredths of a decibel.
  virtual void PlayEffect(int index, int32_t pan) = 0;
  virtual void StopEffect(int index) = 0;

  // Music by text command ("play song", "status song mode", ...). Returns 0
  // on success; `answer` receives the reply of a status query.
  virtual int SendMusic(std::string_view command, std::string* answer) = 0;

  // Files. A read tells a missing file from one that cannot be read, refuses
  // anything but a regular file without waiting on it, and reads at most
  // `limit` bytes and one more, so that a longer file shows as too long.
  // A write replaces a group of files whole: every file of the group, or
  // none when a write fails or the program is cut off in the middle, until
  // the next start calls RecoverFiles with the same paths in the same order
  // before it reads them. A symbolic link keeps pointing where it pointed
  // and a file keeps its mode. Failures put a message naming the cause into
  // `error`, also a failure after the commit.
  virtual FileStatus ReadFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) = 0;
  virtual WriteOutcome WriteFiles(std::span<const FileWrite> files, std::string& error) = 0;
  virtual FileRecovery RecoverFiles(std::span<const std::string> paths, std::string& error) = 0;
  // One file alone: true once it holds its new bytes.
  bool WriteFile(const std::string& path, std::string_view bytes, std::string& error) {
    const FileWrite one[] = {{path, bytes}};
    return WriteFiles(one, error) != WriteOutcome::NotWritten;
  }

  // The names in `folder`, sorted by their bytes: at most `limit` and one
  // more, so that a fuller folder shows as too full. Missing when there is
  // no such folder.
  virtual FileStatus ListFolder(const std::string& folder, size_t limit, std::vector<std::string>& names,
                                std::string& error) = 0;

  // The game's face as a player's list is checked against it. FontReady
  // opens it when need be, false with the cause in `error` when it will
  // not open; then FontHas tells whether it draws a character, and
  // TextWidth how wide a text comes out, in pixels, at a size.
  virtual bool FontReady(std::string& error) = 0;
  virtual bool FontHas(char32_t c) = 0;
  virtual int TextWidth(std::string_view text, int points, bool bold) = 0;

  // Moves whatever stands at `path` to `path` + ".bad", or ".bad.1", ".bad.2",
  // ... when that name is taken, never replacing anything; `keptAs` receives
  // the name it now has.
  virtual bool KeepAside(const std::string& path, std::string& keptAs, std::string& error) = 0;

  // Ending the program is a request the main loop honours at once.
  void EndProgram(int status) {
    ended_ = true;
    exitStatus_ = status;
  }
  bool Ended() const { return ended_; }
  int ExitStatus() const { return exitStatus_; }

  DrawState draw;

 private:
  bool ended_ = false;
  int exitStatus_ = 0;
};

}  // namespace media

/*
 * Drives the game from a line-based script on the headless platform. RunScript strips comments,
 * takes each line's first word as a command and hands the rest to a Session, whose handler for
 * that name parses its own arguments and feeds input events, frames, variable edits or disk faults
 * to the game. Answers to dump, events and draws go out as one JSON line each, and the first bad
 * line stops the script with status 2. Input and frames are refused until start, the date is
 * refused after it. RunTimedemo instead lets the built-in player finish a game and prints frame
 * timings beside a fixed background copy.
 */
#include "sim.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "autoplay.h"
#include "frame/run_game.h"
#include "media/program_end.h"
#include "input/dispatch.h"
#include "media/headless_platform.h"
#include "media/software_screen.h"
#include "media/utf8.h"
#include "schedule/schedule.h"
#include "state/vars.h"

namespace sim {

namespace {

using nlohmann::ordered_json;

// The exit status of a program stopped dead by `writes crash-after`, as a
// shell shows one killed by SIGKILL.
constexpr int kCrashStatus = 137;

// The loop's own clock reading, which `dump` and `set` reach beside the
// game's variables.
constexpr const char* kFrameStart = "FrameStart";

// Thrown by any handler for a line it cannot take; RunScript catches it, prints the message with
// the line number and stops.
struct BadLine {
  std::string message;
};

ordered_json ColorJson(media::Color c) { return ordered_json::array({c.r, c.g, c.b}); }

// Splits the recorded operations by kind into three JSON arrays, each keeping drawing order; an
// operation of any other kind appears in none.
ordered_json DrawsJson(const std::vector<media::DrawOp>& ops) {
  ordered_json copies = ordered_json::array(), texts = ordered_json::array(), boxes = ordered_json::array();
  for (const media::DrawOp& op : ops) {
    if (const auto* c = std::get_if<media::CopyOp>(&op))
      copies.push_back({{"sprite", media::Info(c->sprite).name},
                        {"src", {c->src.left, c->src.top, c->src.right, c->src.bottom}},
                        {"x", c->x},
                        {"y", c->y},
                        {"keyed", c->keyed}});
    if (const auto* t = std::get_if<media::RecordedText>(&op))
      texts.push_back({{"x", t->x},
                       {"y", t->y},
                       {"points", t->points},
                       {"bold", t->bold},
                       {"color", ColorJson(t->color)},
                       {"text", t->text}});
    if (const auto* b = std::get_if<media::BoxOp>(&op))
      boxes.push_back({{"box", {b->x1, b->y1, b->x2, b->y2}},
                       {"pen", b->penWidth},
                       {"color", ColorJson(b->pen)},
                       {"filled", b->filled},
                       {"fill", ColorJson(b->fill)}});
  }
  return {{"copies", copies}, {"texts", texts}, {"boxes", boxes}};
}

// The rest of a script line after its command, and where answers go.
struct Line {
  // Positioned just past the command word; each handler reads its arguments from here and NoMore
  // checks nothing is left.
  std::istringstream& args;
  std::ostream& out;
};

class Session {
 public:
  // Every file step of the platform goes through DiskStep, which is how the writes command can
  // slow the disk or kill the process; the lists named on the command line are requested before
  // start.
  explicit Session(const Options& options) : platform_(options.appDir, options.assetDir) {
    play_.offer.requested = options.lists;
    platform_.fileStepHook = [this](media::FileStep, const std::string&) { return DiskStep(); };
  }

  void Run(const std::string& command, Line& line);

  // Public so that RunTimedemo can drive a session without a script.
  game::Game& Game() { return play_.game; }
  media::HeadlessPlatform& Platform() { return platform_; }
  void Start();
  void Frame();
  void Autoplay(Controls controls = Controls::Mouse);

 private:
  void Input(const media::InputEvent& event);
  ordered_json EventsJson();

  // One handler a command; each reads its own arguments.
  void Seed(Line& line);
  void DateCommand(Line& line);
  void StartCommand(Line& line);
  void FrameCommand(Line& line);
  void Wait(Line& line);
  void Mouse(Line& line);
  void ClickCommand(Line& line);
  void DoubleClick(Line& line);
  void KeyCommand(Line& line);
  void KeyDownCommand(Line& line);
  void KeyUpCommand(Line& line);
  void PadCommand(Line& line);
  void WheelCommand(Line& line);
  void Set(Line& line);
  void Dump(Line& line);
  void Events(Line& line);
  void Draws(Line& line);
  void AutoplayCommand(Line& line);
  void LetPassCommand(Line& line);
  void Screenshot(Line& line);
  void Song(Line& line);
  void Writes(Line& line);
  int DiskStep();

  // What `writes` asked of the disk: no crash (-1) or one after this many
  // more steps; a delay before each step.
  struct Disk {
    // Counts down by one on each disk step while above zero; at zero the next step ends the
    // process.
    long stepsToCrash = -1;
    // Spent as a real sleep in DiskStep, not on the platform clock.
    long slowMs = 0;
  };

  lists::Play play_;
  media::HeadlessPlatform platform_;
  frame::Loop loop_;
  // Set by Start before StartUp runs, so a start-up that throws still counts as started and start
  // cannot run twice.
  bool started_ = false;
  Disk disk_;
  media::PadFaces padFaces_ = media::PadFaces::Xbox;  // the pad's, as the last "pad add" named it
  LetPass letPass_;  // the words the built-in player does not answer
};

// The next word of the line read as a number with `parse` (std::stol,
// std::stod), which must take the whole word.
template <typename Parse>
auto ParsedWord(std::istringstream& args, const char* what, Parse parse) {
  std::string word;
  if (!(args >> word)) throw BadLine{std::string("missing ") + what};
  // The parser throws on text with no digits or out of range, and a word with trailing characters
  // such as 12x leaves used at 2 of 3; all three end in the same bad-word message.
  try {
    size_t used = 0;
    const auto value = parse(word, &used);
    if (used == word.size()) return value;
  } catch (const std::exception&) {
  }
  throw BadLine{std::string("bad ") + what + " \"" + word + "\""};
}

long Number(std::istringstream& args, const char* what) {
  return ParsedWord(args, what, [](const std::string& w, size_t* used) { return std::stol(w, used); });
}

// 64 bits on every system: Windows's long holds no uint32_t.
long long WholeNumber(std::istringstream& args, const char* what) {
  return ParsedWord(args, what, [](const std::string& w, size_t* used) { return std::stoll(w, used); });
}

double Real(std::istringstream& args, const char* what) {
  return ParsedWord(args, what, [](const std::string& w, size_t* used) { return std::stod(w, used); });
}

// Any text is accepted; only a missing word fails the line.
std::string Word(std::istringstream& args, const char* what) {
  std::string word;
  if (!(args >> word)) throw BadLine{std::string("missing ") + what};
  return word;
}

// A word left over after a command's arguments fails the line, so a stray argument is not ignored.
void NoMore(std::istringstream& args) {
  std::string extra;
  if (args >> extra) throw BadLine{"unexpected \"" + extra + "\""};
}

// Names match case-sensitively; failing that, a whole decimal code from 0 to 255 is taken as it
// stands, so 65 passes while 300 or 7a fail.
int KeyByName(const std::string& name) {
  static const std::pair<const char*, int> kKeys[] = {
      {"Esc", media::kKeyEsc}, {"Space", media::kKeySpace}, {"Y", media::kKeyY},     {"N", media::kKeyN},
      {"C", media::kKeyC},     {"Shift", media::kKeyShift}, {"Z", media::kKeyZ},
      {"R", media::kKeyR},     {"Tab", media::kKeyTab},     {"Up", media::kKeyUp},   {"Down", media::kKeyDown},
      {"PageUp", media::kKeyPageUp}, {"PageDown", media::kKeyPageDown}, {"Home", media::kKeyHome},
      {"End", media::kKeyEnd},  {"Left", media::kKeyLeft}, {"Right", media::kKeyRight},
      {"Enter", media::kKeyEnter}, {"L", media::kKeyL},    {"M", media::kKeyM},
  };
  for (const auto& [keyName, code] : kKeys)
    if (name == keyName) return code;
  try {
    size_t used = 0;
    const int code = std::stoi(name, &used);
    if (used == name.size() && code >= 0 && code < 256) return code;
  } catch (...) {
  }
  throw BadLine{"unknown key \"" + name + "\""};
}

// SDL's game-controller names.
int PadButtonByName(const std::string& name) {
  static const std::pair<const char*, int> kButtons[] = {
      {"a", media::kPadA},
      {"b", media::kPadB},
      {"x", media::kPadX},
      {"y", media::kPadY},
      {"back", media::kPadBack},
      {"guide", media::kPadGuide},
      {"start", media::kPadStart},
      {"leftstick", media::kPadLeftStick},
      {"rightstick", media::kPadRightStick},
      {"leftshoulder", media::kPadLeftShoulder},
      {"rightshoulder", media::kPadRightShoulder},
      {"dpup", media::kPadUp},
      {"dpdown", media::kPadDown},
      {"dpleft", media::kPadLeft},
      {"dpright", media::kPadRight},
  };
  for (const auto& [buttonName, code] : kButtons)
    if (name == buttonName) return code;
  throw BadLine{"unknown pad button \"" + name + "\""};
}

int PadAxisByName(const std::string& name) {
  if (name == "leftx") return media::kPadLeftX;
  if (name == "lefty") return media::kPadLeftY;
  throw BadLine{"unknown pad axis \"" + name + "\" (leftx or lefty)"};
}

int ButtonByName(const std::string& name) {
  if (name == "left") return media::kButtonLeft;
  if (name == "right") return media::kButtonRight;
  if (name == "middle") return media::kButtonMiddle;
  throw BadLine{"unknown button \"" + name + "\" (left, right or middle)"};
}

// An exception from start-up goes to media::ErrorPath instead of failing the script line.
void Session::Start() {
  if (started_) throw BadLine{"the game has already started"};
  started_ = true;
  try {
    frame::StartUp(play_, platform_, loop_);
  } catch (const std::exception& e) {
    media::ErrorPath(platform_, e.what());
  }
}

// Once the program has ended, frames do nothing, so a script can go on after a quit; a pass that
// throws goes to ErrorPath like start-up.
void Session::Frame() {
  if (!started_) throw BadLine{"start the game first"};
  if (platform_.Ended()) return;
  try {
    frame::LoopPass(play_, platform_, loop_);
  } catch (const std::exception& e) {
    media::ErrorPath(platform_, e.what());
  }
}

// Before start an event fails the line; after the program has ended it is dropped without a word.
void Session::Input(const media::InputEvent& event) {
  if (!started_) throw BadLine{"start the game first"};
  if (!platform_.Ended()) input::DispatchEvent(play_, platform_, event);
}

// One step of the built-in player with the chosen controls, skipping the words in letPass_,
// followed by one frame.
void Session::Autoplay(Controls controls) {
  if (!started_) throw BadLine{"start the game first"};
  input::DispatchAll(play_, platform_, AutoplayStep(play_, controls, letPass_));
  Frame();
}

// Reports and then clears the effects, music and files gathered since the previous call, so each
// events answer covers only what happened since the last one; the exit status is added only once
// the program has ended.
ordered_json Session::EventsJson() {
  ordered_json effects = ordered_json::array();
  for (const media::EffectEvent& e : platform_.effects) {
    if (e.play)
      effects.push_back({{"op", "play"}, {"index", e.index}, {"pan", e.pan}});
    else
      effects.push_back({{"op", "stop"}, {"index", e.index}});
  }
  ordered_json out = {{"effects", effects},
                      {"music", platform_.music},
                      {"files", platform_.files},
                      {"ended", platform_.Ended()}};
  if (platform_.Ended()) out["status"] = platform_.ExitStatus();
  platform_.effects.clear();
  platform_.music.clear();
  platform_.files.clear();
  return out;
}

// The long is converted to uint64_t modulo 2^64, so seed -1 gives 18446744073709551615.
void Session::Seed(Line& line) {
  platform_.rng.state = static_cast<uint64_t>(Number(line.args, "seed"));
  NoMore(line.args);
}

// The calendar's day for the whole run: the spaced review reads it at the
// start and at each game's end.
void Session::DateCommand(Line& line) {
  // A missing date leaves text empty, which ParseDate rejects with the bad-date message; extra
  // words and a started game are checked before the date is parsed.
  std::string text;
  line.args >> text;
  NoMore(line.args);
  if (started_) throw BadLine{"give the date before start"};
  schedule::Day day = 0;
  if (!schedule::ParseDate(text, day)) throw BadLine{"bad date \"" + text + "\" (YYYY-MM-DD)"};
  platform_.today = schedule::DateOf(day);
}

void Session::StartCommand(Line& line) {
  NoMore(line.args);
  Start();
}

void Session::FrameCommand(Line& line) {
  long n = 1;
  // With nothing left on the line one frame runs; frame 0 is accepted and runs none.
  if (!(line.args >> std::ws).eof()) n = Number(line.args, "frame count");
  NoMore(line.args);
  if (n < 0) throw BadLine{"bad frame count"};
  for (long i = 0; i < n; ++i) Frame();
}

void Session::Wait(Line& line) {
  const long ms = Number(line.args, "milliseconds");
  NoMore(line.args);
  if (ms < 0) throw BadLine{"bad milliseconds"};
  // Moves the platform clock without running a frame.
  platform_.clock += static_cast<uint32_t>(ms);
}

void Session::Mouse(Line& line) {
  const double x = Real(line.args, "pointer x");
  NoMore(line.args);
  Input({media::InputKind::MouseMove, 0, x});
}

void Session::ClickCommand(Line& line) {
  const int button = ButtonByName(Word(line.args, "button"));
  NoMore(line.args);
  // Only the button-down event is sent; no button-up follows.
  Input({media::InputKind::MouseDown, button, 0.0});
}

void Session::DoubleClick(Line& line) {
  NoMore(line.args);
  Input({media::InputKind::DblClick, 0, 0.0});
}

// A key pressed and let go at once; keydown and keyup hold it over frames.
void Session::KeyCommand(Line& line) {
  const int code = KeyByName(Word(line.args, "key"));
  NoMore(line.args);
  // No frame runs between the two events.
  Input({media::InputKind::KeyDown, code, 0.0});
  Input({media::InputKind::KeyUp, code, 0.0});
}

void Session::KeyDownCommand(Line& line) {
  const int code = KeyByName(Word(line.args, "key"));
  NoMore(line.args);
  Input({media::InputKind::KeyDown, code, 0.0});
}

void Session::KeyUpCommand(Line& line) {
  const int code = KeyByName(Word(line.args, "key"));
  NoMore(line.args);
  Input({media::InputKind::KeyUp, code, 0.0});
}

// What "pad add" names a pad's buttons by: as printed on an Xbox pad, a
// PlayStation pad, a Nintendo pad as SDL reports it by default, or by
// position.
media::PadFaces PadFacesByName(const std::string& name) {
  static const std::pair<const char*, media::PadFaces> kFaces[] = {
      {"xbox", media::PadFaces::Xbox},
      {"playstation", media::PadFaces::PlayStation},
      {"nintendo", media::PadFaces::Nintendo},
      {"nintendo-by-position", media::PadFaces::NintendoByPosition},
  };
  for (const auto& [facesName, faces] : kFaces)
    if (name == facesName) return faces;
  throw BadLine{"unknown make of pad \"" + name + "\""};
}

// pad add [MAKE] | remove | down BUTTON | up BUTTON | press BUTTON | axis AXIS VALUE
void Session::PadCommand(Line& line) {
  using media::InputKind;
  // add stores the make in padFaces_, and every later pad event, remove included, carries that
  // make.
  const std::string what = Word(line.args, "\"add\", \"remove\", \"down\", \"up\", \"press\" or \"axis\"");
  if (what == "add") {
    std::string make = "xbox";
    // With no make given the read fails and leaves make at xbox.
    line.args >> make;
    padFaces_ = PadFacesByName(make);
    NoMore(line.args);
    return Input({InputKind::PadAdded, 0, 0.0, padFaces_});
  }
  if (what == "remove") {
    NoMore(line.args);
    return Input({InputKind::PadRemoved, 0, 0.0, padFaces_});
  }
  if (what == "axis") {
    const int axis = PadAxisByName(Word(line.args, "pad axis"));
    const long value = Number(line.args, "axis value");
    NoMore(line.args);
    // SDL's range for a stick axis.
    if (value < -32768 || value > 32767) throw BadLine{"bad axis value (-32768..32767)"};
    return Input({InputKind::PadAxis, axis, static_cast<double>(value), padFaces_});
  }
  if (what != "down" && what != "up" && what != "press")
    throw BadLine{"pad takes \"add\", \"remove\", \"down\", \"up\", \"press\" or \"axis\""};
  const int button = PadButtonByName(Word(line.args, "pad button"));
  NoMore(line.args);
  // press sends down, runs one frame so the game sees the button held, then sends up; down and up
  // each send just their one event.
  if (what != "up") Input({InputKind::PadDown, button, 0.0, padFaces_});
  if (what == "press") Frame();
  if (what != "down") Input({InputKind::PadUp, button, 0.0, padFaces_});
}

void Session::WheelCommand(Line& line) {
  const long notches = Number(line.args, "wheel notches");
  NoMore(line.args);
  if (notches == 0 || notches < -1000 || notches > 1000) throw BadLine{"bad wheel notches"};
  Input({media::InputKind::Wheel, static_cast<int>(notches), 0.0});
}

void Session::Set(Line& line) {
  const std::string name = Word(line.args, "variable name");
  std::string value;
  std::getline(line.args >> std::ws, value);
  // The value is the rest of the line after leading spaces, so it may hold spaces; FrameStart is
  // the loop's own field and must fit 0 to 4294967295, while any other name goes to state::SetVar,
  // whose non-empty answer fails the line.
  if (name == kFrameStart) {
    std::istringstream number(value);
    const long long ms = WholeNumber(number, "value");
    NoMore(number);
    if (!std::in_range<uint32_t>(ms)) throw BadLine{"set " + name + ": bad value \"" + value + "\""};
    loop_.FrameStart = static_cast<uint32_t>(ms);
    return;
  }
  const std::string error = state::SetVar(play_, name, value);
  if (!error.empty()) throw BadLine{"set " + name + ": " + error};
}

void Session::Dump(Line& line) {
  std::vector<std::string> names;
  for (std::string name; line.args >> name;) names.push_back(name);
  ordered_json vars = state::DumpVars(play_, names);
  // FrameStart is added when all variables are dumped or when it is named, so a named FrameStart
  // passes the presence check below.
  if (names.empty() || std::find(names.begin(), names.end(), kFrameStart) != names.end())
    vars[kFrameStart] = loop_.FrameStart;
  // Every name asked for must come back from DumpVars, else the line fails after the answer was
  // built but before it is printed.
  for (const std::string& name : names)
    if (!vars.contains(name)) throw BadLine{"dump: no variable \"" + name + "\""};
  line.out << vars.dump() << '\n';
}

void Session::Events(Line& line) {
  NoMore(line.args);
  line.out << EventsJson().dump() << '\n';
}

void Session::Draws(Line& line) {
  NoMore(line.args);
  // The operations of the last frame the platform recorded.
  line.out << DrawsJson(platform_.LastFrame()).dump() << '\n';
}

// autoplay N [mouse | keys | pad]: the built-in player with the mouse, the
// keyboard alone or a pad's buttons.
void Session::AutoplayCommand(Line& line) {
  const long n = Number(line.args, "frame count");
  Controls controls = Controls::Mouse;
  if (!(line.args >> std::ws).eof()) {
    const std::string with = Word(line.args, "controls");
    if (with == "keys")
      controls = Controls::Keyboard;
    else if (with == "pad")
      controls = Controls::Pad;
    else if (with != "mouse")
      throw BadLine{"autoplay plays with \"mouse\", \"keys\" or \"pad\""};
  }
  NoMore(line.args);
  if (n < 0) throw BadLine{"bad frame count"};
  // Stops early once the program ends, so a large count after a quit costs nothing.
  for (long i = 0; i < n && !platform_.Ended(); ++i) Autoplay(controls);
}

// letpass [WORD ...]: the words the built-in player lets pass from now on,
// in place of those named before; none lets it answer every word again.
void Session::LetPassCommand(Line& line) {
  // The new set is built aside and assigned only at the end, so a rejected word leaves the
  // previous set in force; four code points of valid UTF-8 pass, so abcd is accepted as well as a
  // four-kanji word.
  LetPass words;
  std::string word;
  while (line.args >> word) {
    // Every word the game plays is four characters: anything else is a slip.
    if (media::FirstNonUtf8(word) != std::string::npos || media::CodePointCount(word) != 4)
      throw BadLine{"letpass takes words of four characters, not \"" + word + "\""};
    words.insert(word);
  }
  letPass_ = std::move(words);
}

void Session::Screenshot(Line& line) {
  const std::string file = Word(line.args, "file name");
  NoMore(line.args);
  // A screenshot the platform cannot take fails the line and so stops the script.
  try {
    platform_.Screenshot(file);
  } catch (const std::exception& e) {
    throw BadLine{std::string("screenshot: ") + e.what()};
  }
}

void Session::Song(Line& line) {
  const std::string what = Word(line.args, "song length or \"missing\"");
  NoMore(line.args);
  // missing marks the music files as closed; any other word marks them open before it is parsed as
  // the song length.
  platform_.musicFilesOpen = what != "missing";
  if (what == "missing") return;
  std::istringstream number(what);
  platform_.songLength = static_cast<uint32_t>(Number(number, "song length"));
}

// writes ok | fail | fail-after N | fail-rename N | crash-after N | slow MS:
// files are written; or every write fails as on a full disk; or in each
// save the files after the first N fail so; or in each save the renames
// after the first N fail as on a damaged disk (fail-rename 1: the first
// file is in place, the second is not); or the program stops dead, as if
// killed, after N more steps on the disk; or every step on the disk takes
// MS ms longer.
void Session::Writes(Line& line) {
  const char* kForms = "writes takes \"ok\", \"fail\", \"fail-after N\", \"fail-rename N\", \"crash-after N\" or \"slow MS\"";
  const std::string what = Word(line.args, kForms);
  long n = 0;
  // Counts are read and checked before anything changes, so a rejected line leaves the disk
  // settings as they were.
  if (what == "fail-after" || what == "fail-rename" || what == "crash-after" || what == "slow") {
    n = Number(line.args, what == "slow" ? "milliseconds" : "step count");
    if (n < 0) throw BadLine{"bad count \"" + std::to_string(n) + "\""};
  } else if (what != "ok" && what != "fail") {
    throw BadLine{kForms};
  }
  NoMore(line.args);
  // ok clears every fault including the crash and the delay; each other form sets only its own, so
  // fail-after and slow can be combined.
  if (what == "ok") {
    platform_.failWrites = false;
    platform_.failWritesAfter = -1;
    platform_.failRenamesAfter = -1;
    disk_ = {};
  }
  if (what == "fail") platform_.failWrites = true;
  if (what == "fail-after") platform_.failWritesAfter = static_cast<int>(n);
  if (what == "fail-rename") platform_.failRenamesAfter = static_cast<int>(n);
  if (what == "crash-after") disk_.stepsToCrash = n;
  if (what == "slow") disk_.slowMs = n;
}

// Sleeps first, then at a count of zero ends the process at once through std::_Exit, which runs no
// destructors or atexit handlers; with crash-after 2 two steps pass and the third ends the program
// with status 137.
int Session::DiskStep() {
  if (disk_.slowMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(disk_.slowMs));
  if (disk_.stepsToCrash == 0) std::_Exit(kCrashStatus);
  if (disk_.stepsToCrash > 0) --disk_.stepsToCrash;
  return 0;
}

// Looks the command up by exact, case-sensitive name in a table of member pointers and calls its
// handler on the rest of the line.
void Session::Run(const std::string& command, Line& line) {
  using Handler = void (Session::*)(Line&);
  static const std::pair<const char*, Handler> kCommands[] = {
      {"seed", &Session::Seed},         {"date", &Session::DateCommand},   {"start", &Session::StartCommand}, {"frame", &Session::FrameCommand},
      {"wait", &Session::Wait},         {"mouse", &Session::Mouse},        {"click", &Session::ClickCommand},
      {"dblclick", &Session::DoubleClick}, {"key", &Session::KeyCommand},  {"wheel", &Session::WheelCommand},
      {"keydown", &Session::KeyDownCommand}, {"keyup", &Session::KeyUpCommand}, {"pad", &Session::PadCommand},
      {"set", &Session::Set},
      {"dump", &Session::Dump},         {"events", &Session::Events},      {"draws", &Session::Draws},
      {"autoplay", &Session::AutoplayCommand}, {"letpass", &Session::LetPassCommand},
      {"screenshot", &Session::Screenshot}, {"song", &Session::Song},
      {"writes", &Session::Writes},
  };
  for (const auto& [name, handler] : kCommands)
    if (command == name) return (this->*handler)(line);
  throw BadLine{"unknown command \"" + command + "\""};
}

}  // namespace

// The returned function keeps a reference to in, so the stream must outlive it.
LineSource LinesOf(std::istream& in) {
  return [&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); };
}

int RunScript(const LineSource& nextLine, std::ostream& out, std::ostream& err, const Options& options) {
  auto session = std::make_unique<Session>(options);
  std::string line;
  // Every line read is counted, blank and comment lines included, so messages name the script's
  // own line numbers.
  for (int number = 1; nextLine(line); ++number) {
    // Everything from the first # on is dropped, even inside a word, so no argument can contain #.
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream args(line);
    std::string command;
    // Lines holding only spaces or a comment are skipped.
    if (!(args >> command)) continue;
    try {
      Line rest{args, out};
      session->Run(command, rest);
    } catch (const BadLine& bad) {
      err << "yojishot-sim: line " << number << ": " << bad.message << '\n';
      // The first bad line ends the run with status 2 and no later line is read.
      return 2;
    }
    // Each command's answers are flushed before the next line is read.
    out.flush();
  }
  return 0;
}

// Upper median by partial sort of a copy: for {4, 1, 3, 2} index 2 holds 3; an empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Returns 1 when start-up ends the program, when assets fail to load or when a frame throws;
// otherwise prints one JSON line of timings and returns 0.
int RunTimedemo(std::ostream& out, std::ostream& err, const Options& options, uint64_t seed) {
  auto session = std::make_unique<Session>(options);
  session->Platform().rng.state = seed;
  session->Start();
  if (session->Platform().Ended()) return 1;
  using Clock = std::chrono::steady_clock;
  const auto msSince = [](Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  // The yardstick: one copy of the whole background onto a back buffer of
  // its own, timed beside every frame so both see the same machine load.
  std::unique_ptr<media::SoftwareScreen> yardstick;
  try {
    session->Platform().RenderLastFrame();  // pictures and fonts load once, before the clock runs
    yardstick = std::make_unique<media::SoftwareScreen>();
    yardstick->Canvas().LoadSprites(options.assetDir);
  } catch (const std::exception& e) {
    err << "yojishot-sim: " << e.what() << '\n';
    return 1;
  }
  const media::CopyOp background{media::Sprite::Haikei, media::WholeSprite(media::Sprite::Haikei), 0, 0, false};
  std::vector<double> frameMs, copyMs;
  const auto begin = Clock::now();
  // Ends a run that neither clears nor loses within this many frames.
  constexpr int kFrameLimit = 400000;
  try {
    for (int i = 0; i < kFrameLimit; ++i) {
      const game::Game& g = session->Game();
      // Checked before each frame: the run ends at the clear or game-over screen or when the
      // program ends.
      if (session->Platform().Ended() || g.ClearShown || g.GameOverShown) break;
      auto t0 = Clock::now();
      // The timed span covers the player's step, the frame and its software rendering.
      session->Autoplay();
      session->Platform().RenderLastFrame();
      frameMs.push_back(msSince(t0));
      t0 = Clock::now();
      yardstick->Canvas().Copy(background);
      copyMs.push_back(msSince(t0));
    }
  } catch (const std::exception& e) {
    err << "yojishot-sim: " << e.what() << '\n';
    return 1;
  }
  const double totalS = std::chrono::duration<double>(Clock::now() - begin).count();
  const double median = Median(frameMs), copy = Median(copyMs);
  const double worst = frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end());
  // ratio is the median frame time in background copies, so a 6 ms frame beside a 2 ms copy gives
  // 3; fps divides frames by the whole wall time, copies included.
  ordered_json result = {{"frames", frameMs.size()},
                         {"fps", totalS > 0 ? frameMs.size() / totalS : 0.0},
                         {"median_ms", median},
                         {"worst_ms", worst},
                         {"copy_ms", copy},
                         {"ratio", copy > 0 ? median / copy : 0.0}};
  out << result.dump() << '\n';
  return 0;
}

}  // namespace sim

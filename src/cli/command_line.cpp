/*
 * Turns the words after the program's name into one CommandLine, reading them left to right with a
 * single index that an option's value may also move forward. Options with a value take it either
 * after "=" in the same word or as the next word. --help and --version return at once, and the
 * first bad argument returns a Fail result whose error names it, so no later word is read. Usage
 * builds the help text, with the range of --scale taken from kLargestScale.
 */
#include "cli/command_line.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace cli {

namespace {

// Starts from a fresh CommandLine, so a Help, Version or Fail result carries none of the options
// read before it.
CommandLine Only(Action action, std::string error = "") {
  CommandLine result;
  result.action = action;
  result.error = std::move(error);
  return result;
}

CommandLine Failed(std::string error) { return Only(Action::Fail, std::move(error)); }

// Takes only a whole decimal number that fills the text and lies from 1 to kLargestScale: "3"
// gives 3, while "3x", "", "+3", "0", "-1" and a number too large for int all give nothing, since
// from_chars takes no '+' and must stop at the text's end.
std::optional<int> ParseScale(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kLargestScale)
    return std::nullopt;
  return value;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> args) {
  CommandLine result;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // The game takes no file or other operand: after "--" every word is one too many.
    if (optionsEnded) return Failed("unexpected argument '" + std::string(arg) + "'");
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value" and "--name value" are the same option.
    const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const bool attached = equals != std::string_view::npos;
    // Without an attached value it takes the next word and moves i past it, so "--scale 2" uses up
    // two words. At the end of the arguments it yields nothing. The next word is taken even when
    // it begins with '-'.
    const auto value = [&]() -> std::optional<std::string_view> {
      if (attached) return arg.substr(equals + 1);
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (name == "--list") {
      const std::optional<std::string_view> file = value();
      // An empty attached value, as in "--list=", counts as missing. Each --list adds one more
      // entry, and a repeated file is added again.
      if (!file || file->empty()) return Failed("option '--list' needs a file");
      result.lists.emplace_back(*file);
      continue;
    }
    if (name == "--scale") {
      const std::optional<std::string_view> text = value();
      if (!text) return Failed("option '--scale' needs a number");
      const std::optional<int> scale = ParseScale(*text);
      if (!scale)
        return Failed("option '--scale' takes a whole number from 1 to " + std::to_string(kLargestScale) +
                      ", not '" + std::string(*text) + "'");
      result.scale = *scale;
      // --scale also asks for a window. A later --fullscreen clears windowed but leaves the scale
      // as it was given.
      result.windowed = true;
      continue;
    }
    if (name == "--record" || name == "--replay") {
      const std::string option(name);
      // file refers to this option's own field. Checking it first reports a repeated option; the
      // next check then catches the other option if it is already set.
      std::string& file = name == "--record" ? result.record : result.replay;
      if (!file.empty()) return Failed("option '" + option + "' is given twice");
      if (!result.record.empty() || !result.replay.empty())
        return Failed("options '--record' and '--replay' cannot be used together");
      const std::optional<std::string_view> text = value();
      if (!text || text->empty()) return Failed("option '" + option + "' needs a file name");
      // A value that begins with '-' is refused, so "--record --window" does not take the option
      // as the file name. "--record=-x" is refused as well.
      if (text->starts_with('-'))
        return Failed("option '" + option + "' needs a file name, not '" + std::string(*text) + "'");
      file = *text;
      continue;
    }
    const bool known = name == "--help" || name == "-h" || name == "--version" || name == "--window" ||
                       name == "--fullscreen" || name == "--no-sound";
    if (!known) {
      // A lone "-" is not an option, so it is reported as an unexpected argument, like any plain
      // word.
      if (arg.starts_with('-') && arg != "-") return Failed("unknown option '" + std::string(name) + "'");
      return Failed("unexpected argument '" + std::string(arg) + "'");
    }
    // "--window=1" and the like are refused, because none of these options takes a value.
    if (attached) return Failed("option '" + std::string(name) + "' takes no value");
    if (name == "--help" || name == "-h") return Only(Action::Help);
    if (name == "--version") return Only(Action::Version);
    if (name == "--no-sound") {
      result.sound = false;
      continue;
    }
    // Only --window and --fullscreen reach this line, so whichever of them comes last decides.
    result.windowed = name == "--window";
  }
  return result;
}

std::string Usage() {
  return "Usage: yojishot [OPTION]...\n"
         "A shooting quiz on Japanese four-character idioms (四字熟語).\n"
         "\n"
         "      --fullscreen  take the whole screen (the default)\n"
         "      --window      play in a window: 640x480 times the largest whole\n"
         "                    factor that fits the desktop\n"
         "      --scale N     play in a window N times 640x480 (1 to " +
         std::to_string(kLargestScale) +
         ")\n"
         "      --list FILE   offer the word list FILE (.tsv or .csv) on the title\n"
         "                    and choose it; may be given more than once\n"
         "      --no-sound    play without opening the sound device: no effects, no music\n"
         "      --record FILE write the game down in FILE as it is played, to replay\n"
         "                    it exactly (for a bug report, say); the game plays as ever\n"
         "      --replay FILE play a recorded game again, full screen unless --window\n"
         "                    or --scale is given, at its own pace; Esc stops it,\n"
         "                    nothing is saved\n"
         "  -h, --help        show this help and exit\n"
         "      --version     show the version and exit\n"
         "\n"
         "While playing, F11 or Alt+Enter switches between a window and the full screen.\n"
         "An installed copy keeps its saved game and best score in\n"
         "$XDG_DATA_HOME/yojishot/ (by default ~/.local/share/yojishot/); a copy that\n"
         "runs from its own folder keeps them in data/ beside the program.\n"
         "Word lists in lists/ there are offered on the title too: L chooses.\n";
}

}  // namespace cli

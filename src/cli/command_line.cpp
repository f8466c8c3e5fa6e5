#include "cli/command_line.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace cli {

namespace {

CommandLine Only(Action action, std::string error = "") {
  CommandLine result;
  result.action = action;
  result.error = std::move(error);
  return result;
}

CommandLine Failed(std::string error) { return Only(Action::Fail, std::move(error)); }

// The value of an option written "--name=value" or "--name value"; none
// when the command line ends first.
std::optional<std::string_view> OptionValue(std::span<const char* const> args, size_t& i, std::string_view arg,
                                            size_t equals) {
  if (equals != std::string_view::npos) return arg.substr(equals + 1);
  if (i + 1 < args.size()) return args[++i];
  return std::nullopt;
}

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
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // "--name=value" and "--name value" are the same option.
    const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const bool attached = equals != std::string_view::npos;
    if (name == "--list") {
      const std::optional<std::string_view> file = OptionValue(args, i, arg, equals);
      if (!file || file->empty()) return Failed("option '--list' needs a file");
      result.lists.emplace_back(*file);
      continue;
    }
    if (name == "--scale") {
      const std::optional<std::string_view> given = OptionValue(args, i, arg, equals);
      if (!given) return Failed("option '--scale' needs a number");
      const std::string_view value = *given;
      const std::optional<int> scale = ParseScale(value);
      if (!scale)
        return Failed("option '--scale' takes a whole number from 1 to " + std::to_string(kLargestScale) +
                      ", not '" + std::string(value) + "'");
      result.scale = *scale;
      result.windowed = true;
      continue;
    }
    const bool known = name == "--help" || name == "-h" || name == "--version" || name == "--window" ||
                       name == "--fullscreen";
    if (!known) {
      if (arg.starts_with('-') && arg != "-") return Failed("unknown option '" + std::string(name) + "'");
      return Failed("unexpected argument '" + std::string(arg) + "'");
    }
    if (attached) return Failed("option '" + std::string(name) + "' takes no value");
    if (name == "--help" || name == "-h") return Only(Action::Help);
    if (name == "--version") return Only(Action::Version);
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

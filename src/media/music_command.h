// The music commands as text ("open \"PATH\" alias song", "play song", ...),
// parsed into what a back end has to do.
#pragma once

#include <string>
#include <string_view>

namespace media {

enum class MusicVerb { Open, Play, Stop, Seek, Close, Status, Unknown };

struct MusicCommand {
  MusicVerb verb = MusicVerb::Unknown;
  std::string path;  // Open only
};

// Commands address the one alias "song"; anything else is Unknown.
MusicCommand ParseMusicCommand(std::string_view text);

}  // namespace media

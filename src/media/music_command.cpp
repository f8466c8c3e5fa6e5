#include "media/music_command.h"

namespace media {

MusicCommand ParseMusicCommand(std::string_view text) {
  if (text == "play song") return {MusicVerb::Play, {}};
  if (text == "stop song") return {MusicVerb::Stop, {}};
  if (text == "close song") return {MusicVerb::Close, {}};
  if (text == "seek song to 0") return {MusicVerb::Seek, {}};
  if (text == "status song mode") return {MusicVerb::Status, {}};
  constexpr std::string_view kOpen = "open \"";
  constexpr std::string_view kAlias = "\" alias song";
  // The path runs between the first quote and the last `" alias song`, so a
  // quote inside a folder name cannot change what is opened.
  if (text.size() > kOpen.size() + kAlias.size() && text.starts_with(kOpen) && text.ends_with(kAlias))
    return {MusicVerb::Open, std::string(text.substr(kOpen.size(), text.size() - kOpen.size() - kAlias.size()))};
  return {};
}

}  // namespace media

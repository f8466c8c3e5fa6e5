// How long a Standard MIDI File plays, read from the file itself: its tempo
// map turns the ticks of the latest end of track into milliseconds. The
// music back end knows from this when a song has ended, rather than waiting
// for the rendered release of its last notes to fade; the build renders
// each tune at least this long.
#pragma once

#include <optional>
#include <string_view>

namespace media {

// Milliseconds from the song's start to the end of its longest track, or
// nothing when the bytes are not a well-formed Standard MIDI File.
std::optional<double> MidiLengthMs(std::string_view file);

}  // namespace media

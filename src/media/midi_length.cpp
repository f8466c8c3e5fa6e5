#include "media/midi_length.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace media {

namespace {

constexpr uint32_t kDefaultTempo = 500000;  // microseconds a quarter note: 120 beats a minute

struct TempoChange {
  uint64_t tick;
  uint32_t microsPerQuarter;
};

// Reads the file front to back; any read past the end marks it as broken.
struct Reader {
  std::string_view bytes;
  size_t at = 0;
  bool broken = false;

  bool AtEnd() const { return at >= bytes.size(); }
  uint8_t Byte() {
    if (AtEnd()) {
      broken = true;
      return 0;
    }
    return static_cast<uint8_t>(bytes[at++]);
  }
  uint32_t BigEndian(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | Byte();
    return value;
  }
  // A variable-length quantity: seven bits a byte, at most four bytes.
  uint32_t Quantity() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = Byte();
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return value;
    }
    broken = true;
    return 0;
  }
  std::string_view Take(size_t count) {
    if (count > bytes.size() - std::min(at, bytes.size())) {
      broken = true;
      at = bytes.size();
      return {};
    }
    const std::string_view part = bytes.substr(at, count);
    at += count;
    return part;
  }
};

// Data bytes that follow a channel message's status byte.
int ChannelDataBytes(uint8_t status) {
  const uint8_t kind = status >> 4;
  return kind == 0xC || kind == 0xD ? 1 : 2;
}

// Walks one track: collects its tempo changes and returns the tick of its
// end (its end-of-track event, or its last event when that is missing).
std::optional<uint64_t> ReadTrack(std::string_view track, std::vector<TempoChange>& tempos) {
  Reader r{track};
  uint64_t tick = 0;
  uint8_t running = 0;
  while (!r.AtEnd()) {
    tick += r.Quantity();
    uint8_t status = r.Byte();
    if (r.broken) return std::nullopt;
    if (status < 0x80) {
      if (!running) return std::nullopt;  // data without a status to run on
      status = running;
      --r.at;
    }
    if (status == 0xFF) {
      running = 0;
      const uint8_t type = r.Byte();
      const std::string_view data = r.Take(r.Quantity());
      if (type == 0x2F) return r.broken ? std::nullopt : std::optional(tick);
      if (type == 0x51 && data.size() == 3) {
        const uint32_t tempo = uint32_t{uint8_t(data[0])} << 16 | uint32_t{uint8_t(data[1])} << 8 | uint8_t(data[2]);
        if (tempo > 0) tempos.push_back({tick, tempo});
      }
    } else if (status == 0xF0 || status == 0xF7) {
      running = 0;
      r.Take(r.Quantity());
    } else if (status >= 0xF1) {
      return std::nullopt;  // system messages other than sysex do not belong in a file
    } else {
      running = status;
      r.Take(ChannelDataBytes(status));
    }
    if (r.broken) return std::nullopt;
  }
  return tick;
}

// Milliseconds at `tick` under the tempo map (sorted by tick).
double TicksToMs(uint64_t tick, uint16_t ticksPerQuarter, const std::vector<TempoChange>& tempos) {
  double micros = 0;
  uint64_t from = 0;
  uint32_t tempo = kDefaultTempo;
  for (const TempoChange& change : tempos) {
    if (change.tick >= tick) break;
    micros += double(change.tick - from) * tempo / ticksPerQuarter;
    from = change.tick;
    tempo = change.microsPerQuarter;
  }
  micros += double(tick - from) * tempo / ticksPerQuarter;
  return micros / 1000.0;
}

}  // namespace

std::optional<double> MidiLengthMs(std::string_view file) {
  Reader r{file};
  if (r.Take(4) != "MThd") return std::nullopt;
  const uint32_t headerLength = r.BigEndian(4);
  if (headerLength < 6) return std::nullopt;
  const std::string_view header = r.Take(headerLength);
  if (r.broken) return std::nullopt;
  Reader h{header};
  h.BigEndian(2);  // format: every track plays at once whatever it says
  const uint32_t trackCount = h.BigEndian(2);
  const uint16_t division = static_cast<uint16_t>(h.BigEndian(2));
  if (division == 0 || trackCount == 0) return std::nullopt;

  std::vector<TempoChange> tempos;
  uint64_t endTick = 0;
  uint32_t tracksRead = 0;
  while (tracksRead < trackCount && !r.AtEnd()) {
    const std::string_view id = r.Take(4);
    const std::string_view chunk = r.Take(r.BigEndian(4));
    if (r.broken) return std::nullopt;
    if (id != "MTrk") continue;  // unknown chunks are skipped, as the format allows
    const std::optional<uint64_t> trackEnd = ReadTrack(chunk, tempos);
    if (!trackEnd) return std::nullopt;
    endTick = std::max(endTick, *trackEnd);
    ++tracksRead;
  }
  if (tracksRead < trackCount) return std::nullopt;

  if (division & 0x8000) {
    // Time code: frames a second in the high byte (negated), ticks a frame in the low.
    const int framesPerSecond = -static_cast<int8_t>(division >> 8);
    const int ticksPerFrame = division & 0xFF;
    if (framesPerSecond <= 0 || ticksPerFrame == 0) return std::nullopt;
    return double(endTick) * 1000.0 / (framesPerSecond * ticksPerFrame);
  }
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  return TicksToMs(endTick, division, tempos);
}

}  // namespace media

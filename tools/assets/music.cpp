// The two tunes as Standard MIDI Files, played through a General MIDI
// soundfont. Melodies are written as short note texts, harmony as chord
// charts; bass, pads, arpeggios and drums are derived from the charts.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets.h"
#include "media/data_files.h"
#include "render_tune.h"
#include "wav_midi_writers.h"

namespace assets {
namespace {

// Ticks per quarter note. EncodeSong also writes this value into the header as the file's
// division, so every tick count in both tunes is measured against it.
constexpr int kTicksPerBeat = 480;
// A sixteenth is 120 ticks. Note texts, bass steps and drum steps all count their lengths in
// these.
constexpr int kTicksPerSixteenth = kTicksPerBeat / 4;
// 160 ticks, so three triplet eighths fill exactly one beat; this is what the "t" length in a note
// text stands for.
constexpr int kTicksPerTripletEighth = kTicksPerBeat / 3;
// Every bar is four beats (1920 ticks). Charts, bass patterns and drum bars all assume 4/4, which
// matches the time signature TempoTrackEvents writes.
constexpr int kTicksPerBar = 4 * kTicksPerBeat;
// Channel 10 in one-based numbering is the General MIDI percussion channel, where a note number
// picks a drum sound rather than a pitch.
constexpr int kDrumChannel = 9;

// General MIDI programs (0-based) and drum keys used by the tunes.
namespace gm {
constexpr int kFingeredBass = 33;
constexpr int kGlockenspiel = 9;
constexpr int kMarimba = 12;
constexpr int kStrings = 48;
constexpr int kTimpani = 47;
constexpr int kTrumpet = 56;
constexpr int kTuba = 58;
constexpr int kBrassSection = 61;
constexpr int kFlute = 73;
constexpr int kKoto = 107;
}  // namespace gm

namespace drum {
// Percussion key numbers. In a drum part each Note's pitch holds one of these.
constexpr int kKick = 36;
constexpr int kSnare = 38;
constexpr int kLowFloorTom = 41;
constexpr int kClosedHat = 42;
constexpr int kLowTom = 45;
constexpr int kOpenHat = 46;
constexpr int kLowMidTom = 47;
constexpr int kHighTom = 50;
constexpr int kCrash = 49;
constexpr int kRide = 51;
constexpr int kTambourine = 54;
}  // namespace drum

struct Note {
  int start;
  int length;
  int pitch;
  int velocity;
};

// One instrument track. PartEvents sends program, volume (controller 7), pan (10) and reverb (91)
// on `channel` at tick 0, then the notes in the order they were added.
struct Part {
  std::string name;
  int channel;
  int program;
  int volume;
  int pan;
  int reverb;
  std::vector<Note> notes;
};

// key_sharps goes into the key signature meta event; both tunes pass 2, D major.
struct Song {
  int beats_per_minute;
  int key_sharps;
  std::vector<Part> parts;
};

Part MakePart(std::string name, int channel, int program, int volume, int pan, int reverb) {
  return Part{std::move(name), channel, program, volume, pan, reverb, {}};
}

void AddNote(Part& part, int start, int length, int pitch, int velocity) {
  // The length is raised to at least one tick, so a small gate can never produce a note whose
  // note-off coincides with its note-on. Velocity is clamped because accents add or subtract a few
  // steps and can leave the MIDI range.
  part.notes.push_back(Note{start, std::max(1, length), pitch, std::clamp(velocity, 1, 127)});
}

// ---------------------------------------------------------------------------
// Note texts: "F#5:4 r:2 A5:t" = F#5 for four sixteenths, a rest of two,
// A5 for a triplet eighth. C4 is middle C (60).

std::vector<std::string_view> SplitWords(std::string_view text, char separator) {
  // Splits on `separator` and trims spaces from each word. Empty words, from doubled, leading or
  // trailing separators, are dropped. For example, "D | Bm |" split on '|' gives "D" and "Bm".
  std::vector<std::string_view> words;
  size_t begin = 0;
  // Using `<=` lets the word after the last separator be read. When the text ends in a separator,
  // begin reaches size(), the final word is empty and is dropped.
  while (begin <= text.size()) {
    size_t end = text.find(separator, begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(begin, end - begin);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (!word.empty()) words.push_back(word);
    // Once no separator is left, end is size() and begin becomes size()+1, which ends the loop.
    begin = end + 1;
  }
  return words;
}

// Semitones above C for the letters A to G in that order. Only the uppercase letters A..G index
// the table.
int PitchClass(char letter) {
  constexpr int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  return kClasses[letter - 'A'];
}

// Reads a letter and optional accidental; returns the pitch class and how
// many characters it used.
int ReadPitchClass(std::string_view name, size_t& used) {
  int pitch_class = PitchClass(name[0]);
  used = 1;
  if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
    pitch_class += name[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Adding 12 before the modulo keeps flats in range: "Cb" gives 0 - 1 = -1, then (11 % 12) = 11.
  return (pitch_class + 12) % 12;
}

int ParsePitch(std::string_view name) {
  size_t used = 0;
  const int pitch_class = ReadPitchClass(name, used);
  // A single octave digit must follow the pitch name.
  const int octave = name[used] - '0';
  // Octave n starts at 12*(n+1), so C4 = 60, A4 = 60 + 9 = 69 and F#5 = 72 + 6 = 78.
  return 12 * (octave + 1) + pitch_class;
}

// Lengths are in sixteenths except "t": "12" reads as 12 * 120 = 1440 ticks, three beats.
int ParseLength(std::string_view text) {
  if (text == "t") return kTicksPerTripletEighth;
  int sixteenths = 0;
  // Reads the digits as a decimal number with no sign.
  for (char c : text) sixteenths = sixteenths * 10 + (c - '0');
  return sixteenths * kTicksPerSixteenth;
}

// Downbeats a little stronger than offbeats, so lines do not sound typed in.
int AccentedVelocity(int velocity, int tick) {
  // The bar's first tick gets +8, the other beats +3, and anything between them -3. With velocity
  // 96 that gives 104 at tick 0, 99 at tick 480 and 93 at tick 240.
  if (tick % kTicksPerBar == 0) return velocity + 8;
  if (tick % kTicksPerBeat == 0) return velocity + 3;
  return velocity - 3;
}

// Adds a melody written as a note text; returns the tick where it ends.
// `gate` is the sounding share of each written length, in percent.
int AddPhrase(Part& part, int start, std::string_view phrase, int velocity, int gate, int transpose = 0) {
  // tick walks through the phrase; a rest advances it without adding a note.
  int tick = start;
  for (std::string_view token : SplitWords(phrase, ' ')) {
    const size_t colon = token.find(':');
    // Everything after the colon is the length; everything before it is the pitch name or "r".
    const int length = ParseLength(token.substr(colon + 1));
    const std::string_view pitch = token.substr(0, colon);
    if (pitch != "r")
      AddNote(part, tick, length * gate / 100, ParsePitch(pitch) + transpose, AccentedVelocity(velocity, tick));
    tick += length;
  }
  // The callers in this file ignore the end tick and advance by the chart's bar count instead.
  return tick;
}

// ---------------------------------------------------------------------------
// Chord charts: "D | Bm | Em7 A" = one bar of D, one of Bm, then half a bar
// each of Em7 and A.

struct Chord {
  int root;                    // pitch class
  std::vector<int> intervals;  // semitones above the root, root included
  // start and length are in ticks, laid out by ParseChart.
  int start;
  int length;
};

// Takes the name's suffix after the root. Anything not listed, including an empty suffix, gives a
// major triad, so "A7" is a dominant seventh and "F#m" a minor triad.
std::vector<int> ChordIntervals(std::string_view quality) {
  if (quality == "m") return {0, 3, 7};
  if (quality == "7") return {0, 4, 7, 10};
  if (quality == "m7") return {0, 3, 7, 10};
  return {0, 4, 7};
}

// Bars are split on '|'; each bar's chord names share it equally. "Em7 A" gives two chords of 960
// ticks each.
std::vector<Chord> ParseChart(std::string_view chart, int start) {
  std::vector<Chord> chords;
  int bar_start = start;
  for (std::string_view bar : SplitWords(chart, '|')) {
    const std::vector<std::string_view> names = SplitWords(bar, ' ');
    // Integer division. Three names in a bar would get 640 ticks each, and because bar_start still
    // advances by a whole bar, rounding can never drift across bars.
    const int length = kTicksPerBar / static_cast<int>(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      size_t used = 0;
      // ReadPitchClass reports how many characters the root took, so the rest of the name is the
      // quality: "F#m" gives root 6 and quality "m".
      const int root = ReadPitchClass(names[i], used);
      chords.push_back(Chord{root, ChordIntervals(names[i].substr(used)), bar_start + static_cast<int>(i) * length, length});
    }
    bar_start += kTicksPerBar;
  }
  return chords;
}

// Counts bars the same way ParseChart splits them, so section lengths here agree with where the
// chords were laid.
int BarCount(std::string_view chart) { return static_cast<int>(SplitWords(chart, '|').size()); }

// Lowest pitch of this class at or above `floor`.
int PlaceAbove(int pitch_class, int floor) { return floor + ((pitch_class - floor) % 12 + 12) % 12; }

// Chord tones stacked upward from `floor`: close voicings that stay in one
// register, so changes move by small steps.
std::vector<int> Voicing(const Chord& chord, int floor) {
  // Each tone is placed at the lowest pitch of its class at or above floor, then sorted. For D
  // major at floor 57, D becomes 62, F# becomes 66 and A becomes 57, giving 57, 62, 66, an
  // inversion rather than root position.
  std::vector<int> pitches;
  for (int interval : chord.intervals) pitches.push_back(PlaceAbove(chord.root + interval, floor));
  std::sort(pitches.begin(), pitches.end());
  return pitches;
}

// Every chord tone is held for the whole chord at one velocity, with no accent.
void AddPad(Part& part, const std::vector<Chord>& chords, int floor, int velocity) {
  for (const Chord& chord : chords)
    for (int pitch : Voicing(chord, floor)) AddNote(part, chord.start, chord.length, pitch, velocity);
}

// Chord tones in eighths, up and back, with the octave on top.
void AddArpeggio(Part& part, const std::vector<Chord>& chords, int floor, int velocity, int step_ticks) {
  // Indexes into four tones: the three lowest chord tones, then the lowest an octave up (index 3).
  // The pattern climbs 0-1-2-3 and then turns back down.
  constexpr int kOrder[] = {0, 1, 2, 3, 2, 1, 2, 1};
  for (const Chord& chord : chords) {
    std::vector<int> tones = Voicing(chord, floor);
    // A seventh chord's voicing has four tones; keeping the lowest three leaves room for the added
    // octave, so kOrder always finds exactly four entries. For a triad this changes nothing.
    tones.resize(3);
    tones.push_back(tones[0] + 12);
    // Steps cover the chord's whole length. With eighth steps (240 ticks) a full-bar chord gets 8
    // steps, while a half-bar chord gets 4 and plays only the rising half of kOrder.
    for (int step = 0; step * step_ticks < chord.length; ++step) {
      const int tick = chord.start + step * step_ticks;
      // The 90% gate separates consecutive steps; the accent follows each step's tick.
      AddNote(part, tick, step_ticks * 9 / 10, tones[kOrder[step % 8]], AccentedVelocity(velocity, tick));
    }
  }
}

// ---------------------------------------------------------------------------
// Bass lines: a rhythm of chord roles repeated over each chord.

enum class BassRole { kRoot, kFifth, kOctave };

// Offsets and lengths in sixteenths, so a full-bar chord spans 16. Each pattern is laid afresh
// from every chord's start.
struct BassStep {
  int offset;  // sixteenths from the chord's start
  int length;  // sixteenths
  BassRole role;
};

using BassPattern = std::vector<BassStep>;

// A single whole-bar root. On a half-bar chord AddBass trims it to the chord's length.
const BassPattern kHeldBass = {{0, 16, BassRole::kRoot}};
const BassPattern kBouncingBass = {{0, 3, BassRole::kRoot},  {4, 2, BassRole::kRoot},  {6, 2, BassRole::kFifth},
                                   {8, 3, BassRole::kOctave}, {12, 2, BassRole::kFifth}, {14, 2, BassRole::kRoot}};
const BassPattern kDrivingBass = {{0, 2, BassRole::kRoot},  {2, 2, BassRole::kRoot}, {4, 2, BassRole::kOctave},
                                  {6, 2, BassRole::kRoot},  {8, 2, BassRole::kRoot}, {10, 2, BassRole::kRoot},
                                  {12, 2, BassRole::kOctave}, {14, 2, BassRole::kFifth}};
const BassPattern kHalfTimeBass = {{0, 6, BassRole::kRoot}, {6, 2, BassRole::kRoot}, {8, 4, BassRole::kFifth},
                                   {12, 4, BassRole::kRoot}};
const BassPattern kMarchBass = {{0, 4, BassRole::kRoot}, {8, 4, BassRole::kFifth}};

// The root is placed at or above floor (38 in both tunes, which is D2). The fifth and octave are
// added from there, so a fifth can sit up to 18 semitones above floor.
int BassPitch(const Chord& chord, BassRole role, int floor) {
  const int root = PlaceAbove(chord.root, floor);
  if (role == BassRole::kFifth) return root + 7;
  if (role == BassRole::kOctave) return root + 12;
  return root;
}

void AddBass(Part& part, const std::vector<Chord>& chords, const BassPattern& pattern, int floor, int velocity) {
  for (const Chord& chord : chords) {
    for (const BassStep& step : pattern) {
      const int offset = step.offset * kTicksPerSixteenth;
      // Steps starting at or past the chord's end are skipped, and the last one kept is trimmed. A
      // bar pattern therefore fits a half-bar chord: kBouncingBass on 960 ticks plays only its
      // steps at sixteenths 0, 4 and 6.
      if (offset >= chord.length) continue;
      const int length = std::min(step.length * kTicksPerSixteenth, chord.length - offset);
      const int tick = chord.start + offset;
      // The 90% gate separates repeated roots; the accent follows the step's tick.
      AddNote(part, tick, length * 9 / 10, BassPitch(chord, step.role, floor), AccentedVelocity(velocity, tick));
    }
  }
}

// ---------------------------------------------------------------------------
// Drums: one text line of sixteen steps per instrument and bar.
// 'X' accent, 'x' normal, 'o' ghost, '.' silent.

struct DrumLine {
  // The key to play, and one character per sixteenth starting at the bar's first tick.
  int key;
  std::string_view steps;
};

using DrumBar = std::vector<DrumLine>;

// Each character is one sixteenth; every hit lasts one sixteenth, whatever its strength.
void AddDrumBar(Part& drums, int bar_start, const DrumBar& bar) {
  for (const DrumLine& line : bar) {
    for (size_t step = 0; step < line.steps.size(); ++step) {
      const char hit = line.steps[step];
      if (hit == '.') continue;
      // 'X' gives 112 and 'x' gives 88. Any other character that is not '.' is treated as a ghost
      // at 56.
      const int velocity = hit == 'X' ? 112 : hit == 'x' ? 88 : 56;
      AddNote(drums, bar_start + static_cast<int>(step) * kTicksPerSixteenth, kTicksPerSixteenth, line.key, velocity);
    }
  }
}

// A crash one beat long at velocity 100.
void AddCrash(Part& drums, int tick) { AddNote(drums, tick, kTicksPerBeat, drum::kCrash, 100); }

// ---------------------------------------------------------------------------
// bgm2: the game tune, D major, with a koto and a pentatonic melody.

enum class Feel { kIntro, kGroove, kDrive, kBridge, kEnding };

// One stretch of the game tune. Its chart sets both its length in bars and its harmony; its feel
// picks the bass pattern and the drum bars.
struct Section {
  std::string_view chart;
  Feel feel;
  std::string_view flute;  // melody for the flute; empty while it rests
  std::string_view koto;   // melody for the koto; empty while it accompanies
  int koto_transpose;      // lets the koto double the flute an octave down
  bool marimba;            // bouncing arpeggio under the melody
};

constexpr std::string_view kIntroKoto =
    "B5:2 A5:2 F#5:2 E5:2 D5:2 E5:2 F#5:2 A5:2 "
    "C#6:2 B5:2 A5:2 E5:2 C#5:2 E5:2 A5:4 "
    "D6:6 A5:2 F#5:4 A5:4 "
    "E5:8 r:8";

constexpr std::string_view kVerseChart = "D | Bm | G | A | D | Bm | Em7 | A";
constexpr std::string_view kVerseMelody =
    "A4:4 D5:2 E5:2 F#5:4 E5:2 D5:2 "
    "F#5:6 E5:2 D5:4 B4:4 "
    "D5:4 B4:2 D5:2 E5:4 G5:2 F#5:2 "
    "E5:12 r:4 "
    "A4:4 D5:2 E5:2 F#5:4 A5:4 "
    "B5:6 A5:2 F#5:4 D5:4 "
    "E5:4 G5:2 F#5:2 E5:4 D5:2 B4:2 "
    "C#5:4 D5:2 E5:10";

// The answering verse climbs higher and comes home to D.
constexpr std::string_view kAnswerChart = "D | Bm | G | A | F#m | Bm | G A | D";
constexpr std::string_view kAnswerMelody =
    "A4:4 D5:2 E5:2 F#5:4 E5:2 D5:2 "
    "F#5:6 E5:2 D5:4 B4:4 "
    "D5:4 B4:2 D5:2 E5:4 G5:2 F#5:2 "
    "E5:8 r:2 A4:2 B4:2 C#5:2 "
    "F#5:4 A5:4 C#6:6 B5:2 "
    "B5:8 A5:2 F#5:2 D5:4 "
    "E5:4 D5:2 E5:2 F#5:4 E5:2 C#5:2 "
    "D5:12 r:4";

// The chorus: the koto's quick alternations over IV-V-iii-vi.
constexpr std::string_view kChorusChart = "G | A | F#m | Bm | Em7 | F#m | G | A";
constexpr std::string_view kChorusMelody =
    "B4:2 D5:2 B4:2 D5:2 E5:4 D5:2 B4:2 "
    "C#5:2 E5:2 C#5:2 E5:2 F#5:4 E5:4 "
    "A5:3 F#5:3 E5:2 F#5:4 C#5:4 "
    "D5:3 B4:3 A4:2 B4:8 "
    "G5:2 B5:2 G5:2 B5:2 A5:4 G5:2 E5:2 "
    "A5:2 C#6:2 A5:2 C#6:2 B5:4 A5:4 "
    "B5:3 A5:3 F#5:2 E5:3 D5:3 B4:2 "
    "C#5:4 E5:4 A5:8";

// A calmer minor-coloured bridge: long flute notes over a slow koto.
constexpr std::string_view kBridgeChart = "Bm | G | D | A | Bm | G | Em7 | A";
constexpr std::string_view kBridgeMelody =
    "F#5:8 E5:4 D5:4 "
    "B4:8 D5:4 E5:4 "
    "F#5:6 A5:2 F#5:4 E5:4 "
    "E5:12 r:4 "
    "F#5:8 A5:4 B5:4 "
    "D6:6 B5:2 A5:4 F#5:4 "
    "G5:4 F#5:4 E5:4 D5:4 "
    "E5:8 C#5:4 A4:4";

constexpr std::string_view kEndingChart = "G | A | D";
constexpr std::string_view kEndingMelody =
    "D5:4 B4:2 D5:2 E5:4 G5:2 F#5:2 "
    "E5:4 A5:2 B5:2 C#6:4 B5:2 C#6:2 "
    "D6:16";

// Sections play back to back in this order, each starting where the bar counts of those before it
// end. The intro's koto text fills its four bars exactly (16 sixteenths per bar); the first chorus
// is led by the koto alone, the second by flute and koto together.
const std::vector<Section> kGameTuneSections = {
    {"G | A | D | A", Feel::kIntro, "", kIntroKoto, 0, false},
    {kVerseChart, Feel::kGroove, kVerseMelody, "", 0, true},
    {kAnswerChart, Feel::kGroove, kAnswerMelody, "", 0, true},
    {kChorusChart, Feel::kDrive, "", kChorusMelody, 0, true},
    {kBridgeChart, Feel::kBridge, kBridgeMelody, "", 0, false},
    {kChorusChart, Feel::kDrive, kChorusMelody, kChorusMelody, 0, true},
    {kAnswerChart, Feel::kGroove, kAnswerMelody, kAnswerMelody, -12, true},
    {kEndingChart, Feel::kEnding, kEndingMelody, "", 0, false},
};

// Each line is sixteen steps for one key, read by AddDrumBar.
const DrumBar kLightBar = {{drum::kKick, "X..............."}, {drum::kClosedHat, "o.o.o.o.o.o.o.o."}};
const DrumBar kGrooveBar = {{drum::kKick, "X.....x.X......."},
                            {drum::kSnare, "....X.......X..."},
                            {drum::kClosedHat, "x.o.x.o.x.o.x..."},
                            {drum::kOpenHat, "..............o."}};
const DrumBar kDriveBar = {{drum::kKick, "X.....x.X.x...x."},
                           {drum::kSnare, "....X.......X..."},
                           {drum::kClosedHat, "x.x.x.x.x.x.x.x."},
                           {drum::kTambourine, "....o.......o..."}};
const DrumBar kBridgeBar = {{drum::kKick, "X.........x....."},
                            {drum::kSnare, "........x......."},
                            {drum::kRide, "o...o...o...o..."}};
const DrumBar kSmallFill = {{drum::kKick, "X.....x.X......."},
                            {drum::kSnare, "....X...x.x.xoxx"},
                            {drum::kClosedHat, "x.o.x.o........."}};
const DrumBar kTomFill = {{drum::kKick, "X.....x.X......X"},
                          {drum::kSnare, "....X...x.xx...."},
                          {drum::kHighTom, "............x..."},
                          {drum::kLowMidTom, ".............x.."},
                          {drum::kLowTom, "..............x."},
                          {drum::kLowFloorTom, "...............x"},
                          {drum::kClosedHat, "x.o.x.o........."}};
const DrumBar kFinalHit = {{drum::kKick, "X..............."}, {drum::kSnare, "X..............."}};

const DrumBar& SectionBeat(Feel feel, int bar, int bar_count) {
  // The intro plays light bars for its first half and groove bars after: of four bars, two and
  // two. kEnding and kGroove both fall through to the groove bar.
  if (feel == Feel::kIntro) return bar < bar_count / 2 ? kLightBar : kGrooveBar;
  if (feel == Feel::kDrive) return kDriveBar;
  if (feel == Feel::kBridge) return kBridgeBar;
  return kGrooveBar;
}

// Fills mark section ends; toms before the bigger changes of mood.
const DrumBar& DrumBarFor(Feel feel, Feel next_feel, int bar, int bar_count) {
  // In the ending, the last bar is the final hit and the one before it a small fill. In every
  // other section only the last bar is a fill: toms when the next feel differs or after the intro,
  // otherwise the small fill. Verse to answer (groove to groove) gets the small fill; answer to
  // chorus (groove to drive) gets toms.
  if (feel == Feel::kEnding && bar == bar_count - 1) return kFinalHit;
  if (feel == Feel::kEnding && bar == bar_count - 2) return kSmallFill;
  if (bar != bar_count - 1) return SectionBeat(feel, bar, bar_count);
  if (next_feel != feel || feel == Feel::kIntro) return kTomFill;
  return kSmallFill;
}

// Each part has its own channel (0 to 4, drums on 9), so every program change and controller
// setting stays with its own part.
struct GameTuneParts {
  Part flute = MakePart("Flute", 0, gm::kFlute, 120, 64, 55);
  Part koto = MakePart("Koto", 1, gm::kKoto, 122, 46, 45);
  Part marimba = MakePart("Marimba", 2, gm::kMarimba, 120, 84, 45);
  Part pad = MakePart("Strings", 3, gm::kStrings, 78, 64, 70);
  Part bass = MakePart("Bass", 4, gm::kFingeredBass, 116, 64, 15);
  Part drums = MakePart("Drums", kDrumChannel, 0, 112, 64, 30);
};

// kIntro and kEnding both get the held root here; AddSectionHarmony handles the ending separately.
const BassPattern& BassFor(Feel feel) {
  if (feel == Feel::kDrive) return kDrivingBass;
  if (feel == Feel::kBridge) return kHalfTimeBass;
  if (feel == Feel::kGroove) return kBouncingBass;
  return kHeldBass;
}

void AddSectionHarmony(GameTuneParts& parts, const Section& section, const std::vector<Chord>& chords) {
  // Strings are voiced from floor 57 and played a little louder in the bridge.
  AddPad(parts.pad, chords, 57, section.feel == Feel::kBridge ? 52 : 46);
  if (section.feel == Feel::kEnding) {
    // Keep bouncing up to the last chord, then hold it.
    AddBass(parts.bass, {chords.begin(), chords.end() - 1}, kBouncingBass, 38, 92);
    AddBass(parts.bass, {chords.back()}, kHeldBass, 38, 96);
  } else {
    AddBass(parts.bass, chords, BassFor(section.feel), 38, 92);
  }
  // The marimba plays eighth-step arpeggios from floor 62 where the section asks for them. In the
  // bridge the koto, which has no melody there, plays quarter-step arpeggios from floor 55.
  if (section.marimba) AddArpeggio(parts.marimba, chords, 62, 84, kTicksPerBeat / 2);
  if (section.feel == Feel::kBridge) AddArpeggio(parts.koto, chords, 55, 70, kTicksPerBeat);
}

void AddSectionDrums(Part& drums, const Section& section, Feel next_feel, int start) {
  // The bar count tells DrumBarFor which bar is last.
  const int bar_count = BarCount(section.chart);
  for (int bar = 0; bar < bar_count; ++bar)
    AddDrumBar(drums, start + bar * kTicksPerBar, DrumBarFor(section.feel, next_feel, bar, bar_count));
  // A crash marks every section's downbeat except the intro's.
  if (section.feel != Feel::kIntro) AddCrash(drums, start);
}

Song MakeGameTune() {
  GameTuneParts parts;
  int start = 0;
  for (size_t i = 0; i < kGameTuneSections.size(); ++i) {
    const Section& section = kGameTuneSections[i];
    // The last section sees kEnding as its next feel. It is itself kEnding, so DrumBarFor's ending
    // branches decide its bars either way.
    const Feel next_feel = i + 1 < kGameTuneSections.size() ? kGameTuneSections[i + 1].feel : Feel::kEnding;
    AddSectionHarmony(parts, section, ParseChart(section.chart, start));
    AddSectionDrums(parts.drums, section, next_feel, start);
    // The flute plays at gate 92 for slight separation. The koto plays full lengths at gate 100
    // and takes the section's transpose.
    if (!section.flute.empty()) AddPhrase(parts.flute, start, section.flute, 96, 92);
    if (!section.koto.empty()) AddPhrase(parts.koto, start, section.koto, 100, 100, section.koto_transpose);
    // Advances by the chart's whole bars rather than by where a melody ends, so every section
    // starts on a bar line even when its texts are shorter.
    start += BarCount(section.chart) * kTicksPerBar;
  }
  // One more crash, on the downbeat of the final bar's D chord.
  AddCrash(parts.drums, start - kTicksPerBar);
  // The tune runs at 132 bpm with two sharps. The order of the parts is the order of their tracks
  // after the tempo track.
  return Song{132, 2, {parts.flute, parts.koto, parts.marimba, parts.pad, parts.bass, parts.drums}};
}

// ---------------------------------------------------------------------------
// bgm3: the new-record fanfare, D major, trumpets over a march.

constexpr std::string_view kFanfareCallChart = "D | A7";
// Three triplet eighths (480) plus three quarters (1440) fill the first bar exactly; the second
// bar works out the same way.
constexpr std::string_view kFanfareCall =
    "A4:t A4:t A4:t D5:4 F#5:4 A5:4 "
    "G5:t F#5:t E5:t A5:12";

constexpr std::string_view kFanfareThemeChart = "D | G | A | D";
constexpr std::string_view kFanfareTheme =
    "D5:6 F#5:2 A5:4 F#5:4 "
    "G5:6 B5:2 D6:4 B5:4 "
    "A5:4 G5:2 F#5:2 E5:4 C#5:4 "
    "F#5:4 E5:2 D5:2 A5:8";

constexpr std::string_view kFanfareRiseChart = "G | A | F#m Bm | Em7 A7";
constexpr std::string_view kFanfareRise =
    "B5:6 A5:2 G5:4 B5:4 "
    "C#6:6 B5:2 A5:4 C#6:4 "
    "C#6:4 A5:2 C#6:2 B5:4 F#5:4 "
    "G5:4 F#5:2 E5:2 C#5:4 E5:4";

constexpr std::string_view kFanfareCodaChart = "G | A | D";
constexpr std::string_view kFanfareCoda =
    "B5:t B5:t B5:t D6:4 B5:4 G5:4 "
    "C#6:t C#6:t C#6:t E6:4 C#6:4 A5:4 "
    "D6:12 D6:2 r:2";

const DrumBar kMarchBar = {{drum::kKick, "X.......x......."},
                           {drum::kSnare, "o...X..oo...X.o."},
                           {drum::kClosedHat, "x.x.x.x.x.x.x.x."}};
const DrumBar kRollBar = {{drum::kKick, "X.......x......."},
                          {drum::kSnare, "o...X...xoxoxxXX"},
                          {drum::kClosedHat, "x.x.x.x........."}};

struct FanfareSection {
  std::string_view chart;
  std::string_view melody;
  bool glockenspiel;  // sparkle an octave up on the last theme and the coda
};

// Five sections totalling 2 + 4 + 4 + 4 + 3 = 17 bars. The glockenspiel joins only on the repeated
// theme and the coda.
const std::vector<FanfareSection> kFanfareSections = {
    {kFanfareCallChart, kFanfareCall, false},  {kFanfareThemeChart, kFanfareTheme, false},
    {kFanfareRiseChart, kFanfareRise, false},  {kFanfareThemeChart, kFanfareTheme, true},
    {kFanfareCodaChart, kFanfareCoda, true},
};

// Trumpet to timpani take channels 0 to 5 and the drums take 9, so each part keeps its own
// program.
struct FanfareParts {
  Part trumpet = MakePart("Trumpet", 0, gm::kTrumpet, 122, 64, 50);
  Part glockenspiel = MakePart("Glockenspiel", 1, gm::kGlockenspiel, 120, 80, 55);
  Part brass = MakePart("Brass", 2, gm::kBrassSection, 118, 48, 50);
  Part strings = MakePart("Strings", 3, gm::kStrings, 70, 64, 65);
  Part tuba = MakePart("Tuba", 4, gm::kTuba, 120, 64, 25);
  Part timpani = MakePart("Timpani", 5, gm::kTimpani, 118, 64, 45);
  Part drums = MakePart("Drums", kDrumChannel, 0, 108, 64, 30);
};

// Short brass chords on the off-beats, the "pah" to the tuba's "oom".
void AddBrassStabs(Part& brass, const std::vector<Chord>& chords) {
  // Stabs fall on beats 1 and 3 counted from zero, the second and fourth beats of a bar, each half
  // a beat long and voiced from floor 58. A half-bar chord gets only beat 1.
  for (const Chord& chord : chords)
    for (int beat = 1; beat * kTicksPerBeat < chord.length; beat += 2)
      for (int pitch : Voicing(chord, 58)) AddNote(brass, chord.start + beat * kTicksPerBeat, kTicksPerBeat / 2, pitch, 92);
}

void AddTimpaniRoll(Part& timpani, int start, int length, int pitch) {
  // One stroke every 60 ticks, a thirty-second. Velocity climbs linearly from 50 toward 90 across
  // the roll.
  for (int tick = start; tick < start + length; tick += kTicksPerSixteenth / 2)
    AddNote(timpani, tick, kTicksPerSixteenth / 2, pitch, 50 + 40 * (tick - start) / length);
}

void AddFanfareSection(FanfareParts& parts, const FanfareSection& section, int start, bool is_last) {
  const std::vector<Chord> chords = ParseChart(section.chart, start);
  const int bar_count = BarCount(section.chart);
  // The trumpet plays at gate 88. The glockenspiel doubles the same text an octave up at gate 60,
  // so its notes ring short.
  AddPhrase(parts.trumpet, start, section.melody, 100, 88);
  if (section.glockenspiel) AddPhrase(parts.glockenspiel, start, section.melody, 96, 60, 12);
  AddPad(parts.strings, chords, 57, 48);
  AddBass(parts.tuba, chords, kMarchBass, 38, 96);
  // The coda gets no off-beat stabs; the brass of its last chord comes from AddFanfareFinalChord.
  if (!is_last) AddBrassStabs(parts.brass, chords);
  // One timpani stroke on each section's downbeat, on the first chord's root placed at or above
  // 40.
  AddNote(parts.timpani, start, kTicksPerBeat, PlaceAbove(chords.front().root, 40), 100);
  AddCrash(parts.drums, start);
  for (int bar = 0; bar < bar_count; ++bar) {
    const bool last_bar = bar == bar_count - 1;
    // The last bar of the whole tune gets the final hit; the last bar of every other section gets
    // the snare roll.
    const DrumBar& beat = is_last && last_bar ? kFinalHit : last_bar ? kRollBar : kMarchBar;
    AddDrumBar(parts.drums, start + bar * kTicksPerBar, beat);
  }
}

// The last chord: held over a swelling timpani roll, then one short
// hit of the whole band on the fourth beat.
void AddFanfareFinalChord(FanfareParts& parts, const Chord& chord) {
  // For a full-bar chord the hold is three beats (1440 ticks), and the button falls on the fourth
  // beat, 1440 ticks in.
  const int hold = chord.length - kTicksPerBeat;
  const int button = chord.start + hold;
  for (int pitch : Voicing(chord, 58)) {
    // Held notes stop a sixteenth before the button, so the button attacks each pitch afresh.
    AddNote(parts.brass, chord.start, hold - kTicksPerSixteenth, pitch, 92);
    AddNote(parts.brass, button, kTicksPerBeat / 2, pitch, 104);
  }
  // The roll starts half a beat in and runs up to the button, where one louder stroke takes over.
  AddTimpaniRoll(parts.timpani, chord.start + kTicksPerBeat / 2, hold - kTicksPerBeat / 2, 38);
  AddNote(parts.timpani, button, kTicksPerBeat / 2, 38, 112);
  AddNote(parts.drums, button, kTicksPerBeat / 2, drum::kKick, 112);
  AddNote(parts.drums, button, kTicksPerBeat / 2, drum::kSnare, 100);
  AddCrash(parts.drums, button);
}

Song MakeFanfareTune() {
  FanfareParts parts;
  int start = 0;
  for (size_t i = 0; i < kFanfareSections.size(); ++i) {
    const bool is_last = i + 1 == kFanfareSections.size();
    AddFanfareSection(parts, kFanfareSections[i], start, is_last);
    start += BarCount(kFanfareSections[i].chart) * kTicksPerBar;
  }
  // Re-parses the coda chart at the coda's own start, three bars before the end since the coda has
  // three bars, to get its last chord with the right start tick.
  AddFanfareFinalChord(parts, ParseChart(kFanfareCodaChart, start - 3 * kTicksPerBar).back());
  // The fanfare runs at 126 bpm with two sharps.
  return Song{126, 2, {parts.trumpet, parts.glockenspiel, parts.brass, parts.strings, parts.tuba, parts.timpani, parts.drums}};
}

// ---------------------------------------------------------------------------
// Standard MIDI File output

struct MidiEvent {
  int tick;
  int order;  // at equal ticks: setup first, then note-offs, then note-ons
  Bytes data;
};

// MIDI variable-length quantity: seven bits per byte, most significant group first, with the top
// bit set on every byte but the last. 200 becomes 0x81 0x48, and 0 becomes a single 0x00.
void AppendVariableLength(Bytes& out, std::uint32_t value) {
  Bytes reversed{static_cast<std::uint8_t>(value & 0x7F)};
  while ((value >>= 7) != 0) reversed.push_back(static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
  out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

// Meta event layout: 0xFF, type, payload length as a variable-length number, then the payload.
// Order 0 sorts it before everything else at the same tick.
MidiEvent MetaEvent(int tick, std::uint8_t type, const Bytes& payload) {
  Bytes data{0xFF, type};
  AppendVariableLength(data, static_cast<std::uint32_t>(payload.size()));
  data.insert(data.end(), payload.begin(), payload.end());
  return MidiEvent{tick, 0, data};
}

// Meta type 0x03 is the track name.
MidiEvent TrackName(std::string_view name) {
  Bytes text;
  AppendText(text, name);
  return MetaEvent(0, 0x03, text);
}

// Order 1 places controllers after tick-0 meta events and before any note.
MidiEvent ControlChange(int channel, int controller, int value) {
  return MidiEvent{0, 1, {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(controller),
                          static_cast<std::uint8_t>(value)}};
}

// Events end at `end_tick` with End of Track, shared by every track so the
// player sees the tune stop right after its final chord.
Bytes EncodeTrack(std::vector<MidiEvent> events, int end_tick) {
  // Stable, so events with equal tick and order keep their insertion order, such as the
  // controllers in PartEvents. A note-off (order 2) sorts before a note-on (order 3) at the same
  // tick, so a repeated pitch ends the old note rather than cutting off the new one.
  std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  // End of Track is appended after sorting, so it is always last; end_tick lies past every
  // note-off.
  events.push_back(MetaEvent(end_tick, 0x2F, {}));
  Bytes body;
  int previous = 0;
  for (const MidiEvent& event : events) {
    // Each event is written as a delta from the one before it.
    AppendVariableLength(body, static_cast<std::uint32_t>(event.tick - previous));
    body.insert(body.end(), event.data.begin(), event.data.end());
    previous = event.tick;
  }
  Bytes track;
  AppendText(track, "MTrk");
  // The chunk length is the body's size as four big-endian bytes.
  AppendBigEndian(track, static_cast<std::uint32_t>(body.size()), 4);
  track.insert(track.end(), body.begin(), body.end());
  return track;
}

std::vector<MidiEvent> TempoTrackEvents(const Song& song) {
  Bytes tempo;
  // Tempo is microseconds per quarter in three bytes: 60000000 / 132 = 454545.
  AppendBigEndian(tempo, static_cast<std::uint32_t>(60000000 / song.beats_per_minute), 3);
  // The time signature is 4/4, with the denominator written as a power of two (2 for a quarter),
  // 24 clocks per click and 8 thirty-seconds per quarter. The key signature is key_sharps with 0
  // for major.
  return {TrackName("Tempo"), MetaEvent(0, 0x58, {4, 2, 24, 8}),
          MetaEvent(0, 0x59, {static_cast<std::uint8_t>(song.key_sharps), 0}), MetaEvent(0, 0x51, tempo)};
}

std::vector<MidiEvent> PartEvents(const Part& part) {
  // A channel message's status byte holds the message kind in the high nibble and the channel in
  // the low one.
  const auto status = [&](int kind) { return static_cast<std::uint8_t>(kind | part.channel); };
  // At tick 0: the track name, a program change, then volume (7), pan (10), reverb send (91) and
  // controller 93 set to 0.
  std::vector<MidiEvent> events = {
      TrackName(part.name),
      MidiEvent{0, 1, {status(0xC0), static_cast<std::uint8_t>(part.program)}},
      ControlChange(part.channel, 7, part.volume),
      ControlChange(part.channel, 10, part.pan),
      ControlChange(part.channel, 91, part.reverb),
      ControlChange(part.channel, 93, 0),
  };
  for (const Note& note : part.notes) {
    const auto pitch = static_cast<std::uint8_t>(note.pitch);
    // Each note gives a note-on at its start (order 3) and a note-off at its end (order 2) with
    // release velocity 64.
    events.push_back(MidiEvent{note.start, 3, {status(0x90), pitch, static_cast<std::uint8_t>(note.velocity)}});
    events.push_back(MidiEvent{note.start + note.length, 2, {status(0x80), pitch, 64}});
  }
  return events;
}

// The latest note end over every part; 0 for a song with no notes.
int LastNoteOff(const Song& song) {
  int last = 0;
  for (const Part& part : song.parts)
    for (const Note& note : part.notes) last = std::max(last, note.start + note.length);
  return last;
}

Bytes EncodeSong(const Song& song) {
  // A quarter beat after the last note-off: the game restarts the tune soon after.
  const int end_tick = LastNoteOff(song) + kTicksPerBeat / 4;
  Bytes out;
  AppendText(out, "MThd");
  AppendBigEndian(out, 6, 4);
  // Each header field is big-endian: chunk length 6, then format.
  AppendBigEndian(out, 1, 2);  // format 1: a tempo track plus one track per part
  // One track more than there are parts, for the tempo track.
  AppendBigEndian(out, static_cast<std::uint32_t>(song.parts.size() + 1), 2);
  // The division, in ticks per quarter.
  AppendBigEndian(out, kTicksPerBeat, 2);
  const Bytes tempo_track = EncodeTrack(TempoTrackEvents(song), end_tick);
  out.insert(out.end(), tempo_track.begin(), tempo_track.end());
  for (const Part& part : song.parts) {
    const Bytes track = EncodeTrack(PartEvents(part), end_tick);
    out.insert(out.end(), track.begin(), track.end());
  }
  return out;
}

}  // namespace

namespace {

// The MIDI file, which the game names and reads the length of, and beside it
// the same tune rendered, which the game plays.
bool WriteTune(const std::string& dir, const char* midiName, const char* renderedName, const Song& song) {
  // The MIDI file is saved first; because of &&, rendering is attempted only when that save
  // succeeds.
  const Bytes midi = EncodeSong(song);
  // The renderer reads the same bytes through a character view.
  const std::string_view bytes(reinterpret_cast<const char*>(midi.data()), midi.size());
  return SaveBytes(dir + "/" + midiName, midi) && WriteRenderedTune(bytes, dir + "/" + renderedName);
}

}  // namespace

// The game tune is written first; the record tune is made only if that succeeds.
bool WriteMusic(const std::string& dir) {
  return WriteTune(dir, media::kGameTuneFile, media::kGameTuneRendered, MakeGameTune()) &&
         WriteTune(dir, media::kRecordTuneFile, media::kRecordTuneRendered, MakeFanfareTune());
}

}  // namespace assets

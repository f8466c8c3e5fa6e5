// The music: the exact command texts of each operation, the once-a-second
// loop check that restarts an ended song, switching it off and on with Z,
// a missing tune, the parsing of the commands, the length of a MIDI file,
// and the real back end carrying the commands out on the rendered tunes.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/paths.h"
#include "input/dispatch.h"
#include "media/data_files.h"
#include "media/midi_length.h"
#include "media/music.h"
#include "media/music_command.h"
#include "media/sdl_platform.h"
#include "test_support.h"

namespace {

using Commands = std::vector<std::string>;
using media::MusicVerb;
using testing_support::HeadlessGame;
using testing_support::MidiDelta;
using testing_support::MidiFile;
using testing_support::RunSim;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// Tests the music layer through the command texts it passes to Platform::SendMusic: the headless
// platform records each text in p.music, so most tests clear that log, act, and compare the log
// with an exact list. Passes through frame::LoopPass show when the periodic status check runs and
// when it restarts an ended song, and the Z key is fed through input::DispatchEvent.
// ParseMusicCommand and MidiLengthMs are checked on their own inputs. SdlPlatform is driven on
// SDL's dummy audio driver to show the same commands acting on SDL_mixer, including tunes whose
// files are missing or damaged.
constexpr media::InputEvent kZ{media::InputKind::KeyDown, media::kKeyZ, 0.0};
// Every loop check starts with this status query, and the tests recognise a check by it.
constexpr const char* kStatus = "status song mode";

struct OperationCase {
  const char* what;
  std::function<void(media::Platform&)> run;
  Commands sent;
};

class MusicOperations : public testing::TestWithParam<OperationCase> {};

TEST_P(MusicOperations, SendExactlyTheseCommands) {
  TempDir dir;
  media::HeadlessPlatform p(dir.path, testing_support::AssetDir());
  p.SendMusic("open \"/x/data/bgm2.mid\" alias song", nullptr);  // a song is open and never ends
  p.SendMusic("play song", nullptr);
  // Cleared after the song is opened and played, so only the commands of the operation under test
  // are compared.
  p.music.clear();
  GetParam().run(p);
  EXPECT_EQ(p.music, GetParam().sent);
}

// A check on a playing song sends only the status query, and with no song open nothing follows
// that query. After a stop, the status finds the song not playing, and a seek to 0 and a play
// restart it. PlayMusic stops and closes the open song before opening the new path.
INSTANTIATE_TEST_SUITE_P(
    Texts, MusicOperations,
    testing::Values(
        OperationCase{"PlayMusic",
                      [](media::Platform& p) { media::PlayMusic(p, "/opt/game/data/bgm3.mid"); },
                      {"stop song", "close song", "open \"/opt/game/data/bgm3.mid\" alias song", "play song"}},
        OperationCase{"KeepMusicLoopingWhilePlaying", [](media::Platform& p) { media::KeepMusicLooping(p); },
                      {kStatus}},
        OperationCase{"StopMusic", [](media::Platform& p) { media::StopMusic(p); }, {"stop song"}},
        OperationCase{"ReplayMusic", [](media::Platform& p) { media::ReplayMusic(p); },
                      {"seek song to 0", "play song"}},
        OperationCase{"CloseMusic", [](media::Platform& p) { media::CloseMusic(p); }, {"stop song", "close song"}},
        OperationCase{"KeepMusicLoopingAfterAStop",
                      [](media::Platform& p) {
                        media::StopMusic(p);
                        media::KeepMusicLooping(p);
                      },
                      {"stop song", kStatus, "seek song to 0", "play song"}},
        OperationCase{"KeepMusicLoopingWithNoSongOpen",
                      [](media::Platform& p) {
                        media::CloseMusic(p);
                        media::KeepMusicLooping(p);
                      },
                      {"stop song", "close song", kStatus}}),
    [](const testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.what); });

// Frame starts of the passes that sent something beyond the status query.
struct LoopLog {
  // checks holds the frame start of every pass that sent the status query; restarts holds those
  // passes that also restarted the song.
  std::vector<uint32_t> checks, restarts;
};

// The log is cleared before each pass so each pass's commands are seen alone. A pass that sent
// anything must begin with the status query, and one that sent more must have sent exactly the
// restart after it.
LoopLog RunLoop(HeadlessGame& h, int passes) {
  LoopLog log;
  for (int i = 0; i < passes; ++i) {
    h.p.music.clear();
    frame::LoopPass(h.play, h.p, h.loop);
    if (h.p.music.empty()) continue;
    EXPECT_EQ(h.p.music.front(), kStatus);
    log.checks.push_back(h.loop.FrameStart);
    if (h.p.music.size() > 1) {
      EXPECT_EQ(h.p.music, (Commands{kStatus, "seek song to 0", "play song"}));
      log.restarts.push_back(h.loop.FrameStart);
    }
  }
  return log;
}

TEST(MusicLoop, AnEndedSongStartsAgainAtTheFirstCheckAfterItsEnd) {
  HeadlessGame h;
  h.p.songLength = 2500;
  // With a 2500 ms song, the check at 3024 is the first after its end and restarts it; the replay
  // ends at 5524 and is caught at 6048, the next ends at 8548 and is caught at 9072.
  h.Start();  // plays from time 0; checks come at 1008, 2016, 3024, ...
  const LoopLog log = RunLoop(h, 600);
  EXPECT_EQ(log.restarts, (std::vector<uint32_t>{3024, 6048, 9072}));
  for (size_t i = 1; i < log.checks.size(); ++i) EXPECT_GT(log.checks[i] - log.checks[i - 1], 1000u);
  // The last restart at 9072 leaves the song playing when the run stops.
  EXPECT_FALSE(h.p.Ended());
}

TEST(MusicLoop, ASongLongerThanTheRunIsNeverRestarted) {
  HeadlessGame h;
  h.p.songLength = 60000;
  h.Start();
  const LoopLog log = RunLoop(h, 600);
  // The 600 passes reach nine checks, at 1008 ms steps up to 9072, and a 60000 ms song outlasts
  // them all.
  EXPECT_EQ(log.checks.size(), 9u);
  EXPECT_TRUE(log.restarts.empty());
}

TEST(MusicLoop, TheSimsSongCommandEndsTheSongAndTheCheckRestartsIt) {
  // Each events line yields one output line: the 188 frames bring two checks that find the 2500 ms
  // song still playing, and the single frame after brings the check that restarts it.
  const auto result = RunSim("song 2500\nstart\nevents\nframe 188\nevents\nframe 1\nevents\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  ASSERT_EQ(result.lines.size(), 3u);
  EXPECT_EQ(result.lines[1]["music"], nlohmann::json::parse(R"(["status song mode", "status song mode"])"));
  EXPECT_EQ(result.lines[2]["music"],
            nlohmann::json::parse(R"(["status song mode", "seek song to 0", "play song"])"));
}

TEST(MusicSwitch, ZOffSendsOnlyTheStopAndThenNothingEvenWhenTheSongWouldHaveEnded) {
  HeadlessGame h;
  h.p.songLength = 1500;
  h.Start();
  h.Frames(10);
  h.p.music.clear();
  input::DispatchEvent(h.play, h.p, kZ);
  EXPECT_EQ(h.g.MusicOn, game::kClear);
  EXPECT_EQ(h.p.music, Commands{"stop song"});
  h.p.music.clear();
  // Even across 400 frames, in which the 1500 ms song would have ended, nothing is sent while the
  // music is off.
  h.Frames(400);
  EXPECT_TRUE(h.p.music.empty());
  EXPECT_FALSE(h.p.song.playing);
}

TEST(MusicSwitch, ZOnReopensTheGameMusicAndPlaysItFromItsStart) {
  HeadlessGame h;
  h.p.songLength = 100000;
  h.Start();
  h.Frames(100);
  input::DispatchEvent(h.play, h.p, kZ);  // off, in the middle of the song
  h.Frames(100);
  h.p.music.clear();
  const int32_t tickBefore = h.g.MusicTick;
  input::DispatchEvent(h.play, h.p, kZ);
  EXPECT_EQ(h.g.MusicOn, game::kSet);
  // Turning the music back on does not resume: it stops and closes, then opens the game tune from
  // DataFile under AppPath and plays it.
  EXPECT_EQ(h.p.music, (Commands{"stop song", "close song",
                                 "open \"" + game::DataFile(h.g.AppPath, media::kGameTuneFile) + "\" alias song", "play song"}));
  EXPECT_TRUE(h.p.song.playing);
  EXPECT_EQ(h.p.song.startedAt, h.p.clock) << "from the start, not from where it stopped";
  EXPECT_EQ(h.g.MusicTick, tickBefore) << "Z leaves the check's time alone";
}

TEST(MusicSwitch, ZOnAlsoWorksOnTheGameOverScreen) {
  HeadlessGame h;
  h.Start();
  h.StartPlaying();
  h.Frames(2);
  h.g.GameOverShown = game::kSet;
  h.g.Dying = game::kSet;
  h.g.MusicOn = game::kClear;
  h.p.music.clear();
  input::DispatchEvent(h.play, h.p, kZ);
  // Z still works with Dying and GameOverShown set: stop, close, open and play are sent, and the
  // open names data/bgm2.mid under AppPath.
  ASSERT_EQ(h.p.music.size(), 4u);
  EXPECT_EQ(h.p.music[2], "open \"" + h.g.AppPath + "data/bgm2.mid\" alias song");
  EXPECT_EQ(h.g.MusicOn, game::kSet);
}

TEST(MusicMissing, TheGameRunsOnWithoutMusicAndNothingRestartsIt) {
  // With no song to load, the 400 frames yield six status queries and no restart, and the two Z
  // presses and 200 frames after them send no seek.
  const auto result = RunSim(
      "song missing\nstart\nevents\nframe 400\nevents\nkey Z\nkey Z\nframe 200\nevents\ndump Running TitleShown\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  ASSERT_EQ(result.lines.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(result.lines[i]["ended"], false);
  for (const auto& command : result.lines[1]["music"]) EXPECT_EQ(command, kStatus);
  EXPECT_EQ(result.lines[1]["music"].size(), 6u);
  for (const auto& command : result.lines[2]["music"]) EXPECT_NE(command, "seek song to 0");
  EXPECT_EQ(result.lines[3]["Running"], -1);
  EXPECT_EQ(result.lines[3]["TitleShown"], -1);
}

struct ParseCase {
  const char* text;
  MusicVerb verb;
  const char* path;
};

class ParseCommands : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommands, UnderstandsOnlyTheSongsCommands) {
  const media::MusicCommand parsed = media::ParseMusicCommand(GetParam().text);
  EXPECT_EQ(parsed.verb, GetParam().verb) << GetParam().text;
  EXPECT_EQ(parsed.path, GetParam().path) << GetParam().text;
}

// An open's path runs from the first quote to the quote that begins the final alias song, so
// quotes inside the path, and even that phrase itself, are kept. Anything else is Unknown: another
// alias, a seek to anything but 0, an unquoted or empty path, and an empty text.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseCommands,
    testing::Values(ParseCase{"play song", MusicVerb::Play, ""}, ParseCase{"stop song", MusicVerb::Stop, ""},
                    ParseCase{"close song", MusicVerb::Close, ""}, ParseCase{"seek song to 0", MusicVerb::Seek, ""},
                    ParseCase{"status song mode", MusicVerb::Status, ""},
                    ParseCase{"open \"/opt/game/data/bgm2.mid\" alias song", MusicVerb::Open,
                              "/opt/game/data/bgm2.mid"},
                    ParseCase{"open \"/a \"quoted\" dir/data/bgm2.mid\" alias song", MusicVerb::Open,
                              "/a \"quoted\" dir/data/bgm2.mid"},
                    ParseCase{"open \"/x\" alias song/data/bgm2.mid\" alias song", MusicVerb::Open,
                              "/x\" alias song/data/bgm2.mid"},
                    ParseCase{"open \"/ゲーム/data/bgm3.mid\" alias song", MusicVerb::Open, "/ゲーム/data/bgm3.mid"},
                    ParseCase{"play other", MusicVerb::Unknown, ""}, ParseCase{"seek song to 5", MusicVerb::Unknown, ""},
                    ParseCase{"open \"/x.mid\" alias other", MusicVerb::Unknown, ""},
                    ParseCase{"open /x.mid alias song", MusicVerb::Unknown, ""},
                    ParseCase{"open \"\" alias song", MusicVerb::Unknown, ""}, ParseCase{"", MusicVerb::Unknown, ""}));

TEST(HeadlessSong, AnOpenPathWithAQuoteOpensExactlyThatPath) {
  TempDir dir;
  media::HeadlessPlatform p(dir.path, testing_support::AssetDir());
  const std::string path = "/tmp/a\"b/data/bgm2.mid";
  media::PlayMusic(p, path);
  // The third command PlayMusic sends is the open; parsing it back must give the path with its
  // quote intact.
  EXPECT_EQ(media::ParseMusicCommand(p.music[2]).path, path);
  EXPECT_TRUE(p.song.open);
}

// Events of a track, each after a delta time.
std::string D(uint32_t ticks, std::string_view event) { return MidiDelta(ticks) + std::string(event); }
// The explicit length 3 keeps trailing zero bytes, such as the last byte of kOff, which the const
// char* constructor would cut off.
const std::string kOn(std::string("\x90\x3C\x64", 3)), kOff(std::string("\x80\x3C\x00", 3));
const std::string kEnd(std::string("\xFF\x2F\x00", 3));
// Writes the three tempo bytes high byte first; char() keeps only the low byte of each shift, so
// 500000, which is 0x07A120, becomes 07, A1, 20.
std::string Tempo(uint32_t microsPerQuarter) {
  return std::string("\xFF\x51\x03", 3) + char(microsPerQuarter >> 16) + char(microsPerQuarter >> 8) +
         char(microsPerQuarter);
}

struct LengthCase {
  const char* what;
  std::string file;
  std::optional<double> ms;  // nothing: not a MIDI file the game plays
};

class MidiLength : public testing::TestWithParam<LengthCase> {};

TEST_P(MidiLength, IsReadFromTheTempoMapToTheLatestEndOfTrack) {
  // In the time-code case, 25 frames of 40 ticks make 1000 ticks a second, so 2500 ticks are 2500
  // ms. In the unknown-chunk case the literal is split after \x02 because a hex escape would
  // otherwise swallow the a and b that follow.
  const std::optional<double> ms = media::MidiLengthMs(GetParam().file);
  // Cases expecting nullopt must get nothing: a WAVE header, a file cut to 26 bytes, an event
  // missing a byte, a missing second track, a division of 0, data bytes with no status or only a
  // meta event before them, and a delta whose first four bytes all carry the continuation bit.
  ASSERT_EQ(ms.has_value(), GetParam().ms.has_value());
  if (ms) {
    EXPECT_NEAR(*ms, *GetParam().ms, 1e-6);
  }
}

// At 480 ticks a beat and the default half second a beat, 1920 ticks are 2000 ms, and an end at
// 1440 ticks is 1500 ms. 480 ticks at 500000 µs make 500 ms and 960 at 250000 µs another 500. The
// first track's 1000000 µs tempo makes the second track's 960 ticks 2000 ms. Tracks ending at 480,
// 1440 and 0 ticks give 1500 ms, and the running-status deltas 240, 240 and 480 add to 960 ticks,
// 1000 ms.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiLength,
    testing::Values(
        LengthCase{"DefaultTempoIsHalfASecondABeat", MidiFile(480, {D(0, kOn) + D(1920, kOff) + D(0, kEnd)}), 2000},
        LengthCase{"ARestBeforeTheEndOfTrackCounts", MidiFile(480, {D(0, kOn) + D(480, kOff) + D(960, kEnd)}), 1500},
        LengthCase{"TempoChangesOnTheWay",
                   MidiFile(480, {D(0, Tempo(500000)) + D(0, kOn) + D(480, Tempo(250000)) + D(960, kOff) +
                                  D(0, kEnd)}),
                   1000},
        LengthCase{"TheFirstTracksTempoRulesTheOthers",
                   MidiFile(480, {D(0, Tempo(1000000)) + D(0, kEnd), D(0, kOn) + D(960, kOff) + D(0, kEnd)}), 2000},
        LengthCase{"TheLongestTrackCounts", MidiFile(480, {D(480, kEnd), D(1440, kEnd), D(0, kEnd)}), 1500},
        LengthCase{"RunningStatusSysexAndTextAreSteppedOver",
                   MidiFile(480, {D(0, kOn) + D(240, std::string("\x3C\x00", 2)) +
                                  D(0, std::string("\xF0\x03\x7E\x7F\xF7", 5)) +
                                  D(0, std::string("\xFF\x01\x04song", 7)) + D(240, kOn) + D(480, kEnd)}),
                   1000},
        LengthCase{"TimeCodeDivision", MidiFile(0xE728, {D(2500, kEnd)}), 2500},  // 25 frames of 40 ticks a second
        LengthCase{"ATrackWithoutEndEndsAtItsLastEvent", MidiFile(480, {D(0, kOn) + D(960, kOff)}), 1000},
        LengthCase{"UnknownChunksAreSkipped",
                   MidiFile(480, {}, 1) + "XTRA" + std::string("\0\0\0\x02" "ab", 6) + "MTrk" +
                       std::string("\0\0\0\x05", 4) + D(960, kEnd),
                   1000},
        LengthCase{"NotAMidiFile", "RIFF....WAVEfmt ", std::nullopt},
        LengthCase{"ATrackCutShort", MidiFile(480, {D(0, kOn) + D(960, kEnd)}).substr(0, 26), std::nullopt},
        LengthCase{"AnEventCutShort", MidiFile(480, {D(0, "\x90\x3C")}), std::nullopt},
        LengthCase{"FewerTracksThanDeclared", MidiFile(480, {D(0, kEnd)}, 2), std::nullopt},
        LengthCase{"NoTicksABeat", MidiFile(0, {D(0, kEnd)}), std::nullopt},
        LengthCase{"DataWithoutAStatus", MidiFile(480, {D(0, "\x3C\x64") + D(0, kEnd)}), std::nullopt},
        LengthCase{"DataAfterAMetaEventHasNoStatus",
                   MidiFile(480, {D(0, kOn) + D(0, std::string("\xFF\x01\x01x", 4)) + D(0, "\x3C\x64")}),
                   std::nullopt},
        LengthCase{"ADeltaTimeLongerThanFourBytes", MidiFile(480, {"\x81\x81\x81\x81\x01" + kEnd}),
                   std::nullopt}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.what); });

// The shipped tunes must parse and last between 20 seconds and 10 minutes.
TEST(MidiLength, TheGamesOwnTunesAreReadToTheirEnd) {
  for (const char* tune : {"bgm2.mid", "bgm3.mid"}) {
    const std::optional<double> ms = media::MidiLengthMs(testing_support::ReadBytes(testing_support::AssetDir() + tune));
    ASSERT_TRUE(ms.has_value()) << tune;
    EXPECT_GT(*ms, 20000) << tune;
    EXPECT_LT(*ms, 600000) << tune;
  }
}

// The real back end, on SDL's dummy sound device: SDL_mixer plays the tune
// rendered beside the MIDI file the game names.
class SdlMusic : public testing::Test {
 protected:
  void SetUp() override { p.OpenSound(); }
  // Requires the status query itself to succeed, and returns its answer text.
  std::string Status() {
    std::string answer;
    EXPECT_EQ(p.SendMusic(kStatus, &answer), 0);
    return answer;
  }
  int Open(const std::string& path) { return p.SendMusic("open \"" + path + "\" alias song", nullptr); }
  const std::string tune = testing_support::AssetDir() + "bgm2.mid";
  // Declared before p, so the dummy driver is set before SdlPlatform is constructed, and p is
  // destroyed before it.
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  media::SdlPlatform p;
};

// A stop pauses and a later play goes on from there. A seek to 0 after a stop leaves the song
// stopped until the next play, and after a close the status query fails.
TEST_F(SdlMusic, PlaysStopsResumesAndReplaysTheTune) {
  ASSERT_EQ(Open(tune), 0);
  EXPECT_EQ(Status(), "stopped") << "opened, not yet playing";
  EXPECT_FALSE(Mix_PlayingMusic()) << "opened, not yet playing";
  EXPECT_EQ(p.SendMusic("play song", nullptr), 0);
  EXPECT_EQ(Status(), "playing");
  EXPECT_TRUE(Mix_PlayingMusic() && !Mix_PausedMusic());
  EXPECT_EQ(p.SendMusic("stop song", nullptr), 0);
  EXPECT_EQ(Status(), "stopped");
  EXPECT_TRUE(Mix_PausedMusic()) << "a stop pauses, keeping the place";
  EXPECT_EQ(p.SendMusic("play song", nullptr), 0);
  EXPECT_EQ(Status(), "playing") << "play goes on after a stop";
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_EQ(p.SendMusic("stop song", nullptr), 0);
  EXPECT_EQ(p.SendMusic("seek song to 0", nullptr), 0);
  EXPECT_EQ(Status(), "stopped") << "a seek does not play";
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_EQ(p.SendMusic("play song", nullptr), 0);
  EXPECT_EQ(Status(), "playing") << "replayed from the start, also after a stop";
  EXPECT_TRUE(Mix_PlayingMusic() && !Mix_PausedMusic());
  EXPECT_EQ(p.SendMusic("close song", nullptr), 0);
  EXPECT_FALSE(Mix_PlayingMusic());
  std::string answer;
  EXPECT_NE(p.SendMusic(kStatus, &answer), 0) << "no song open";
}

TEST_F(SdlMusic, OnlyOneSongIsOpenAtATime) {
  ASSERT_EQ(Open(tune), 0);
  // A second open under the same alias fails while the first is open; PlayMusic closes first, so
  // its open succeeds.
  EXPECT_NE(Open(tune), 0) << "the alias is taken";
  media::PlayMusic(p, tune);  // closes first, so this one opens
  EXPECT_EQ(Status(), "playing");
}

// What a tune's folder holds: the MIDI file the game names and the rendered
// file beside it, each missing, damaged or whole.
struct BrokenTuneCase {
  const char* what;
  std::optional<std::string> midi, rendered;  // nothing: no such file
};

std::string GameTune(const char* name) { return testing_support::ReadBytes(testing_support::AssetDir() + name); }

class SdlMusicBrokenTune : public SdlMusic, public testing::WithParamInterface<BrokenTuneCase> {};

TEST_P(SdlMusicBrokenTune, FailsTheOpenSaysWhyOnceAndLeavesNothingToCheck) {
  TempDir dir;
  const std::string midi = dir.path + "data/bgm2.mid";
  std::filesystem::create_directories(dir.path + "data");
  // A file is written only when the case gives it content, so an empty string still creates an
  // empty file.
  if (GetParam().midi) std::ofstream(midi, std::ios::binary) << *GetParam().midi;
  if (GetParam().rendered) std::ofstream(dir.path + "data/bgm2.ogg", std::ios::binary) << *GetParam().rendered;
  testing::internal::CaptureStderr();
  media::PlayMusic(p, midi);
  media::PlayMusic(p, midi);  // Z off and on again
  const std::string said = testing::internal::GetCapturedStderr();
  // The two failed plays must print a single line that starts with the prefix and names a
  // data/bgm2. file, the MIDI or the rendered one.
  EXPECT_TRUE(said.starts_with("yojishot: no music: ")) << said;
  EXPECT_NE(said.find(dir.path + "data/bgm2."), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  std::string answer;
  // After the failure no song is open, so status, play and seek all fail, and the alias stays free
  // for a later open.
  EXPECT_NE(p.SendMusic(kStatus, &answer), 0) << "no song is open";
  EXPECT_NE(p.SendMusic("play song", nullptr), 0);
  EXPECT_NE(p.SendMusic("seek song to 0", nullptr), 0);
  EXPECT_FALSE(Mix_PlayingMusic());
  media::KeepMusicLooping(p);  // must not throw or play anything
  EXPECT_EQ(Open(tune), 0) << "the alias is still free";
}

// A rendered file alone is not enough: without a readable MIDI file to give the length the open
// fails, as it does for an empty, noisy or truncated rendered file or a MIDI file under the
// rendered name.
INSTANTIATE_TEST_SUITE_P(
    Files, SdlMusicBrokenTune,
    testing::Values(
        BrokenTuneCase{"NeitherFile", std::nullopt, std::nullopt},
        BrokenTuneCase{"NoRenderedFile", GameTune("bgm2.mid"), std::nullopt},
        BrokenTuneCase{"NoMidiFileToTellTheLength", std::nullopt, GameTune("bgm2.ogg")},
        BrokenTuneCase{"AnEmptyRenderedFile", GameTune("bgm2.mid"), ""},
        BrokenTuneCase{"ARenderedFileOfNoise", GameTune("bgm2.mid"), std::string(5000, '\x5a')},
        BrokenTuneCase{"ARenderedFileCutInItsHeaders", GameTune("bgm2.mid"), GameTune("bgm2.ogg").substr(0, 300)},
        BrokenTuneCase{"AMidiFileUnderTheRenderedName", GameTune("bgm2.mid"), GameTune("bgm2.mid")},
        BrokenTuneCase{"ADamagedMidiFile", GameTune("bgm2.mid").substr(0, 40), GameTune("bgm2.ogg")}),
    [](const testing::TestParamInfo<BrokenTuneCase>& info) { return std::string(info.param.what); });

TEST_F(SdlMusic, UnknownCommandsFail) {
  ASSERT_EQ(Open(tune), 0);
  EXPECT_NE(p.SendMusic("play other", nullptr), 0);
  EXPECT_NE(p.SendMusic("seek song to 10", nullptr), 0);
}

// The tunes the build rendered play as long as their MIDI files say, and
// then ring out for a few seconds at most.
TEST_F(SdlMusic, TheRenderedTunesLastTheirMidiLengthAndTheirReleaseTail) {
  for (const auto& [midi, rendered] : {std::pair{media::kGameTuneFile, media::kGameTuneRendered},
                                      std::pair{media::kRecordTuneFile, media::kRecordTuneRendered}}) {
    const std::optional<double> lengthMs = media::MidiLengthMs(GameTune(midi));
    ASSERT_TRUE(lengthMs) << midi;
    Mix_Music* music = Mix_LoadMUS((testing_support::AssetDir() + rendered).c_str());
    ASSERT_NE(music, nullptr) << rendered << ": " << Mix_GetError();
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    // The rendered audio may outlast the MIDI length by up to 5000 ms of release tail, but must
    // not fall short of it.
    EXPECT_GE(seconds * 1000, *lengthMs) << rendered;
    EXPECT_LE(seconds * 1000, *lengthMs + 5000) << rendered;
  }
}

struct RenderedPathCase {
  const char* midi;
  const char* rendered;
};

class RenderedTunePath : public testing::TestWithParam<RenderedPathCase> {};

TEST_P(RenderedTunePath, IsTheMidiFilesPathEndingInOgg) {
  // The final .mid is replaced by .ogg; a .mid in a directory name stays, and a path without .mid
  // gets .ogg appended.
  EXPECT_EQ(media::RenderedTunePath(GetParam().midi), GetParam().rendered);
}

INSTANTIATE_TEST_SUITE_P(Paths, RenderedTunePath,
                         testing::Values(RenderedPathCase{"/opt/game/data/bgm2.mid", "/opt/game/data/bgm2.ogg"},
                                         RenderedPathCase{"/a.mid/data/bgm3.mid", "/a.mid/data/bgm3.ogg"},
                                         RenderedPathCase{"/x/tune", "/x/tune.ogg"}));

}  // namespace

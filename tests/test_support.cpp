/*
 * Provides the fixtures the tests share: a temporary folder removed on scope exit, an environment
 * variable put back on scope exit, byte-level readers for saved files, hand-assembled Standard
 * MIDI Files, and a HeadlessGame driven through frame::StartUp and frame::LoopPass on the headless
 * platform. The screens helpers each start from a fresh HeadlessGame and replay the keys and
 * frames a player would use, building on one another: GameOver runs Dying, which runs
 * PlayWithWords, which runs TitleSaved. RoundWatcher compares the game's counters between looks to
 * split a played game into rounds. RunSim runs the sim in-process on a script and parses each line
 * it prints as JSON.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "game/flow.h"
#include "game/hazards.h"
#include "autoplay.h"
#include "input/dispatch.h"
#include "input/keyboard.h"
#include "sim.h"
#include "state/vars.h"
#include "media/system.h"

namespace testing_support {

TempDir::TempDir() {
  std::string error;
  path = media::MakeTemporaryFolder("yojishot-test", error);
  // MakeTemporaryFolder reports failure as an empty path with the reason in error, so the
  // constructor throws rather than leave a test working in a relative path.
  if (path.empty()) throw std::runtime_error(error);
  // The trailing slash lets callers append names directly, as in path + "data/record2.dat".
  path += "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(media::PathOf(path), ec);
}

namespace {

// A null value removes the variable; on Windows, _putenv_s with an empty value removes it.
void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  ::_putenv_s(name, value ? value : "");
#else
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
#endif
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // The old value is copied now, because the next set may invalidate the pointer getenv returned;
  // old_ stays empty when the variable was unset.
  if (const char* old = std::getenv(name)) old_ = old;
  SetEnv(name, value.c_str());
}

// Only the pointer to the name is kept, so the name must outlive this object, as string literals
// do.
ScopedEnv::~ScopedEnv() { SetEnv(name_, old_ ? old_->c_str() : nullptr); }

std::string BuildDir() { return YOJISHOT_BUILD_DIR; }
std::string AssetDir() { return BuildDir() + "/data/"; }
std::string SourceDir() { return YOJISHOT_SOURCE_DIR; }
std::string FixtureDir() { return SourceDir() + "/tests/fixtures/"; }

// A file that cannot be opened leaves the stream failed and the iterator range empty, so the
// result is an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int16_t SavedCell(const std::string& bytes, int row, save::GridColumn column) {
  // The file is read as rows of game::kSaveFields 16-bit cells, two bytes each; for example, row
  // 0, column 1 starts at byte 2.
  const size_t at = 2 * (game::kSaveFields * row + column);
  // Each byte is cast to uint8_t first so that a high byte does not sign-extend; the bytes 0xFF
  // 0xFF give 0xFFFF, which the int16_t cast reads as -1.
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The last byte holds the low seven bits with bit 7 clear, and each higher group of seven bits
// goes in front with bit 7 set: 480 (0x1E0) gives 0x83 0x60, and 0 gives a single 0x00.
std::string MidiDelta(uint32_t ticks) {
  std::string out(1, static_cast<char>(ticks & 0x7F));
  while (ticks >>= 7) out.insert(out.begin(), static_cast<char>(0x80 | (ticks & 0x7F)));
  return out;
}

std::string MidiFile(uint16_t division, const std::vector<std::string>& tracks, uint16_t declaredTracks) {
  // Writes the low `bytes` bytes of v with the most significant byte first; each char cast keeps
  // only the low eight bits of the shifted value.
  const auto bigEndian = [](uint32_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(v >> (8 * i));
    return out;
  };
  // A nonzero declaredTracks lets a test put a track count in the header that differs from the
  // tracks actually given.
  const uint16_t count = declaredTracks ? declaredTracks : static_cast<uint16_t>(tracks.size());
  // The header chunk has length 6 and format 1, then the track count and the ticks per quarter
  // note.
  std::string file = "MThd" + bigEndian(6, 4) + bigEndian(1, 2) + bigEndian(count, 2) + bigEndian(division, 2);
  // Each chunk length is the byte size of the events exactly as given; no end-of-track event is
  // added here.
  for (const std::string& track : tracks) file += "MTrk" + bigEndian(static_cast<uint32_t>(track.size()), 4) + track;
  return file;
}

std::string LegatoTune(int beats) {
  constexpr uint32_t kQuarter = 480;
  std::string track = MidiDelta(0) + std::string("\xC0\x00", 2);  // piano
  for (int i = 0; i < beats; ++i) {
    // The pitches cycle through 60, 62, 64, 66, 68 and 70, and beat 6 returns to 60.
    const char pitch = static_cast<char>(60 + 2 * (i % 6));
    // Each note starts at delta 0 right after the previous note-off, so the notes join with no
    // gap.
    track += MidiDelta(0) + "\x90" + pitch + "\x64";
    // The note-off comes one quarter (480 ticks) after its note-on, with a velocity of 0.
    track += MidiDelta(kQuarter) + "\x80" + pitch + '\0';
  }
  // The end-of-track event follows the last note-off at delta 0, so the tune ends exactly with its
  // last note.
  track += MidiDelta(0) + std::string("\xFF\x2F\x00", 3);
  // With no tempo event, the MIDI default of 120 beats a minute holds, so each 480-tick quarter
  // note lasts half a second.
  return MidiFile(kQuarter, {track});
}

// dir is declared before p, so dir.path already exists when the platform is built with it as the
// program's folder.
HeadlessGame::HeadlessGame(uint64_t seed) : p(dir.path, AssetDir()) { p.rng.state = seed; }

void HeadlessGame::Start() { frame::StartUp(play, p, loop); }

void HeadlessGame::Frames(int n) {
  // The loop stops early once the platform reports the program has ended, so n is only an upper
  // bound.
  for (int i = 0; i < n && !p.Ended(); ++i) frame::LoopPass(play, p, loop);
}

void HeadlessGame::StartPlaying(int16_t hintMode) {
  using media::InputKind;
  // Hint mode 1 answers Y; any other value answers N. The double click that follows starts play.
  input::DispatchEvent(play, p, {InputKind::KeyDown, hintMode == 1 ? media::kKeyY : media::kKeyN, 0.0});
  input::DispatchEvent(play, p, {InputKind::DblClick, 0, 0.0});
}

std::vector<media::CopyOp> HeadlessGame::Copies() const { return OpsOfLastFrame<media::CopyOp>(p); }

std::vector<media::RecordedText> HeadlessGame::Texts() const { return OpsOfLastFrame<media::RecordedText>(p); }

// This is an exact match of the whole text, not a substring search.
bool HeadlessGame::DrewText(const std::string& text) const {
  const std::vector<media::RecordedText> texts = Texts();
  return std::any_of(texts.begin(), texts.end(), [&](const media::RecordedText& t) { return t.text == text; });
}

void PutSavedGame(const HeadlessGame& h) {
  namespace fs = std::filesystem;
  // copy_file does not create parent folders, and with its default options it fails if the target
  // already exists, so this runs once per game.
  fs::create_directories(h.dir.path + "data");
  fs::copy_file(FixtureDir() + "save_record2.dat", h.dir.path + "data/record2.dat");
  fs::copy_file(FixtureDir() + "save_kiroku.txt", h.dir.path + "data/kiroku.txt");
}

void LoseCannon(HeadlessGame& h) {
  // The cannon is placed at X 300 and debris is spawned before the last life is taken, so
  // DestroyCannon finds its debris.
  h.g.Cannon.X = 300;
  game::SpawnDebris(h.g);
  h.g.Lives = 0;
  game::DestroyCannon(h.g, h.p);
}

void FramesUntilGameOver(HeadlessGame& h) {
  for (int i = 0; i < 200 && h.g.GameOverShown != game::kSet; ++i) h.Frames(1);
  // A failing ASSERT returns only from this helper, so callers must check HasFatalFailure before
  // going on.
  ASSERT_EQ(h.g.GameOverShown, game::kSet);
}

RoundWatcher::RoundWatcher(const game::Game& g, int16_t round)
    : drawCount_(g.DrawCount), cycleCount_(g.CycleCount), wordCount_(g.WordCount) {
  rounds.push_back({round, g.Candidates, {}});
}

void RoundWatcher::Look(const game::Game& g) {
  // Rows judged since the last look belong to the round they were judged
  // in; a new round only starts after them.
  for (int r = wordCount_; r < g.WordCount; ++r) rounds.back().answered.insert(g.AnswerIdiom[r]);
  wordCount_ = g.WordCount;
  // A change in either DrawCount or CycleCount marks a new draw of candidates, and with it a new
  // round.
  if (g.DrawCount == drawCount_ && g.CycleCount == cycleCount_) return;
  drawCount_ = g.DrawCount;
  cycleCount_ = g.CycleCount;
  // A round begun by letters that land after the cannon is lost is never
  // played: the player sees no new round.
  if (g.Dying == game::kSet) return;
  // The new round is numbered one more than the previous one and records the candidates as they
  // are now.
  rounds.push_back({static_cast<int16_t>(rounds.back().round + 1), g.Candidates, {}});
}

void AutoplayWatched(HeadlessGame& h, RoundWatcher& watcher, int frames) {
  for (int i = 0; i < frames && !h.p.Ended(); ++i) {
    // Looking after the input as well as after the frame credits rows judged by the input to the
    // round they were judged in, before a frame can begin a new one.
    input::DispatchAll(h.play, h.p, sim::AutoplayStep(h.play));
    watcher.Look(h.g);
    h.Frames(1);
    watcher.Look(h.g);
  }
}

nlohmann::ordered_json Snapshot(const HeadlessGame& h) {
  nlohmann::ordered_json all = state::DumpVars(h.play, {});
  for (const char* folder : {"AppPath", "SaveFolder"}) all.erase(folder);  // every game has a folder of its own
  all.erase("LastDevice");  // every input sets it
  const media::DrawState& d = h.p.draw;
  // The style values form an array by position, so a changed setting shows in Changes as a path
  // such as /style/4.
  all["style"] = {d.windowFont.points, d.windowFont.bold, d.font.points, d.font.bold, d.foreColor.r, d.foreColor.g,
                  d.foreColor.b, d.drawWidth, d.fillStyle, d.fillColor.r, d.fillColor.g, d.fillColor.b};
  return all;
}

std::string Changes(const nlohmann::ordered_json& before, const nlohmann::ordered_json& after) {
  // The result is a JSON patch that turns before into after, and "[]" when the two are equal.
  return nlohmann::ordered_json::diff(before, after).dump();
}

namespace screens {

void Title(HeadlessGame& h) { h.Start(); }
void TitleSaved(HeadlessGame& h) {
  PutSavedGame(h);
  h.Start();
}
void PlayNoWord(HeadlessGame& h) {
  h.Start();
  h.StartPlaying(1);
  h.Frames(2);
}
void PlayWithWords(HeadlessGame& h) {
  TitleSaved(h);
  // Y answers the saved game's question, so play continues from the fixture.
  input::KeyDown(h.play, h.p, media::kKeyY);
  h.Frames(2);
}
void PlayPaused(HeadlessGame& h) {
  PlayWithWords(h);
  input::KeyDown(h.play, h.p, media::kKeySpace);
  h.Frames(1);
}
void SaveQuestion(HeadlessGame& h) {
  PlayWithWords(h);
  input::KeyDown(h.play, h.p, media::kKeyEsc);
  h.Frames(1);
}
void Dying(HeadlessGame& h) {
  PlayWithWords(h);
  LoseCannon(h);
  h.Frames(1);
}
void GameOver(HeadlessGame& h) {
  Dying(h);
  FramesUntilGameOver(h);
}
void GameClear(HeadlessGame& h) {
  PlayWithWords(h);
  // 500 is below the fixture's score of 650, so clearing the game sets a new record.
  h.g.HighScore = 500;
  game::ClearGame(h.g, h.p);
  h.Frames(1);
}

void TitleChosen(HeadlessGame& h) {
  Title(h);
  // No frame is run after the key, so the answer is handled but not yet drawn.
  input::KeyDown(h.play, h.p, media::kKeyY);
}
void TitleSavedDeclined(HeadlessGame& h) {
  TitleSaved(h);
  input::KeyDown(h.play, h.p, media::kKeyN);
}
void GameOverAsked(HeadlessGame& h) {
  GameOver(h);
  input::KeyDown(h.play, h.p, media::kKeyShift);
}
void GameClearAsked(HeadlessGame& h) {
  GameClear(h);
  input::KeyDown(h.play, h.p, media::kKeyShift);
}
void Review(HeadlessGame& h) {
  PlayNoWord(h);
  // 1000 frames of autoplay play a few rounds, so the review is longer than the screen.
  for (int i = 0; i < 1000; ++i) {
    input::DispatchAll(h.play, h.p, sim::AutoplayStep(h.play));
    h.Frames(1);
  }
  LoseCannon(h);
  FramesUntilGameOver(h);
  input::KeyDown(h.play, h.p, media::kKeyR);
  h.Frames(1);
}

}  // namespace screens

unsigned FileMode(const std::string& path) {
  std::error_code ec;
  const std::filesystem::perms perms = std::filesystem::status(media::PathOf(path), ec).permissions();
  EXPECT_FALSE(ec) << path << ": " << ec.message();
  // The mask keeps the permission bits together with setuid, setgid and sticky; a failed status
  // still returns its bits after the EXPECT records the failure.
  return static_cast<unsigned>(perms) & 07777;
}

SimResult RunSim(const std::string& script, const std::string& appDir, const std::vector<std::string>& lists) {
  // The temporary folder exists only for this call, so a run without appDir leaves nothing behind.
  TempDir temp;
  sim::Options options{appDir.empty() ? temp.path : appDir, AssetDir(), lists};
  if (options.appDir.back() != '/') options.appDir += '/';
  std::istringstream in(script);
  std::ostringstream out, err;
  SimResult result;
  result.status = sim::RunScript(sim::LinesOf(in), out, err, options);
  result.errors = err.str();
  std::istringstream lines(out.str());
  // Every line the sim prints must be one JSON document; nlohmann::json::parse throws on any other
  // line.
  for (std::string line; std::getline(lines, line);) result.lines.push_back(nlohmann::json::parse(line));
  return result;
}

}  // namespace testing_support

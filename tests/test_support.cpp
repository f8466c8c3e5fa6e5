#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>

#include "game/flow.h"
#include "game/hazards.h"
#include "input/dispatch.h"
#include "input/keyboard.h"
#include "sim.h"

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "yojishot-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    ::setenv(name_, old_->c_str(), 1);
  else
    ::unsetenv(name_);
}

std::string BuildDir() { return YOJISHOT_BUILD_DIR; }
std::string AssetDir() { return BuildDir() + "/data/"; }
std::string FixtureDir() { return std::string(YOJISHOT_SOURCE_DIR) + "/tests/fixtures/"; }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int16_t SavedCell(const std::string& bytes, int row, int field) {
  const size_t at = 38 * row + 2 * field;
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

HeadlessGame::HeadlessGame(uint64_t seed) : p(dir.path, AssetDir()) { p.rng.state = seed; }

void HeadlessGame::Start() { frame::StartUp(g, p, loop); }

void HeadlessGame::Frames(int n) {
  for (int i = 0; i < n && !p.Ended(); ++i) frame::LoopPass(g, p, loop);
}

void HeadlessGame::StartPlaying(int16_t hintMode) {
  using media::InputKind;
  input::DispatchEvent(g, p, {InputKind::KeyDown, hintMode == 1 ? media::kKeyY : media::kKeyN, 0.0});
  input::DispatchEvent(g, p, {InputKind::DblClick, 0, 0.0});
}

std::vector<media::CopyOp> HeadlessGame::Copies() const { return OpsOfLastFrame<media::CopyOp>(p); }

std::vector<media::RecordedText> HeadlessGame::Texts() const { return OpsOfLastFrame<media::RecordedText>(p); }

bool HeadlessGame::DrewText(const std::string& text) const {
  const std::vector<media::RecordedText> texts = Texts();
  return std::any_of(texts.begin(), texts.end(), [&](const media::RecordedText& t) { return t.text == text; });
}

void PutSavedGame(const HeadlessGame& h) {
  namespace fs = std::filesystem;
  fs::create_directories(h.dir.path + "data");
  fs::copy_file(FixtureDir() + "save_record2.dat", h.dir.path + "data/record2.dat");
  fs::copy_file(FixtureDir() + "save_kiroku.txt", h.dir.path + "data/kiroku.txt");
}

void LoseCannon(HeadlessGame& h) {
  h.g.Cannon.X = 300;
  game::SpawnDebris(h.g);
  h.g.Lives = 0;
  game::DestroyCannon(h.g, h.p);
}

void FramesUntilGameOver(HeadlessGame& h) {
  for (int i = 0; i < 200 && h.g.GameOverShown != game::kSet; ++i) h.Frames(1);
  ASSERT_EQ(h.g.GameOverShown, game::kSet);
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
  input::KeyDown(h.g, h.p, media::kKeyY);
  h.Frames(2);
}
void PlayPaused(HeadlessGame& h) {
  PlayWithWords(h);
  input::KeyDown(h.g, h.p, media::kKeySpace);
  h.Frames(1);
}
void SaveQuestion(HeadlessGame& h) {
  PlayWithWords(h);
  input::KeyDown(h.g, h.p, media::kKeyEsc);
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
  h.g.HighScore = 500;
  game::ClearGame(h.g, h.p);
  h.Frames(1);
}

}  // namespace screens

unsigned FileMode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

SimResult RunSim(const std::string& script, const std::string& appDir) {
  TempDir temp;
  sim::Options options{appDir.empty() ? temp.path : appDir, AssetDir()};
  if (options.appDir.back() != '/') options.appDir += '/';
  std::istringstream in(script);
  std::ostringstream out, err;
  SimResult result;
  result.status = sim::RunScript(in, out, err, options);
  result.errors = err.str();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) result.lines.push_back(nlohmann::json::parse(line));
  return result;
}

}  // namespace testing_support

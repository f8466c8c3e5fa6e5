#include "test_support.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "input/dispatch.h"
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

std::string BuildDir() { return YOJISHOT_BUILD_DIR; }
std::string AssetDir() { return BuildDir() + "/data/"; }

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

std::vector<media::CopyOp> HeadlessGame::Copies() const {
  std::vector<media::CopyOp> out;
  for (const media::DrawOp& op : p.LastFrame())
    if (const auto* c = std::get_if<media::CopyOp>(&op)) out.push_back(*c);
  return out;
}

std::vector<media::RecordedText> HeadlessGame::Texts() const {
  std::vector<media::RecordedText> out;
  for (const media::DrawOp& op : p.LastFrame())
    if (const auto* t = std::get_if<media::RecordedText>(&op)) out.push_back(*t);
  return out;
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

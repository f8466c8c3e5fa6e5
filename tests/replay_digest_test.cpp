// Whole games replayed headless against digests kept in tests/fixtures/:
// every frame's drawing list, every effect, music command and the end of the
// program; the files written, and their bytes; the pixels of sampled frames. A change that
// is meant to leave the game as it is (a new feature around it, a faster
// drawing path) must leave these digests alone; a change that is meant to
// change what the game does updates them on purpose:
//   YOJISHOT_UPDATE_DIGESTS=1 build/yojishot_tests --gtest_filter='ReplayDigest.*'
// Checkpoints every 1000 frames tell where two runs first part.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "autoplay.h"
#include "input/dispatch.h"
#include "test_support.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::ReadBytes;

constexpr int kCheckpointFrames = 1000;

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, size_t n) {
    const auto* b = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Text(const std::string& s) {
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
};

std::string Hex(uint64_t v) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
  return buffer;
}

void AddColor(Fnv& f, media::Color c) { f.Int(c.r << 16 | c.g << 8 | c.b); }

// Music commands name files by their path in the program's folder, which is
// a new temporary folder in every run.
std::string WithoutFolder(std::string text, const std::string& folder) {
  for (size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "<app>/");
  return text;
}

// What one frame drew, played and sent to the music, and whether the
// program ended.
void AddFrame(Fnv& f, media::HeadlessPlatform& p, const std::string& folder) {
  for (const media::DrawOp& op : p.LastFrame()) {
    f.Int(static_cast<int64_t>(op.index()));
    if (const auto* c = std::get_if<media::CopyOp>(&op)) {
      for (int64_t v : {int64_t(c->sprite), int64_t(c->src.left), int64_t(c->src.top), int64_t(c->src.right),
                        int64_t(c->src.bottom), int64_t(c->x), int64_t(c->y), int64_t(c->keyed)})
        f.Int(v);
    } else if (const auto* t = std::get_if<media::RecordedText>(&op)) {
      for (int64_t v : {int64_t(t->x), int64_t(t->y), int64_t(t->points), int64_t(t->bold)}) f.Int(v);
      AddColor(f, t->color);
      f.Text(t->text);
    } else if (const auto* b = std::get_if<media::BoxOp>(&op)) {
      for (int64_t v : {int64_t(b->x1), int64_t(b->y1), int64_t(b->x2), int64_t(b->y2), int64_t(b->penWidth),
                        int64_t(b->filled)})
        f.Int(v);
      AddColor(f, b->pen);
      AddColor(f, b->fill);
    }
  }
  for (const media::EffectEvent& e : p.effects) {
    f.Int(e.play);
    f.Int(e.index);
    f.Int(e.pan);
  }
  for (const std::string& m : p.music) f.Text(WithoutFolder(m, folder));
  f.Int(p.Ended() ? 1000 + p.ExitStatus() : 0);
  p.effects.clear();
  p.music.clear();
}

// The files written in this frame, by name, with the frame's number.
void AddFiles(Fnv& f, media::HeadlessPlatform& p, int frame) {
  for (const std::string& file : p.files) {
    f.Int(frame);
    f.Text(file);
  }
  p.files.clear();
}

uint64_t PixelDigest(media::HeadlessPlatform& p) {
  SDL_Surface* s = p.RenderLastFrame();
  Fnv f;
  for (int y = 0; y < s->h; ++y) f.Bytes(static_cast<const uint8_t*>(s->pixels) + y * s->pitch, s->w * 4);
  return f.h;
}

// One scenario's digests, by name: "frames 1000" (drawing, sound and music
// up to that frame), "pixels", "files written", "file record2.dat" (its
// bytes at the end), ...
class Recorder {
 public:
  Recorder(HeadlessGame& h, int pixelEvery) : h_(h), pixelEvery_(pixelEvery) {}

  void Frames(int n) {
    for (int i = 0; i < n && !h_.p.Ended(); ++i) {
      h_.Frames(1);
      Record();
    }
  }
  // Frames played by the built-in player, until `stop` holds.
  void Autoplay(int n, const std::function<bool()>& stop = [] { return false; }) {
    for (int i = 0; i < n && !h_.p.Ended() && !stop(); ++i) {
      input::DispatchAll(h_.play, h_.p, sim::AutoplayStep(h_.play));
      h_.Frames(1);
      Record();
    }
  }
  void Key(int code) { Event({media::InputKind::KeyDown, code, 0.0}); }
  void Event(const media::InputEvent& e) {
    if (!h_.p.Ended()) input::DispatchEvent(h_.play, h_.p, e);
  }
  void File(const std::string& name) {
    Fnv f;
    f.Text(ReadBytes(h_.dir.path + "data/" + name));
    digests_["file " + name] = Hex(f.h);
  }
  std::map<std::string, std::string> Finish() {
    digests_["frames " + std::to_string(frames_)] = Hex(draws_.h);
    digests_["pixels"] = Hex(pixels_.h);
    digests_["files written"] = Hex(files_.h);
    return digests_;
  }

 private:
  void Record() {
    AddFrame(draws_, h_.p, h_.dir.path);
    AddFiles(files_, h_.p, frames_);
    if (pixelEvery_ > 0 && frames_ % pixelEvery_ == 0) pixels_.Int(static_cast<int64_t>(PixelDigest(h_.p)));
    if (++frames_ % kCheckpointFrames == 0) digests_["frames " + std::to_string(frames_)] = Hex(draws_.h);
  }

  HeadlessGame& h_;
  int pixelEvery_;
  int frames_ = 0;
  Fnv draws_, pixels_, files_;
  std::map<std::string, std::string> digests_;
};

// The built-in player clears all 68 rounds with a new record, starts the
// next game and quits it.
std::map<std::string, std::string> WholeGameCleared() {
  HeadlessGame h(1);
  h.Start();
  Recorder r(h, 32);
  r.Autoplay(60000, [&] { return h.g.ClearShown == game::kSet && h.g.ClearY >= 200; });
  r.Frames(120);
  r.Key(media::kKeyZ);  // the record tune cannot be switched off here
  r.Frames(10);
  r.Key(media::kKeyShift);
  r.Frames(10);
  r.Key(media::kKeyY);
  r.Autoplay(400);
  r.Key(media::kKeyEsc);
  r.Frames(5);
  r.Key(media::kKeyN);
  r.Frames(1);
  r.File("record2.dat");
  return r.Finish();
}

// Play in no-hint mode, a pause, the music off and on, a lost cannon, the
// game-over screen, a new game, the save question cancelled and then
// answered with Y; then the next start resumes that game and quits.
std::map<std::string, std::string> GameOverSavedAndResumed() {
  std::map<std::string, std::string> out;
  HeadlessGame h(5);
  h.Start();
  {
    Recorder r(h, 16);
    r.Frames(100);
    r.Key(media::kKeyN);
    r.Event({media::InputKind::DblClick, 0, 0.0});
    r.Autoplay(1500);
    r.Key(media::kKeySpace);
    r.Frames(30);
    r.Key(media::kKeySpace);
    r.Key(media::kKeyZ);
    r.Autoplay(200);
    r.Key(media::kKeyZ);
    r.Autoplay(300);
    testing_support::LoseCannon(h);
    r.Frames(200);
    r.Key(media::kKeyShift);
    r.Frames(5);
    r.Key(media::kKeyY);
    r.Autoplay(2500);
    r.Key(media::kKeyEsc);
    r.Frames(20);
    r.Key(media::kKeyC);
    r.Frames(20);
    r.Key(media::kKeyEsc);
    r.Frames(20);
    r.Key(media::kKeyY);
    r.Frames(1);
    r.File("record2.dat");
    r.File("kiroku.txt");
    for (const auto& [name, digest] : r.Finish()) out["first run " + name] = digest;
  }
  EXPECT_TRUE(h.p.Ended()) << "saving on the way out ends the program";

  HeadlessGame next(9);
  std::filesystem::copy(h.dir.path + "data", next.dir.path + "data");
  next.Start();
  Recorder r(next, 16);
  r.Frames(100);
  r.Key(media::kKeyY);
  r.Autoplay(1500);
  r.Key(media::kKeyEsc);
  r.Frames(5);
  r.Key(media::kKeyN);
  r.Frames(1);
  for (const auto& [name, digest] : r.Finish()) out["resumed " + name] = digest;
  return out;
}

using Scenario = std::map<std::string, std::string> (*)();
const std::pair<const char*, Scenario> kScenarios[] = {
    {"whole-game-cleared", &WholeGameCleared},
    {"game-over-saved-and-resumed", &GameOverSavedAndResumed},
};

std::string FixturePath(const std::string& scenario) {
  return testing_support::FixtureDir() + "replay/" + scenario + ".txt";
}

std::map<std::string, std::string> ReadFixture(const std::string& path) {
  std::map<std::string, std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.rfind(' ');
    if (tab != std::string::npos) out[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return out;
}

class ReplayDigest : public ::testing::TestWithParam<std::pair<const char*, Scenario>> {};

TEST_P(ReplayDigest, MatchesTheKeptDigests) {
  const auto [name, scenario] = GetParam();
  const std::map<std::string, std::string> got = scenario();
  const std::string path = FixturePath(name);
  if (std::getenv("YOJISHOT_UPDATE_DIGESTS")) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path);
    for (const auto& [key, digest] : got) out << key << ' ' << digest << '\n';
    GTEST_SKIP() << "digests written to " << path;
  }
  const std::map<std::string, std::string> kept = ReadFixture(path);
  ASSERT_FALSE(kept.empty()) << "no digests in " << path;
  for (const auto& [key, digest] : kept) {
    const auto found = got.find(key);
    ASSERT_NE(found, got.end()) << name << ": the replay has no \"" << key << "\"";
#ifdef __EMSCRIPTEN__
    // FreeType flattens a glyph's curves one way on x86-64 and another on
    // wasm32: a few edge pixels of a text come out one shade apart. What
    // is drawn, played and written must still be the same bytes.
    if (key.ends_with("pixels")) continue;
#endif
    EXPECT_EQ(found->second, digest) << name << ": \"" << key << "\" differs";
  }
  EXPECT_EQ(got.size(), kept.size()) << name << ": the replay has a different number of checkpoints";
}

INSTANTIATE_TEST_SUITE_P(Games, ReplayDigest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) {
                           std::string n = info.param.first;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace

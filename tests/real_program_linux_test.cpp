// The real game program's start-up error paths, on Linux under a shell:
// a missing font, a missing sound file or picture, no display, no music.
// Each ends with one line on standard error (and no message box: the tests
// turn it off), or plays on in silence.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BuildDir;
using testing_support::TempDir;

// The real game program, started from `folder` without a screen or a sound
// card. Still running at the time limit shows as status 124.
struct ProgramRun {
  int status = -1;
  std::vector<std::string> errorLines;
};

constexpr int kStillRunning = 124;

ProgramRun RunRealProgram(const std::string& folder, const std::string& environment, int seconds = 60) {
  const std::string command = "cd '" + folder + "' && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                              environment + " timeout " + std::to_string(seconds) + " ./yojishot 2>&1 >/dev/null";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    run.errorLines.push_back(line);
  }
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(RealProgramStartUp, WithoutTheTextFaceItNamesTheMissingFontAndFails) {
  const std::string noFonts = testing_support::FixtureDir() + "no_fonts.conf";
  const ProgramRun run = RunRealProgram(BuildDir(), "FONTCONFIG_FILE='" + noFonts + "'");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.status, kStillRunning) << "it ended by itself";
  ASSERT_EQ(run.errorLines.size(), 1u);
  EXPECT_NE(run.errorLines[0].find("font"), std::string::npos) << run.errorLines[0];
  EXPECT_NE(run.errorLines[0].find("IPAGothic"), std::string::npos) << run.errorLines[0];
}

// A copy of the program folder for one run.
struct ProgramCopy {
  ProgramCopy() {
    fs::copy_file(BuildDir() + "/yojishot", dir.path + "yojishot");
    fs::copy(BuildDir() + "/data", dir.path + "data", fs::copy_options::recursive);
  }
  TempDir dir;
};

struct MissingCase {
  const char* file;
  const char* cause;
};

class RealProgramMissingFile : public testing::TestWithParam<MissingCase> {};

TEST_P(RealProgramMissingFile, EndsAtStartUpNamingTheFileAndWhy) {
  ProgramCopy copy;
  fs::remove(copy.dir.path + GetParam().file);
  const ProgramRun run = RunRealProgram(copy.dir.path, "");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.status, kStillRunning) << "it ended by itself";
  ASSERT_EQ(run.errorLines.size(), 1u);
  EXPECT_NE(run.errorLines[0].find(copy.dir.path + GetParam().file), std::string::npos) << run.errorLines[0];
  EXPECT_NE(run.errorLines[0].find(GetParam().cause), std::string::npos) << run.errorLines[0];
  EXPECT_FALSE(fs::exists(copy.dir.path + "data/record2.dat")) << "an error path writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Files, RealProgramMissingFile,
                         testing::Values(MissingCase{"data/buzz03.wav", "No such file or directory"},
                                         MissingCase{"data/explod01.wav", "No such file or directory"},
                                         MissingCase{"data/biglas1.wav", "No such file or directory"},
                                         MissingCase{"data/stone.png", "Couldn't open"}),
                         [](const testing::TestParamInfo<MissingCase>& info) {
                           return fs::path(info.param.file).stem().string();
                         });

// Without a screen SDL would fall back on a driver that shows nothing, and
// the game would run unseen; a driver chosen on purpose (as these tests do
// with SDL_VIDEODRIVER=dummy) is taken as it is.
TEST(RealProgramStartUp, WithoutADisplayItSaysSoAndEnds) {
  const ProgramRun run = RunRealProgram(BuildDir(), "SDL_VIDEODRIVER= DISPLAY= WAYLAND_DISPLAY=", 20);
  EXPECT_EQ(run.status, 1);
  // The Wayland library may add a line of its own while SDL looks for a screen.
  std::vector<std::string> ours;
  for (const std::string& line : run.errorLines)
    if (line.starts_with("yojishot: ")) ours.push_back(line);
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_TRUE(ours[0].starts_with("yojishot: no display")) << ours[0];
}

// The tune's MIDI file tells its length, the file rendered beside it is what
// plays: without either the game runs on in silence, and says once why.
class RealProgramWithoutItsMusic : public testing::TestWithParam<const char*> {};

TEST_P(RealProgramWithoutItsMusic, RunsOnInSilenceAndSaysWhyOnce) {
  ProgramCopy copy;
  fs::remove(copy.dir.path + GetParam());
  const ProgramRun run = RunRealProgram(copy.dir.path, "", 3);
  EXPECT_EQ(run.status, kStillRunning) << "it was still on the title when stopped";
  ASSERT_EQ(run.errorLines.size(), 1u);
  EXPECT_TRUE(run.errorLines[0].starts_with("yojishot: no music: ")) << run.errorLines[0];
  EXPECT_NE(run.errorLines[0].find(copy.dir.path + GetParam()), std::string::npos) << run.errorLines[0];
}

INSTANTIATE_TEST_SUITE_P(Files, RealProgramWithoutItsMusic, testing::Values("data/bgm2.mid", "data/bgm2.ogg"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return fs::path(info.param).extension().string().substr(1);
                         });

}  // namespace

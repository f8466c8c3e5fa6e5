// Start-up: the state and the music the title screen begins with, the
// program's folder, the first frame, quitting from the title, and the real
// program's start-up error paths (missing font, missing sound file).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "game/paths.h"
#include "input/keyboard.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BuildDir;
using testing_support::HeadlessGame;
using testing_support::RunSim;
using testing_support::TempDir;

std::vector<std::string> StartUpMusic(const std::string& appPath) {
  return {"stop song", "close song", "open \"" + appPath + "data/bgm2.mid\" alias song", "play song"};
}

TEST(StartUp, OpensAndPlaysTheGameMusicFromTheProgramsFolder) {
  HeadlessGame h;
  h.Start();
  EXPECT_EQ(h.p.music, StartUpMusic(h.dir.path));
  EXPECT_EQ(h.g.MusicOn, game::kSet);
}

TEST(StartUp, PutsTheTitleScreenUpWithItsPicturesOutsideTheScreen) {
  HeadlessGame h;
  h.p.clock = 777;
  h.Start();
  EXPECT_EQ(h.g.TitleShown, game::kSet);
  EXPECT_EQ(h.g.Running, game::kSet);
  EXPECT_EQ(h.g.MusicTick, 777);
  EXPECT_EQ(h.loop.FrameStart, 777u);
  const int16_t x[] = {100, 205, 289, 364, 466};
  const int16_t y[] = {-280, 480, -280, 480, -280};
  const int16_t dy[] = {4, -4, 4, -4, 4};
  for (int i = 0; i < game::kTitleCount; ++i) {
    const game::Actor& letter = h.g.TitleLetters[i];
    EXPECT_EQ(letter.X, x[i]) << "picture " << i;
    EXPECT_EQ(letter.Y, y[i]) << "picture " << i;
    EXPECT_EQ(letter.DY, dy[i]) << "picture " << i;
    EXPECT_EQ(letter.DX, 0) << "picture " << i;
  }
  // Edge to edge: the last picture ends at x 577.
  EXPECT_EQ(h.g.TitleLetters[4].X + media::Info(media::Sprite::Title4).width, 577);
}

TEST(StartUp, WithoutASaveFileTheBestScoreIs10000AndNothingIsSaved) {
  HeadlessGame h;
  h.Start();
  EXPECT_EQ(h.g.HighScore, 10000);
  EXPECT_EQ(h.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 0);
  for (int16_t idiom : h.g.AnswerIdiom) ASSERT_EQ(idiom, 0);
  EXPECT_EQ(h.g.WordCount, 0);
  EXPECT_TRUE(h.p.files.empty()) << "start-up writes nothing";
  EXPECT_FALSE(h.p.Ended());
}

TEST(StartUp, FillsTheIdiomTable) {
  HeadlessGame h;
  h.Start();
  for (int i = 0; i < game::kIdiomCount; ++i) ASSERT_FALSE(h.g.Idiom[i].empty()) << "idiom " << i;
}

struct FolderCase {
  const char* folder;
  const char* appPath;
};

class AppPathCases : public testing::TestWithParam<FolderCase> {};

// The game's folder as the platform names it, and the files named from it:
// one slash between the folder and data/, also at the root.
TEST_P(AppPathCases, StartUpNamesTheGamesFilesWithOneSlash) {
  media::HeadlessPlatform p(GetParam().folder, testing_support::AssetDir());
  game::Game g;
  frame::Loop loop;
  frame::StartUp(g, p, loop);
  EXPECT_EQ(g.AppPath, GetParam().appPath);
  EXPECT_EQ(p.music, StartUpMusic(GetParam().appPath));
}

INSTANTIATE_TEST_SUITE_P(Folders, AppPathCases,
                         testing::Values(FolderCase{"/", "/"}, FolderCase{"/opt/yojishot", "/opt/yojishot/"},
                                         FolderCase{"/opt/yojishot/", "/opt/yojishot/"},
                                         FolderCase{"/a b/ゲーム", "/a b/ゲーム/"}));

TEST(StartUpSim, TheFirstFramesOpenWithTheWholeBackground) {
  const auto result = RunSim("start\nframe 2\ndraws\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  ASSERT_EQ(result.lines.size(), 1u);
  const nlohmann::json& copies = result.lines[0]["copies"];
  ASSERT_FALSE(copies.empty());
  EXPECT_EQ(copies[0]["sprite"], "Haikei");
  EXPECT_EQ(copies[0]["src"], nlohmann::json::parse("[0, 0, 640, 480]"));
  EXPECT_EQ(copies[0]["x"], 0);
  EXPECT_EQ(copies[0]["y"], 0);
  EXPECT_EQ(copies[0]["keyed"], false);
}

TEST(StartUpSim, EscOnTheTitleClosesTheSongAndEndsWithStatusZero) {
  const auto result = RunSim("start\nframe 3\nevents\nkey Esc\nevents\nframe 5\nevents\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  ASSERT_EQ(result.lines.size(), 3u);
  const nlohmann::json& quit = result.lines[1];
  EXPECT_EQ(quit["music"], nlohmann::json::parse(R"(["stop song", "close song"])"));
  EXPECT_EQ(quit["ended"], true);
  EXPECT_EQ(quit["status"], 0);
  EXPECT_TRUE(quit["files"].empty());
  EXPECT_TRUE(result.lines[2]["music"].empty()) << "nothing runs after the quit";
}

TEST(QuitWithoutSaving, RestoresTheDisplayAndWritesNoFile) {
  HeadlessGame h;
  h.Start();
  h.p.music.clear();
  input::QuitWithoutSaving(h.p);
  EXPECT_EQ(h.p.music, (std::vector<std::string>{"stop song", "close song"}));
  EXPECT_TRUE(h.p.displayRestored);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.ExitStatus(), 0);
  EXPECT_TRUE(h.p.files.empty());
  EXPECT_FALSE(fs::exists(h.dir.path + "data/record2.dat"));
}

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
  const std::string noFonts = std::string(YOJISHOT_SOURCE_DIR) + "/tests/fixtures/no_fonts.conf";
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

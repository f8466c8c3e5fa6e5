// Start-up: the state and the music the title screen begins with, the
// program's folder, the first frame and quitting from the title.
// (real_program_linux_test.cpp starts the real program.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/paths.h"
#include "input/keyboard.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessGame;
using testing_support::RunSim;

// The file name is appended straight to appPath, so appPath must already end in a slash. For
// example, "/opt/yojishot/" gives open "/opt/yojishot/data/bgm2.mid" alias song. The song is
// stopped and closed before it is opened.
std::vector<std::string> StartUpMusic(const std::string& appPath) {
  return {"stop song", "close song", "open \"" + appPath + "data/bgm2.mid\" alias song", "play song"};
}

TEST(StartUp, OpensAndPlaysTheGameMusicFromTheProgramsFolder) {
  HeadlessGame h;
  h.Start();
  // The whole command list is compared in order, so an extra or reordered command fails the test.
  EXPECT_EQ(h.p.music, StartUpMusic(h.dir.path));
  EXPECT_EQ(h.g.MusicOn, game::kSet);
}

TEST(StartUp, PutsTheTitleScreenUpWithItsPicturesOutsideTheScreen) {
  HeadlessGame h;
  // The clock is set before Start so the test can check that start-up copies it into both
  // MusicTick and FrameStart.
  h.p.clock = 777;
  h.Start();
  EXPECT_EQ(h.g.TitleShown, game::kSet);
  EXPECT_EQ(h.g.Running, game::kSet);
  EXPECT_EQ(h.g.MusicTick, 777);
  EXPECT_EQ(h.loop.FrameStart, 777u);
  // Pictures 0, 2 and 4 start at y -280 with DY 4, and pictures 1 and 3 start at y 480 with DY -4.
  // So they come in alternately from above and below, and none moves sideways.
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

// The folder of a fresh HeadlessGame holds no save file, so the defaults must come from the code
// and not from disk.
TEST(StartUp, WithoutASaveFileTheBestScoreIs10000AndNothingIsSaved) {
  HeadlessGame h;
  h.Start();
  EXPECT_EQ(h.g.HighScore, 10000);
  EXPECT_EQ(h.g.SaveGrid[save::kScoreRow][save::kScoresColumn], 0);
  for (int16_t idiom : h.g.AnswerIdiom) ASSERT_EQ(idiom, 0);
  EXPECT_EQ(h.g.WordCount, 0);
  // p.files records every write made through the platform, so empty means no file was written at
  // all.
  EXPECT_TRUE(h.p.files.empty()) << "start-up writes nothing";
  EXPECT_FALSE(h.p.Ended());
}

TEST(StartUp, FillsTheIdiomTable) {
  HeadlessGame h;
  h.Start();
  // ASSERT stops at the first empty entry instead of reporting every one of them.
  for (int i = 0; i < game::kIdiomCount; ++i) ASSERT_FALSE(h.g.Idiom[i].empty()) << "idiom " << i;
}

// The folder the platform reports, paired with the AppPath start-up must derive from it.
struct FolderCase {
  const char* folder;
  const char* appPath;
};

class AppPathCases : public testing::TestWithParam<FolderCase> {};

// The game's folder as the platform names it, and the files named from it:
// one slash between the folder and data/, also at the root.
TEST_P(AppPathCases, StartUpNamesTheGamesFilesWithOneSlash) {
  // The platform is built here, not through HeadlessGame, so each case can choose the folder name
  // that start-up sees.
  media::HeadlessPlatform p(GetParam().folder, testing_support::AssetDir());
  lists::Play play;
  const game::Game& g = play.game;
  frame::Loop loop;
  frame::StartUp(play, p, loop);
  EXPECT_EQ(g.AppPath, GetParam().appPath);
  EXPECT_EQ(p.music, StartUpMusic(GetParam().appPath));
}

// The root keeps its single slash, a bare folder gains one, a trailing slash is not doubled, and
// spaces and non-ASCII names pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Folders, AppPathCases,
                         testing::Values(FolderCase{"/", "/"}, FolderCase{"/opt/yojishot", "/opt/yojishot/"},
                                         FolderCase{"/opt/yojishot/", "/opt/yojishot/"},
                                         FolderCase{"/a b/ゲーム", "/a b/ゲーム/"}));

// The script starts, runs two frames and then prints one JSON line of draws. copies[0] is the
// first copy, which must be the whole 640 by 480 background drawn without a colour key.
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

// Each "events" prints one line: before the Esc, at it, and five frames later. So lines[1] holds
// the quit and lines[2] shows that nothing followed.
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
  // The start-up music is cleared so that only the commands of the quit are compared.
  h.p.music.clear();
  input::QuitWithoutSaving(h.p);
  EXPECT_EQ(h.p.music, (std::vector<std::string>{"stop song", "close song"}));
  EXPECT_TRUE(h.p.displayRestored);
  EXPECT_TRUE(h.p.Ended());
  EXPECT_EQ(h.p.ExitStatus(), 0);
  EXPECT_TRUE(h.p.files.empty());
  // The file system is checked directly, beyond the platform's own list of writes.
  EXPECT_FALSE(fs::exists(h.dir.path + "data/record2.dat"));
}

}  // namespace

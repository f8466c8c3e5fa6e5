// Where the game finds its data and keeps its saves: beside the program for
// a copy that runs from its own folder, in the user's data folder for an
// installed copy; and the saves of a game go to that folder and nowhere else.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <set>

#include "frame/run_game.h"
#include "input/keyboard.h"
#include "media/files.h"
#include "media/game_folders.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using media::FindGameFolders;
using media::UserDirs;
using testing_support::TempDir;

// Runs FindGameFolders, UserSaveFolder and MakePrivateFolder against temporary folder trees, then
// runs a full start-up and save-and-quit to check where the saves go. MakeLayout builds a
// prefix/bin/ program folder and puts the game's picture data/haikei.png beside it, under
// prefix/share/yojishot/, or nowhere. Only that picture, and not a folder merely named data, marks
// the game's data. User folders come as a UserDirs triple: a data-home folder, a home folder and
// an application-data folder. The Layout argument applies Unix or Windows rules whatever system
// runs the tests.
void Touch(const std::string& file) {
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream(file) << "x";
}

// A program folder with the game's data in the place a copy of `kind` has it.
enum class Layout { Beside, Installed, Neither, UnrelatedData };

// Returns the program folder with a trailing slash. Expected paths such as bin + "data/" depend on
// it.
std::string MakeLayout(const TempDir& dir, Layout layout) {
  const std::string bin = dir.path + "prefix/bin/";
  fs::create_directories(bin);
  if (layout == Layout::Beside) Touch(bin + "data/haikei.png");
  if (layout == Layout::Installed) Touch(dir.path + "prefix/share/yojishot/data/haikei.png");
  if (layout == Layout::UnrelatedData) Touch(bin + "data/notes.txt");
  return bin;
}

TEST(GameFolders, DataBesideTheProgramKeepsTheSavesThere) {
  TempDir dir;
  const std::string bin = MakeLayout(dir, Layout::Beside);
  std::string error;
  // Data beside the program wins, so the /xdg folder is not used for the saves.
  const auto folders = FindGameFolders(bin, {"/xdg", "/home/player", ""}, error, media::Layout::Unix);
  ASSERT_TRUE(folders) << error;
  EXPECT_EQ(folders->game, bin);
  EXPECT_EQ(folders->saves, bin + "data/");
}

TEST(GameFolders, AnInstalledCopyReadsSharedDataAndSavesInTheUsersFolder) {
  TempDir dir;
  const std::string bin = MakeLayout(dir, Layout::Installed);
  std::string error;
  const auto folders = FindGameFolders(bin, {"/xdg", "/home/player", ""}, error, media::Layout::Unix);
  ASSERT_TRUE(folders) << error;
  // The game folder is found through bin/../share/yojishot/ and given in the form dir.path +
  // "prefix/share/yojishot/".
  EXPECT_EQ(folders->game, dir.path + "prefix/share/yojishot/");
  EXPECT_EQ(folders->saves, "/xdg/yojishot/");
}

TEST(GameFolders, AFolderCalledDataWithoutTheGamesPicturesIsNotTheGames) {
  TempDir dir;
  const std::string bin = MakeLayout(dir, Layout::UnrelatedData);
  Touch(dir.path + "prefix/share/yojishot/data/haikei.png");
  std::string error;
  // With no data-home folder, the saves fall back to the home folder's .local/share/yojishot/.
  const auto folders = FindGameFolders(bin, {"", "/home/player", ""}, error, media::Layout::Unix);
  ASSERT_TRUE(folders) << error;
  EXPECT_EQ(folders->game, dir.path + "prefix/share/yojishot/");
  EXPECT_EQ(folders->saves, "/home/player/.local/share/yojishot/");
}

TEST(GameFolders, WithoutDataItNamesBothPlacesItLooked) {
  TempDir dir;
  const std::string bin = MakeLayout(dir, Layout::Neither);
  std::string error;
  EXPECT_FALSE(FindGameFolders(bin, {"/xdg", "/home/player", ""}, error, media::Layout::Unix));
  // The error lists both folders that were searched, so a player can see where the data was
  // expected.
  EXPECT_NE(error.find(bin + "data/"), std::string::npos) << error;
  EXPECT_NE(error.find(dir.path + "prefix/share/yojishot/data/"), std::string::npos) << error;
}

TEST(GameFolders, AnInstalledCopyWithNoUserFolderSaysSo) {
  TempDir dir;
  const std::string bin = MakeLayout(dir, Layout::Installed);
  std::string error;
  // An installed copy needs a user folder; with none known, the failure message names HOME.
  EXPECT_FALSE(FindGameFolders(bin, {"", "", ""}, error, media::Layout::Unix));
  EXPECT_NE(error.find("HOME"), std::string::npos) << error;
}

TEST(GameFolders, AnUnknownProgramFolderIsAFailureNotTheRoot) {
  std::string error;
  // An empty program folder must fail rather than resolve to paths under the root.
  EXPECT_FALSE(FindGameFolders("", {"/xdg", "/home/player", ""}, error, media::Layout::Unix));
  EXPECT_FALSE(error.empty());
}

struct UserCase {
  UserDirs dirs;
  const char* saves;
};

class UserSaveFolderCases : public testing::TestWithParam<UserCase> {};

TEST_P(UserSaveFolderCases, FollowTheBaseDirectoryRules) {
  EXPECT_EQ(media::UserSaveFolder(GetParam().dirs, media::Layout::Unix), GetParam().saves);
}

// Trailing slashes do not double up. A relative home, or no folders at all, yields an empty
// string, meaning no folder. Spaces and non-ASCII characters pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Environments, UserSaveFolderCases,
    testing::Values(UserCase{{"/data/me", "/home/me", ""}, "/data/me/yojishot/"},
                    UserCase{{"/data/me/", "/home/me", ""}, "/data/me/yojishot/"},
                    UserCase{{"", "/home/me", ""}, "/home/me/.local/share/yojishot/"},
                    UserCase{{"", "/home/me/", ""}, "/home/me/.local/share/yojishot/"},
                    // A relative XDG_DATA_HOME is invalid and ignored.
                    UserCase{{"data", "/home/me", ""}, "/home/me/.local/share/yojishot/"},
                    UserCase{{"", "relative/home", ""}, ""}, UserCase{{"", "", ""}, ""},
                    UserCase{{"/a b/データ", "", ""}, "/a b/データ/yojishot/"}));

// Windows's customs, whatever the system the tests run on: the saves stay
// in data/ beside the program unless the copy was installed or its data/
// cannot be written, and then go to the user's %APPDATA%/yojishot/.
struct WindowsCase {
  const char* name;
  bool installed;          // the installer's marker beside the program
  bool dataWritable;       // a file can be made in data/
  bool appDataKnown;
  const char* savesUnder;  // "program" (its data/) or "appdata"; "" for a failure
  const char* errorNames;  // part of the message of a failure
};

class WindowsFolders : public testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsFolders, KeepTheSavesWhereAWindowsPlayerExpectsThem) {
  const WindowsCase& c = GetParam();
  TempDir dir;
  const std::string program = MakeLayout(dir, Layout::Beside);
  // An installed copy saves under application data even though its data/ is writable.
  if (c.installed) Touch(program + media::kInstalledMarker);
  // A folder in the way of the game's own scratch file: no file can be made.
  if (!c.dataWritable) fs::create_directories(program + "data/.yojishot-write-test");
  // Given without a trailing slash; the expected saves folder adds "/yojishot/".
  const std::string appData = dir.path + "Roaming";
  std::string error;
  const auto folders =
      FindGameFolders(program, {"", "", c.appDataKnown ? appData : ""}, error, media::Layout::Windows);
  // Rows with an empty savesUnder expect a failure whose message contains errorNames.
  if (std::string(c.savesUnder).empty()) {
    EXPECT_FALSE(folders);
    EXPECT_NE(error.find(c.errorNames), std::string::npos) << error;
    return;
  }
  ASSERT_TRUE(folders) << error;
  EXPECT_EQ(folders->game, program);
  EXPECT_EQ(folders->saves, std::string(c.savesUnder) == "program" ? program + "data/" : appData + "/yojishot/");
  // When data/ is writable, the probe's scratch file must be removed again. When it is not, the
  // folder in the way stays, and this check is skipped.
  EXPECT_FALSE(fs::exists(program + "data/.yojishot-write-test") && c.dataWritable)
      << "the scratch file is gone again";
}

// An unpacked copy needs no application-data folder, while an installed copy without one fails,
// naming APPDATA. The lambda turns each row's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Copies, WindowsFolders,
    testing::Values(WindowsCase{"unpacked", false, true, true, "program", ""},
                    WindowsCase{"unpacked_without_appdata", false, true, false, "program", ""},
                    WindowsCase{"installed", true, true, true, "appdata", ""},
                    WindowsCase{"read_only_data", false, false, true, "appdata", ""},
                    WindowsCase{"installed_without_appdata", true, true, false, "", "APPDATA"}),
    [](const testing::TestParamInfo<WindowsCase>& info) { return std::string(info.param.name); });

TEST(WindowsFolders, WithoutDataBesideTheProgramItSaysWhereItLooked) {
  TempDir dir;
  const std::string program = MakeLayout(dir, Layout::Installed);
  std::string error;
  // Under Windows rules, data found only under share/ is not accepted, and the error names data/
  // beside the program.
  EXPECT_FALSE(FindGameFolders(program, {"", "", dir.path + "Roaming"}, error, media::Layout::Windows));
  EXPECT_NE(error.find(program + "data/"), std::string::npos) << error;
}

TEST(WindowsFolders, TheUsersFolderIsTheApplicationDataFolderWhenItIsAnAbsolutePath) {
  TempDir dir;
  EXPECT_EQ(media::UserSaveFolder({"/xdg", "/home/me", dir.path + "Roaming"}, media::Layout::Windows),
            dir.path + "Roaming/yojishot/");
  // Only an absolute application-data path counts; a relative one or an empty one gives no folder,
  // and the data-home and home fields play no part.
  EXPECT_EQ(media::UserSaveFolder({"/xdg", "/home/me", "Roaming"}, media::Layout::Windows), "");
  EXPECT_EQ(media::UserSaveFolder({"/xdg", "/home/me", ""}, media::Layout::Windows), "");
}

// Linux only: modes.
#ifndef _WIN32
TEST(PrivateFolder, MissingFoldersAreMadeForTheUserAloneAndExistingOnesLeftAlone) {
  TempDir dir;
  fs::create_directories(dir.path + "home");
  ::chmod((dir.path + "home").c_str(), 0755);
  std::string error;
  ASSERT_TRUE(media::MakePrivateFolder(dir.path + "home/.local/share/yojishot/", error)) << error;
  // The existing home keeps 0755, while each folder made under it is 0700.
  EXPECT_EQ(testing_support::FileMode(dir.path + "home"), 0755u);
  for (const char* made : {"home/.local", "home/.local/share", "home/.local/share/yojishot"})
    EXPECT_EQ(testing_support::FileMode(dir.path + made), 0700u) << made;
  // Once more: nothing to do.
  EXPECT_TRUE(media::MakePrivateFolder(dir.path + "home/.local/share/yojishot", error)) << error;
}
#endif

TEST(PrivateFolder, AFileInTheWayIsAFailureThatNamesIt) {
  TempDir dir;
  // A regular file named share blocks the path. The error must name it and carry the system's Not
  // a directory text.
  Touch(dir.path + "share");
  std::string error;
  EXPECT_FALSE(media::MakePrivateFolder(dir.path + "share/yojishot/", error));
  EXPECT_NE(error.find(dir.path + "share"), std::string::npos) << error;
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

// Every file under `folder`, relative to it.
std::set<std::string> FilesUnder(const std::string& folder) {
  // Relative paths use forward slashes on any system, so the expected sets compare on both.
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
  return files;
}

TEST(SaveFolder, AGameResumesFromItsSaveFolderAndSavesThereOnly) {
  TempDir program, saves;
  const std::string folder = saves.path + "yojishot/";
  fs::create_directories(folder);
  // The save folder is seeded with the fixture's record and text saves; the program folder stays
  // empty.
  fs::copy_file(testing_support::FixtureDir() + "save_record2.dat", folder + "record2.dat");
  fs::copy_file(testing_support::FixtureDir() + "save_kiroku.txt", folder + "kiroku.txt");
  // Program, assets and saves are kept apart so that any write outside the save folder shows up
  // under program.path.
  media::HeadlessPlatform p(program.path, testing_support::AssetDir(), folder);
  lists::Play play;
  const game::Game& g = play.game;
  frame::Loop loop;
  frame::StartUp(play, p, loop);
  EXPECT_EQ(g.SaveFolder, folder);
  EXPECT_EQ(g.HighScore, 15000) << "the best score comes from the save folder";
  input::KeyDown(play, p, media::kKeyY);  // continue the saved game
  ASSERT_EQ(g.Score, 650);
  // A few loop passes of play before Esc, then Y, saves and quits.
  for (int i = 0; i < 3; ++i) frame::LoopPass(play, p, loop);
  input::KeyDown(play, p, media::kKeyEsc);
  input::KeyDown(play, p, media::kKeyY);  // save and quit
  ASSERT_TRUE(p.Ended());
  // Exactly two writes, with full paths, both into the save folder.
  EXPECT_EQ(p.files, (std::vector<std::string>{folder + "record2.dat", folder + "kiroku.txt"}));
  EXPECT_TRUE(FilesUnder(program.path).empty()) << "nothing beside the program";
  EXPECT_EQ(FilesUnder(saves.path), (std::set<std::string>{"yojishot/record2.dat", "yojishot/kiroku.txt"}));
}

}  // namespace

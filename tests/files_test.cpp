// Files on the disk: reads bounded to what a valid file holds that never wait
// on a pipe or a device, group writes that replace every file or none, and
// the recovery that finishes or undoes a group write cut short.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include "media/files.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using media::FileRecovery;
using media::FileStatus;
using media::FileStep;
using media::FileWrite;
using media::WriteOutcome;
using testing_support::ReadBytes;
using testing_support::TempDir;

// Creates any missing parent folders first, so a case can put a file into the data folder before
// anything else has made it. The stream is a temporary, so the file is closed and flushed before
// the next statement reads it.
void Put(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Lists the folder's own entries by file name. A comparison with a set of names therefore fails on
// any leftover temporary file, such as one ending in .new.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Linux only, here and below: modes, pipes, devices and symbolic links,
// which a Windows player's folder does not hold.
#ifndef _WIN32
mode_t ModeOf(const std::string& path) {
  // Masking with 07777 keeps only the permission, set-id and sticky bits and drops the file-type
  // bits. A failed stat gives 0. stat follows links, so a link reports its target's mode.
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
#endif

// ---------------------------------------------------------------------------
// Reading

struct ReadCase {
  const char* name;
  // Runs once per case on a path inside a fresh TempDir. The "missing" case leaves the path empty.
  std::function<void(const std::string& path)> make;  // puts something at the path
  FileStatus status;
  // Checked only for Failed cases, where both this text and the path must appear in the message.
  const char* error;  // part of the message, for a failure
};

// Which cases exist depends on the platform: pipe cases need a real mkfifo, and links need a
// non-Windows build.
const ReadCase kReads[] = {
    {"missing", [](const std::string&) {}, FileStatus::Missing, ""},
    {"regular file", [](const std::string& p) { Put(p, "abc"); }, FileStatus::Ok, ""},
    {"folder", [](const std::string& p) { fs::create_directories(p); }, FileStatus::Failed, "is a folder"},
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)  // node's mkfifo makes a plain file
    {"pipe without a writer", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, FileStatus::Failed,
     "is a pipe"},
#endif
#ifndef _WIN32
    {"link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, FileStatus::Failed,
     "is a device"},
    {"link to a regular file",
     [](const std::string& p) {
       Put(p + ".target", "abc");
       // The link names its target by file name alone, so it resolves within the same folder.
       fs::create_symlink(fs::path(p + ".target").filename(), p);
     },
     FileStatus::Ok, ""},
    {"link to nothing", [](const std::string& p) { fs::create_symlink("nowhere", p); }, FileStatus::Missing, ""},
    // The C library's own words for it.
    {"link to itself", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
     FileStatus::Failed, std::strerror(ELOOP)},
#endif
};

TEST(ReadFile, TellsMissingFromUnreadableAndRefusesAnythingButAFileAtOnce) {
  for (const ReadCase& c : kReads) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.path + "record2.dat";
    c.make(path);
    // bytes starts as "old", so an Ok case must replace the old contents rather than append to
    // them.
    std::string bytes = "old", error;
    EXPECT_EQ(media::ReadWholeFile(path, 100, bytes, error), c.status);
    if (c.status == FileStatus::Ok) {
      EXPECT_EQ(bytes, "abc");
    }
    if (c.status == FileStatus::Failed) {
      EXPECT_NE(error.find(path), std::string::npos) << error;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// A limit of 7752 on a 1 GiB file gives 7752 + 1 = 7753 bytes. The one extra byte is how a caller
// tells a file over the limit from one exactly at it. A file of exactly 7752 bytes gives 7752.
TEST(ReadFile, ReadsAtMostTheLimitAndOneByteMore) {
  TempDir dir;
  const std::string path = dir.path + "big";
  // A gigabyte that takes no room on the disk.
  Put(path, "");
  fs::resize_file(path, uintmax_t{1} << 30);
  std::string bytes, error;
  ASSERT_EQ(media::ReadWholeFile(path, 7752, bytes, error), FileStatus::Ok) << error;
  EXPECT_EQ(bytes.size(), 7753u);
  // A capacity near the limit shows the buffer is sized by the limit, not by the file's size.
  EXPECT_LE(bytes.capacity(), 16384u) << "no room is made for the whole file";

  Put(path, std::string(7752, 'x'));
  ASSERT_EQ(media::ReadWholeFile(path, 7752, bytes, error), FileStatus::Ok);
  EXPECT_EQ(bytes.size(), 7752u);
}

// ---------------------------------------------------------------------------
// Writing a group

struct Pair {
  // Both files live in a data subfolder that exists only after PutOld or a write. Every write and
  // recovery below passes them in the order first, then second.
  TempDir dir;
  std::string first = dir.path + "data/record2.dat";
  std::string second = dir.path + "data/kiroku.txt";
  std::string folder = dir.path + "data";

  // The old contents are what the failure cases expect to survive untouched.
  void PutOld() {
    Put(first, "old record");
    Put(second, "old letters");
  }
  WriteOutcome Write(const std::string& a, const std::string& b, std::string& error,
                     const media::FileStepHook& hook = {}) {
    const FileWrite files[] = {{first, a}, {second, b}};
    return media::ReplaceFiles(files, error, hook);
  }
  FileRecovery Recover(std::string& error, const media::FileStepHook& hook = {}) {
    const std::string paths[] = {first, second};
    return media::RecoverFiles(paths, error, hook);
  }
};

TEST(ReplaceFiles, WritesBothFilesAndLeavesNoTemporaryFile) {
  Pair pair;
  pair.PutOld();
  std::string error;
  ASSERT_EQ(pair.Write("new record", "new letters", error), WriteOutcome::Written) << error;
  EXPECT_EQ(ReadBytes(pair.first), "new record");
  EXPECT_EQ(ReadBytes(pair.second), "new letters");
  EXPECT_EQ(Names(pair.folder), (std::set<std::string>{"record2.dat", "kiroku.txt"}));
}

#ifndef _WIN32
TEST(ReplaceFiles, MakesTheFolderAndNewFilesFollowTheUsersMask) {
  Pair pair;
  // The mask is restored before any assertion runs, so a failing check cannot leave the process
  // with a changed umask.
  const mode_t mask = ::umask(027);
  std::string error;
  const bool written = pair.Write("r", "l", error) == WriteOutcome::Written;
  ::umask(mask);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(ModeOf(pair.first), 0640u);
}
#endif

// The steps of writing the pair, in order.
std::vector<FileStep> PairSteps() {
  // Records each FileStep the hook sees during a successful write. Returning 0 lets every step
  // pass. The tests below use positions in this list to pick the step to fail.
  Pair pair;
  pair.PutOld();
  std::vector<FileStep> steps;
  std::string error;
  EXPECT_EQ(pair.Write("new record", "new letters", error,
                       [&](FileStep s, const std::string&) {
                         steps.push_back(s);
                         return 0;
                       }),
            WriteOutcome::Written);
  return steps;
}

// Fails the step of this number as a full disk would.
media::FileStepHook FailStep(size_t failing) {
  // n counts hook calls from zero, and the lambda is mutable so the count persists between calls.
  // For example, FailStep(2) lets calls 0 and 1 pass and returns ENOSPC on the third.
  return [failing, n = size_t{0}](FileStep, const std::string&) mutable { return n++ == failing ? ENOSPC : 0; };
}

TEST(ReplaceFiles, AFailureAtAnyStepUpToTheCommitLeavesTheOldPair) {
  const std::vector<FileStep> steps = PairSteps();
  // The first Rename counts as the commit. A failure at it or at any earlier step must leave both
  // old files.
  const auto commit = std::find(steps.begin(), steps.end(), FileStep::Rename);
  ASSERT_NE(commit, steps.end());
  for (size_t k = 0; k <= static_cast<size_t>(commit - steps.begin()); ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    Pair pair;
    pair.PutOld();
    std::string error;
    EXPECT_EQ(pair.Write("new record", "new letters", error, FailStep(k)), WriteOutcome::NotWritten);
    // The message carries the C library's wording for ENOSPC.
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(pair.first), "old record");
    EXPECT_EQ(ReadBytes(pair.second), "old letters");
    // The unchanged name set shows every temporary file was removed after the failure.
    EXPECT_EQ(Names(pair.folder), (std::set<std::string>{"record2.dat", "kiroku.txt"}));
  }
}

TEST(ReplaceFiles, AFailureAfterTheCommitIsReportedAndTheNextStartFinishesIt) {
  const std::vector<FileStep> steps = PairSteps();
  // Every step after the first rename fails here. The first file is already new, and recovery must
  // still produce the whole new pair. Recovery may report Finished or NothingLeft, so only Failed
  // is ruled out.
  const size_t commit = std::find(steps.begin(), steps.end(), FileStep::Rename) - steps.begin();
  for (size_t k = commit + 1; k < steps.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    Pair pair;
    pair.PutOld();
    std::string error;
    EXPECT_EQ(pair.Write("new record", "new letters", error, FailStep(k)), WriteOutcome::FinishedAtNextStart);
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadBytes(pair.first), "new record");
    EXPECT_NE(pair.Recover(error), FileRecovery::Failed) << error;
    EXPECT_EQ(ReadBytes(pair.first), "new record");
    EXPECT_EQ(ReadBytes(pair.second), "new letters");
  }
}

#ifndef _WIN32
// The second file is made 0600, and the first becomes a relative link to a 0640 target. The write
// must keep the link, write through it, keep both modes, and leave no temporary file beside the
// target.
TEST(ReplaceFiles, AFileKeepsItsModeAndALinkKeepsPointingWhereItPointed) {
  Pair pair;
  pair.PutOld();
  ::chmod(pair.second.c_str(), 0600);
  const std::string elsewhere = pair.dir.path + "elsewhere/best.dat";
  Put(elsewhere, "old record");
  ::chmod(elsewhere.c_str(), 0640);
  fs::remove(pair.first);
  // A relative link resolves from the link's own folder, data, so ../ reaches elsewhere.
  fs::create_symlink("../elsewhere/best.dat", pair.first);
  std::string error;
  ASSERT_EQ(pair.Write("new record", "new letters", error), WriteOutcome::Written) << error;
  EXPECT_TRUE(fs::is_symlink(pair.first));
  EXPECT_EQ(fs::read_symlink(pair.first), "../elsewhere/best.dat");
  EXPECT_EQ(ReadBytes(elsewhere), "new record");
  EXPECT_EQ(ModeOf(elsewhere), 0640u);
  EXPECT_EQ(ModeOf(pair.second), 0600u);
  EXPECT_EQ(Names(pair.dir.path + "elsewhere"), std::set<std::string>{"best.dat"});
}

// A dangling link gets its target created in the link's folder, and the link itself stays a link.
TEST(ReplaceFiles, ALinkToNothingGetsItsTargetMade) {
  Pair pair;
  fs::create_directories(pair.folder);
  fs::create_symlink("made.dat", pair.first);
  std::string error;
  ASSERT_EQ(pair.Write("r", "l", error), WriteOutcome::Written) << error;
  EXPECT_TRUE(fs::is_symlink(pair.first));
  EXPECT_EQ(ReadBytes(pair.folder + "/made.dat"), "r");
}

// The first block expects a refusal naming the device, with /dev/null untouched and no
// /dev/null.new. In the second block, a link already sits at kiroku.txt.new. The write succeeds,
// yet the link's target keeps its contents, so the temporary name is never written through.
TEST(ReplaceFiles, NeverReplacesADeviceOrWritesThroughAPlantedLink) {
  {
    // As root, a link to a device would otherwise let the game replace it.
    Pair pair;
    fs::create_directories(pair.folder);
    fs::create_symlink("/dev/null", pair.first);
    std::string error;
    EXPECT_EQ(pair.Write("r", "l", error), WriteOutcome::NotWritten);
    EXPECT_NE(error.find("is a device"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(fs::exists("/dev/null.new"));
  }
  {
    Pair pair;
    pair.PutOld();
    const std::string victim = pair.dir.path + "victim";
    Put(victim, "untouched");
    fs::create_symlink(victim, pair.second + ".new");
    std::string error;
    ASSERT_EQ(pair.Write("r", "l", error), WriteOutcome::Written) << error;
    EXPECT_EQ(ReadBytes(victim), "untouched");
    EXPECT_EQ(ReadBytes(pair.second), "l");
  }
}

#endif

// A folder at the second path makes the whole group fail, so the first file keeps its old
// contents.
TEST(ReplaceFiles, NeverReplacesAFolder) {
  Pair pair;
  pair.PutOld();
  fs::remove(pair.second);
  fs::create_directories(pair.second);
  std::string error;
  EXPECT_EQ(pair.Write("r", "l", error), WriteOutcome::NotWritten);
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(pair.first), "old record");
  EXPECT_TRUE(fs::is_directory(pair.second));
}

// ---------------------------------------------------------------------------
// Recovery: which temporary files a cut-short write left decides.

struct RecoveryCase {
  const char* name;
  // nullopt means no .new file was left beside that file.
  std::optional<std::string> firstTemp, secondTemp;  // what was left beside each file
  FileRecovery outcome;
  const char* first;   // the files afterwards
  const char* second;
};

// Whenever the first file's .new is present, the commit was not reached and recovery undoes
// everything. Only the second file's .new alone counts as committed, and recovery finishes by
// renaming it into place.
const RecoveryCase kRecoveries[] = {
    {"nothing left", std::nullopt, std::nullopt, FileRecovery::NothingLeft, "old record", "old letters"},
    {"the first file half written", "new rec", std::nullopt, FileRecovery::Undone, "old record", "old letters"},
    {"both written, not committed", "new record", "new letters", FileRecovery::Undone, "old record",
     "old letters"},
    {"both written, the second one half", "new record", "new", FileRecovery::Undone, "old record", "old letters"},
    {"committed, the second one not yet renamed", std::nullopt, "new letters", FileRecovery::Finished,
     "old record", "new letters"},
};

TEST(RecoverFiles, FinishesACommittedGroupAndUndoesAnyOther) {
  for (const RecoveryCase& c : kRecoveries) {
    SCOPED_TRACE(c.name);
    Pair pair;
    pair.PutOld();
    if (c.firstTemp) Put(pair.first + ".new", *c.firstTemp);
    if (c.secondTemp) Put(pair.second + ".new", *c.secondTemp);
    // These names are not the game's temporary suffix. The name check at the end shows recovery
    // leaves them alone while removing every .new file.
    Put(pair.first + ".bak", "the player's own");
    Put(pair.first + ".Ab12Cd", "no name of the game's");
    std::string error;
    EXPECT_EQ(pair.Recover(error), c.outcome) << error;
    EXPECT_EQ(ReadBytes(pair.first), c.first);
    EXPECT_EQ(ReadBytes(pair.second), c.second);
    EXPECT_EQ(Names(pair.folder),
              (std::set<std::string>{"record2.dat", "kiroku.txt", "record2.dat.bak", "record2.dat.Ab12Cd"}));
  }
}

#ifndef _WIN32
// The second file is an absolute link, and the .new file lies beside the link's target. Recovery
// finds it there, renames it over the target, removes it, and keeps the link.
TEST(RecoverFiles, FindsTheTemporaryFilesBesideALinksTarget) {
  Pair pair;
  pair.PutOld();
  const std::string elsewhere = pair.dir.path + "elsewhere/letters.txt";
  Put(elsewhere, "old letters");
  fs::remove(pair.second);
  fs::create_symlink(elsewhere, pair.second);
  Put(elsewhere + ".new", "new letters");
  std::string error;
  EXPECT_EQ(pair.Recover(error), FileRecovery::Finished) << error;
  EXPECT_TRUE(fs::is_symlink(pair.second));
  EXPECT_EQ(ReadBytes(pair.second), "new letters");
  EXPECT_FALSE(fs::exists(elsewhere + ".new"));
}
#endif

// A folder named like a temporary file is neither used nor removed, and recovery reports
// NothingLeft.
TEST(RecoverFiles, LeavesAnythingButAFileByATemporaryName) {
  Pair pair;
  pair.PutOld();
  fs::create_directories(pair.first + ".new");
  std::string error;
  EXPECT_EQ(pair.Recover(error), FileRecovery::NothingLeft) << error;
  EXPECT_TRUE(fs::is_directory(pair.first + ".new"));
}

}  // namespace

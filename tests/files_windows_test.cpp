// The saved pair on Windows, where other programs hold files open (a virus
// scanner, an indexer, an editor) and a read-only file cannot be replaced:
// a save then writes both files or neither, says why, and a later save or
// the next start finishes what was committed.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "media/files.h"
#include "media/windows/wide.h"
#include "test_support.h"

namespace {

using media::FileWrite;
using media::WriteOutcome;
using testing_support::ReadBytes;
using testing_support::TempDir;

struct Pair {
  std::string record, letters;
};

Pair Put(const TempDir& dir, const std::string& record, const std::string& letters) {
  Pair pair{dir.path + "record2.dat", dir.path + "kiroku.txt"};
  std::ofstream(pair.record, std::ios::binary) << record;
  std::ofstream(pair.letters, std::ios::binary) << letters;
  return pair;
}

WriteOutcome Save(const Pair& pair, const std::string& record, const std::string& letters, std::string& error) {
  const FileWrite group[] = {{pair.record, record}, {pair.letters, letters}};
  return media::ReplaceFiles(group, error);
}

// Opened as a scanner opens a file: reading, sharing reading and writing
// but not deleting, so that nothing can rename over it meanwhile.
HANDLE HoldOpen(const std::string& path) {
  return CreateFileW(media::windows::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(media::windows::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool NoTemporaryFiles(const Pair& pair) {
  return !Exists(pair.record + media::kTempSuffix) && !Exists(pair.letters + media::kTempSuffix);
}

TEST(WindowsSave, AFirstFileHeldOpenThroughoutLeavesTheOldPairAndSaysWhy) {
  TempDir dir;
  const Pair pair = Put(dir, "old record", "old letters");
  const HANDLE held = HoldOpen(pair.record);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string error;
  EXPECT_EQ(Save(pair, "new record", "new letters", error), WriteOutcome::NotWritten);
  CloseHandle(held);
  EXPECT_NE(error.find("in use by another program"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(pair.record), "old record");
  EXPECT_EQ(ReadBytes(pair.letters), "old letters");
  EXPECT_TRUE(NoTemporaryFiles(pair));
}

TEST(WindowsSave, AFileLetGoWithinMomentsIsWaitedFor) {
  TempDir dir;
  const Pair pair = Put(dir, "old record", "old letters");
  const HANDLE held = HoldOpen(pair.record);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread scanner([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    CloseHandle(held);
  });
  std::string error;
  const WriteOutcome outcome = Save(pair, "new record", "new letters", error);
  scanner.join();
  EXPECT_EQ(outcome, WriteOutcome::Written) << error;
  EXPECT_EQ(ReadBytes(pair.record), "new record");
  EXPECT_EQ(ReadBytes(pair.letters), "new letters");
}

// The commit is done: the save counts, and the next write of the pair (as
// the next start's recovery) puts the second file in place.
TEST(WindowsSave, ASecondFileHeldOpenAfterTheCommitIsFinishedNextTime) {
  TempDir dir;
  const Pair pair = Put(dir, "old record", "old letters");
  const HANDLE held = HoldOpen(pair.letters);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string error;
  EXPECT_EQ(Save(pair, "new record", "new letters", error), WriteOutcome::FinishedAtNextStart);
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(pair.record), "new record");
  const std::string paths[] = {pair.record, pair.letters};
  EXPECT_EQ(media::RecoverFiles(paths, error), media::FileRecovery::Finished) << error;
  EXPECT_EQ(ReadBytes(pair.letters), "new letters");
  EXPECT_TRUE(NoTemporaryFiles(pair));
}

// Read-only is the player's wish: neither file changes, whichever of the
// two it is, and the file stays read-only.
TEST(WindowsSave, AReadOnlyFileOfThePairIsWrittenOverNeitherNorTheOther) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "record2.dat read-only" : "kiroku.txt read-only");
    TempDir dir;
    const Pair pair = Put(dir, "old record", "old letters");
    const std::wstring readOnly = media::windows::Wide(first ? pair.record : pair.letters);
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    std::string error;
    EXPECT_EQ(Save(pair, "new record", "new letters", error), WriteOutcome::NotWritten);
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(pair.record), "old record");
    EXPECT_EQ(ReadBytes(pair.letters), "old letters");
    EXPECT_TRUE(NoTemporaryFiles(pair));
    EXPECT_NE(GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);  // so the folder can go
  }
}

TEST(WindowsSave, AFileNameInAnyScriptIsWrittenAndReadBack) {
  TempDir dir;
  const std::string folder = dir.path + "山田 の データ/";
  const FileWrite one[] = {{folder + "リスト.tsv", "四字熟語"}};
  std::string error;
  ASSERT_EQ(media::ReplaceFiles(one, error), WriteOutcome::Written) << error;
  std::string bytes;
  ASSERT_EQ(media::ReadWholeFile(folder + "リスト.tsv", 100, bytes, error), media::FileStatus::Ok) << error;
  EXPECT_EQ(bytes, "四字熟語");
  std::vector<std::string> names;
  ASSERT_EQ(media::ListFolderOnDisk(folder, 10, names, error), media::FileStatus::Ok) << error;
  EXPECT_EQ(names, std::vector<std::string>{"リスト.tsv"});
}

}  // namespace

// Files on the local disk, shared by both back ends: bounded reads that never
// wait on a pipe or a device, and writes that replace a group of files whole.
//
// A group write puts each file's new bytes into a temporary file beside it
// (its name followed by ".new"), first file first, and flushes each to the
// disk with its folder. Renaming the first temporary file over its target is
// the commit; the others follow it. So at any instant, also after a crash:
//   - the first file's temporary file is there: nothing is committed yet, and
//     every target still holds its old bytes;
//   - only later files' temporary files are there: the first file holds its
//     new bytes, and these finish the group.
// RecoverFiles applies exactly this at the next start. A single file is a
// group of one: its leftover temporary file is simply removed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/platform.h"

namespace media {

inline constexpr const char* kTempSuffix = ".new";

// Every change a write or a recovery makes on the disk, one at a time.
enum class FileStep : uint8_t { Remove, Create, Write, Sync, SyncFolder, Rename };

// Sees each step just before it runs, with the path it works on. Returning
// an errno value fails the step as the disk would; tests use it to fill the
// disk at a chosen file, the sim to stop or slow the program at a step.
using FileStepHook = std::function<int(FileStep step, const std::string& path)>;

FileStatus ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error);

// The names in `folder` but "." and "..", sorted by their bytes, at most
// `limit` and one more.
FileStatus ListFolderOnDisk(const std::string& folder, size_t limit, std::vector<std::string>& names,
                            std::string& error);

// Replaces every file of `files` whole, in the way described above, or none;
// a step that fails after the commit is left to RecoverFiles. Before it
// starts it finishes or undoes what an earlier write of the same group left.
// The folder of a path is made when it is missing, private to the user as
// MakePrivateFolder makes it.
WriteOutcome ReplaceFiles(std::span<const FileWrite> files, std::string& error, const FileStepHook& hook = {});

// Finishes or undoes a group write of these paths that was cut short.
FileRecovery RecoverFiles(std::span<const std::string> paths, std::string& error, const FileStepHook& hook = {});

// Makes `folder` and every missing folder above it, each new one private to
// the user (mode 0700), as is customary for a user's data folders. An
// existing folder is left as it is. False with a message when it cannot.
bool MakePrivateFolder(const std::string& folder, std::string& error);

// Renames `path` to the first free name of path.bad, path.bad.1 ...
// path.bad.99, never replacing anything. Works for a folder or a pipe as
// well as for a file.
bool KeepAsideOnDisk(const std::string& path, std::string& keptAs, std::string& error);

}  // namespace media

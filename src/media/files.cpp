#include "media/files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "media/disk.h"
#include "media/system.h"

namespace media {

namespace {

namespace fs = std::filesystem;
using disk::Node;

constexpr size_t kWriteChunk = 4096;
constexpr int kMostKeptNames = 100;
constexpr int kMaxLinks = 40;  // as many as the system itself follows

std::string Describe(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + disk::ErrorText(err);
}

const char* KindOf(Node node) {
  switch (node) {
    case Node::Folder: return "a folder";
    case Node::Pipe: return "a pipe";
    case Node::Device: return "a device";
    case Node::Socket: return "a socket";
    default: return "a special file";
  }
}

std::string NotAFile(const std::string& path, Node node) { return path + ": it is " + KindOf(node) + ", not a file"; }

std::string ParentOf(const std::string& path) { return Utf8Of(PathOf(path).parent_path()); }

// One file of a group on its way to the disk.
struct Pending {
  std::string target;  // where the path leads through symbolic links
  std::string temp;    // beside the target: the new bytes until the commit
  std::string folder;  // of both, synced after each change of its names
};

// The file a path leads to through symbolic links, which need not exist
// yet: a link keeps pointing where it points, and its target is replaced.
bool FollowLinks(const std::string& path, std::string& target, std::string& error) {
  fs::path at = PathOf(path);
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    const std::string name = Utf8Of(at);
    if (disk::Look(name, false) != Node::Link) {
      target = name;
      return true;
    }
    std::string next;
    if (!disk::ReadLink(name, next)) {
      error = Describe("cannot follow", path, errno);
      return false;
    }
    const fs::path nextPath = PathOf(next);
    at = nextPath.is_absolute() ? nextPath : at.parent_path() / nextPath;
  }
  error = Describe("cannot follow", path, ELOOP);
  return false;
}

bool Prepare(const std::string& path, Pending& pending, std::string& error) {
  if (!FollowLinks(path, pending.target, error)) return false;
  pending.temp = pending.target + kTempSuffix;
  const std::string folder = ParentOf(pending.target);
  pending.folder = folder.empty() ? "." : folder;
  return true;
}

// Runs one step on the disk unless the hook fails it first; on failure
// errno tells why.
template <typename Run>
bool Step(const FileStepHook& hook, FileStep step, const std::string& path, Run&& run) {
  if (hook) {
    if (const int err = hook(step, path)) {
      errno = err;
      return false;
    }
  }
  return run();
}

bool SyncFolder(const std::string& folder, const FileStepHook& hook, std::string& error) {
  const bool ok = Step(hook, FileStep::SyncFolder, folder, [&] { return disk::SyncFolder(folder); });
  if (!ok) error = Describe("cannot sync the folder", folder, errno);
  return ok;
}

bool RemoveTemp(const std::string& temp, const FileStepHook& hook, std::string& error) {
  const bool ok = Step(hook, FileStep::Remove, temp, [&] { return disk::Remove(temp) || errno == ENOENT; });
  if (!ok) error = Describe("cannot remove", temp, errno);
  return ok;
}

bool RenameTemp(const Pending& file, const FileStepHook& hook, std::string& error) {
  const bool ok = Step(hook, FileStep::Rename, file.temp, [&] { return disk::Replace(file.temp, file.target); });
  if (!ok) error = Describe("cannot replace", file.target, errno);
  return ok;
}

// A temporary file of the game's own: only a regular file by that name.
bool TempLeft(const Pending& file) { return disk::Look(file.temp, false) == Node::File; }

// Later temporary files go first, so that the first file's one, the mark
// of an uncommitted group, is the last to go.
bool RemoveTemps(const std::vector<Pending>& group, const FileStepHook& hook, std::string& error) {
  for (auto file = group.rbegin(); file != group.rend(); ++file)
    if (!RemoveTemp(file->temp, hook, error)) return false;
  for (const Pending& file : group)
    if (!SyncFolder(file.folder, hook, error)) return false;
  return true;
}

FileRecovery Recover(const std::vector<Pending>& group, const FileStepHook& hook, std::string& error) {
  if (group.empty()) return FileRecovery::NothingLeft;
  if (TempLeft(group.front()))
    return RemoveTemps(group, hook, error) ? FileRecovery::Undone : FileRecovery::Failed;
  FileRecovery outcome = FileRecovery::NothingLeft;
  for (size_t i = 1; i < group.size(); ++i) {
    if (!TempLeft(group[i])) continue;
    if (!RenameTemp(group[i], hook, error) || !SyncFolder(group[i].folder, hook, error)) return FileRecovery::Failed;
    outcome = FileRecovery::Finished;
  }
  return outcome;
}

// After the commit every later file takes its new bytes. A step that fails
// here is reported, and the next start finishes what it left.
bool FinishGroup(const std::vector<Pending>& group, const FileStepHook& hook, std::string& error) {
  bool ok = SyncFolder(group.front().folder, hook, error);
  for (size_t i = 1; i < group.size(); ++i) {
    std::string failure;
    if (RenameTemp(group[i], hook, failure) && SyncFolder(group[i].folder, hook, failure)) continue;
    if (ok) error = failure;
    ok = false;
  }
  return ok;
}

bool WriteAll(disk::Handle file, std::string_view bytes, const std::string& temp, const FileStepHook& hook) {
  while (!bytes.empty()) {
    const size_t size = std::min(bytes.size(), kWriteChunk);
    size_t done = 0;
    if (!Step(hook, FileStep::Write, temp, [&] { return disk::Write(file, bytes.data(), size, done); })) return false;
    bytes.remove_prefix(done);
  }
  return true;
}

// The existing target's mode, which the new file keeps; none for a new file.
bool TargetMode(const Pending& file, std::optional<uint32_t>& mode, std::string& error) {
  uint32_t bits = 0;
  const Node node = disk::Look(file.target, true, &bits);
  if (node == Node::Missing) return true;
  if (node == Node::Unknown) {
    error = Describe("cannot write", file.target, errno);
    return false;
  }
  if (node != Node::File) {
    error = "cannot write " + NotAFile(file.target, node);
    return false;
  }
  // Found before anything is written, never after the commit.
  if (!disk::Replaceable(file.target)) {
    error = Describe("cannot write", file.target, errno);
    return false;
  }
  mode = bits;
  return true;
}

// The new bytes in the file's temporary file, on the disk with its name.
bool WriteTemp(const Pending& file, std::string_view bytes, const FileStepHook& hook, std::string& error) {
  std::optional<uint32_t> mode;
  if (!TargetMode(file, mode, error)) return false;
  if (!RemoveTemp(file.temp, hook, error)) return false;
  disk::Handle handle;
  // Never through a link or into a file someone else put there.
  if (!Step(hook, FileStep::Create, file.temp, [&] { return disk::CreateNew(file.temp, mode, handle); })) {
    error = Describe("cannot write", file.temp, errno);
    return false;
  }
  const bool written = WriteAll(handle, bytes, file.temp, hook) &&
                       Step(hook, FileStep::Sync, file.temp, [&] { return disk::Flush(handle); });
  const int stepError = written ? 0 : errno;
  const bool closed = disk::Close(handle);
  const int err = stepError != 0 ? stepError : closed ? 0 : errno;
  if (err != 0) {
    error = Describe("cannot write", file.target, err);
    return false;
  }
  return SyncFolder(file.folder, hook, error);
}

bool PrepareGroup(std::span<const std::string> paths, std::vector<Pending>& group, std::string& error) {
  for (const std::string& path : paths) {
    Pending file;
    if (!Prepare(path, file, error)) return false;
    group.push_back(std::move(file));
  }
  return true;
}

}  // namespace

FileStatus ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  bytes.clear();
  disk::Handle file;
  Node node = Node::Unknown;
  if (!disk::OpenToRead(path, file, node)) {
    if (node == Node::Missing) return FileStatus::Missing;
    const bool special = node != Node::Unknown && node != Node::File;
    error = special ? "cannot read " + NotAFile(path, node) : Describe("cannot read", path, errno);
    return FileStatus::Failed;
  }
  // At most the limit and one byte more, to see that a file is too long;
  // the buffer grows with what arrives, from the size the file claims.
  const size_t most = limit + 1;
  bytes.resize(static_cast<size_t>(std::min<uint64_t>(most, disk::SizeOf(file) + 1)));
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (have == most) break;
      bytes.resize(std::min(most, 2 * have + 4096));
    }
    size_t got = 0;
    if (!disk::Read(file, bytes.data() + have, bytes.size() - have, got)) {
      error = Describe("cannot read", path, errno);
      disk::Close(file);
      bytes.clear();
      return FileStatus::Failed;
    }
    if (got == 0) break;
    have += got;
  }
  disk::Close(file);
  bytes.resize(have);
  return FileStatus::Ok;
}

FileStatus ListFolderOnDisk(const std::string& folder, size_t limit, std::vector<std::string>& names,
                            std::string& error) {
  names.clear();
  std::error_code ec;
  fs::directory_iterator entries(PathOf(folder), ec);
  if (ec == std::errc::no_such_file_or_directory) return FileStatus::Missing;
  for (; !ec && entries != fs::directory_iterator() && names.size() <= limit; entries.increment(ec))
    names.push_back(Utf8Of(entries->path().filename()));
  if (ec) {
    names.clear();
    error = "cannot read the folder " + folder + ": " + ec.message();
    return FileStatus::Failed;
  }
  std::sort(names.begin(), names.end());
  return FileStatus::Ok;
}

WriteOutcome ReplaceFiles(std::span<const FileWrite> files, std::string& error, const FileStepHook& hook) {
  std::vector<std::string> paths;
  for (const FileWrite& file : files) {
    // The user's folder for the saves may not exist yet.
    const std::string folder = ParentOf(file.path);
    if (!folder.empty() && !MakePrivateFolder(folder, error)) return WriteOutcome::NotWritten;
    paths.push_back(file.path);
  }
  std::vector<Pending> group;
  if (!PrepareGroup(paths, group, error)) return WriteOutcome::NotWritten;
  if (Recover(group, hook, error) == FileRecovery::Failed) return WriteOutcome::NotWritten;
  for (size_t i = 0; i < group.size(); ++i) {
    if (WriteTemp(group[i], files[i].bytes, hook, error)) continue;
    std::string ignored;
    RemoveTemps(group, hook, ignored);
    return WriteOutcome::NotWritten;
  }
  // The first rename is the commit: before it nothing has changed, after it
  // the rest only finishes what the next start would finish too.
  if (!RenameTemp(group.front(), hook, error)) {
    std::string ignored;
    RemoveTemps(group, hook, ignored);
    return WriteOutcome::NotWritten;
  }
  return FinishGroup(group, hook, error) ? WriteOutcome::Written : WriteOutcome::FinishedAtNextStart;
}

FileRecovery RecoverFiles(std::span<const std::string> paths, std::string& error, const FileStepHook& hook) {
  std::vector<Pending> group;
  // A path that leads nowhere holds nothing to recover; reading it tells why.
  std::string ignored;
  if (!PrepareGroup(paths, group, ignored)) return FileRecovery::NothingLeft;
  return Recover(group, hook, error);
}

bool KeepAsideOnDisk(const std::string& path, std::string& keptAs, std::string& error) {
  for (int n = 0; n < kMostKeptNames; ++n) {
    const std::string name = path + ".bad" + (n == 0 ? "" : "." + std::to_string(n));
    if (disk::RenameNoReplace(path, name)) {
      keptAs = name;
      return true;
    }
    if (errno != EEXIST && errno != ENOTEMPTY) {
      error = Describe("cannot rename", path, errno);
      return false;
    }
  }
  error = "cannot keep " + path + " aside: " + path + ".bad and its " + std::to_string(kMostKeptNames - 1) +
          " numbered names are all taken";
  return false;
}

bool MakePrivateFolder(const std::string& folder, std::string& error) {
  const auto isFolder = [](const std::string& name) { return disk::Look(name, true) == Node::Folder; };
  fs::path path;
  for (const fs::path& part : PathOf(folder)) {
    if (part.empty()) continue;  // after a trailing '/'
    path /= part;
    const std::string name = Utf8Of(path);
    if (isFolder(name)) continue;
    if (disk::MakeFolder(name)) continue;
    const int cause = errno;
    if (cause == EEXIST && isFolder(name)) continue;  // made by someone else meanwhile
    error = "cannot make the folder " + name + ": " + disk::ErrorText(cause == EEXIST ? ENOTDIR : cause);
    return false;
  }
  return true;
}

}  // namespace media

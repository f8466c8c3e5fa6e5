#include "media/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace media {

namespace {

namespace fs = std::filesystem;

constexpr size_t kWriteChunk = 4096;
constexpr int kMostKeptNames = 100;
constexpr int kMaxLinks = 40;  // as many as the system itself follows

std::string Describe(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

std::string NotAFile(const std::string& path, mode_t mode) {
  return path + ": it is " + KindOf(mode) + ", not a file";
}

// One file of a group on its way to the disk.
struct Pending {
  std::string target;  // where the path leads through symbolic links
  std::string temp;    // beside the target: the new bytes until the commit
  std::string folder;  // of both, synced after each change of its names
};

// The file a path leads to through symbolic links, which need not exist
// yet: a link keeps pointing where it points, and its target is replaced.
bool FollowLinks(const std::string& path, std::string& target, std::string& error) {
  fs::path at(path);
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = at.string();
      return true;
    }
    std::error_code ec;
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) {
      error = Describe("cannot follow", path, ec.value());
      return false;
    }
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  error = Describe("cannot follow", path, ELOOP);
  return false;
}

bool Prepare(const std::string& path, Pending& pending, std::string& error) {
  if (!FollowLinks(path, pending.target, error)) return false;
  pending.temp = pending.target + kTempSuffix;
  const fs::path folder = fs::path(pending.target).parent_path();
  pending.folder = folder.empty() ? "." : folder.string();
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
  const bool ok = Step(hook, FileStep::SyncFolder, folder, [&] {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder at all; nothing more can be done there.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(fd);
    errno = err;
    return synced;
  });
  if (!ok) error = Describe("cannot sync the folder", folder, errno);
  return ok;
}

bool RemoveTemp(const std::string& temp, const FileStepHook& hook, std::string& error) {
  const bool ok = Step(hook, FileStep::Remove, temp, [&] { return ::unlink(temp.c_str()) == 0 || errno == ENOENT; });
  if (!ok) error = Describe("cannot remove", temp, errno);
  return ok;
}

bool RenameTemp(const Pending& file, const FileStepHook& hook, std::string& error) {
  const bool ok = Step(hook, FileStep::Rename, file.temp,
                       [&] { return ::rename(file.temp.c_str(), file.target.c_str()) == 0; });
  if (!ok) error = Describe("cannot replace", file.target, errno);
  return ok;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A temporary file of the game's own: only a regular file by that name.
bool TempLeft(const Pending& file) {
  struct stat st;
  return ::lstat(file.temp.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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

bool WriteAll(int fd, std::string_view bytes, const std::string& temp, const FileStepHook& hook) {
  while (!bytes.empty()) {
    const size_t size = std::min(bytes.size(), kWriteChunk);
    ssize_t n = -1;
    const bool ok = Step(hook, FileStep::Write, temp, [&] {
      do n = ::write(fd, bytes.data(), size);
      while (n < 0 && errno == EINTR);
      return n >= 0;
    });
    if (!ok) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The existing target's mode, which the new file keeps; none for a new file.
bool TargetMode(const Pending& file, std::optional<mode_t>& mode, std::string& error) {
  struct stat st;
  if (::stat(file.target.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = Describe("cannot write", file.target, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "cannot write " + NotAFile(file.target, st.st_mode);
    return false;
  }
  mode = st.st_mode & 07777;
  return true;
}

// The new bytes in the file's temporary file, on the disk with its name.
bool WriteTemp(const Pending& file, std::string_view bytes, const FileStepHook& hook, std::string& error) {
  std::optional<mode_t> mode;
  if (!TargetMode(file, mode, error)) return false;
  if (!RemoveTemp(file.temp, hook, error)) return false;
  int fd = -1;
  // Never through a link or into a file someone else put there.
  if (!Step(hook, FileStep::Create, file.temp, [&] {
        fd = ::open(file.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        return fd >= 0 && (!mode || ::fchmod(fd, *mode) == 0);
      })) {
    error = Describe("cannot write", file.temp, errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  const bool written =
      WriteAll(fd, bytes, file.temp, hook) && Step(hook, FileStep::Sync, file.temp, [&] { return ::fsync(fd) == 0; });
  const int stepError = written ? 0 : errno;
  const bool closed = ::close(fd) == 0;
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

// rename() that fails with EEXIST instead of replacing `to`. Where the file
// system cannot refuse by itself, the name is checked just before.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

FileStatus ReadWholeFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  bytes.clear();
  // Looked at before it is opened: opening a pipe or a device may wait or
  // do something of its own.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return FileStatus::Missing;
    error = Describe("cannot read", path, errno);
    return FileStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "cannot read " + NotAFile(path, st.st_mode);
    return FileStatus::Failed;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = Describe("cannot read", path, errno);
    return FileStatus::Failed;
  }
  // It may have changed between the look and the open.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISREG(st.st_mode) ? Describe("cannot read", path, errno) : "cannot read " + NotAFile(path, st.st_mode);
    ::close(fd);
    return FileStatus::Failed;
  }
  // At most the limit and one byte more, to see that a file is too long;
  // the buffer grows with what arrives, from the size the file claims.
  const size_t most = limit + 1;
  bytes.resize(std::min(most, static_cast<size_t>(st.st_size) + 1));
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (have == most) break;
      bytes.resize(std::min(most, 2 * have + 4096));
    }
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Describe("cannot read", path, errno);
      ::close(fd);
      bytes.clear();
      return FileStatus::Failed;
    }
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(have);
  return FileStatus::Ok;
}

FileStatus ListFolderOnDisk(const std::string& folder, size_t limit, std::vector<std::string>& names,
                            std::string& error) {
  names.clear();
  std::error_code ec;
  fs::directory_iterator entries(folder, ec);
  if (ec == std::errc::no_such_file_or_directory) return FileStatus::Missing;
  for (; !ec && entries != fs::directory_iterator() && names.size() <= limit; entries.increment(ec))
    names.push_back(entries->path().filename().string());
  if (ec) {
    names.clear();
    error = Describe("cannot read the folder", folder, ec.value());
    return FileStatus::Failed;
  }
  std::sort(names.begin(), names.end());
  return FileStatus::Ok;
}

WriteOutcome ReplaceFiles(std::span<const FileWrite> files, std::string& error, const FileStepHook& hook) {
  std::vector<std::string> paths;
  for (const FileWrite& file : files) {
    // The user's folder for the saves may not exist yet.
    const std::string folder = fs::path(file.path).parent_path().string();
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
    if (RenameNoReplace(path, name)) {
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
  fs::path path;
  for (const fs::path& part : fs::path(folder)) {
    if (part.empty()) continue;  // after a trailing '/'
    path /= part;
    const std::string name = path.string();
    if (IsFolder(name)) continue;
    if (::mkdir(name.c_str(), 0700) == 0) continue;
    const int cause = errno;
    if (cause == EEXIST && IsFolder(name)) continue;  // made by someone else meanwhile
    error = "cannot make the folder " + name + ": " + std::strerror(cause == EEXIST ? ENOTDIR : cause);
    return false;
  }
  return true;
}

}  // namespace media

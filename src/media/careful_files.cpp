#include "media/careful_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace media {

namespace {

constexpr int kMostKeptNames = 100;

std::string Describe(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// Closes the descriptor when it goes out of scope.
struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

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

FileStatus ReadRegularFileFromDisk(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  bytes.clear();
  // Non-blocking, so that a pipe put in the file's place cannot hang the game.
  OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return FileStatus::Missing;
    error = Describe("cannot open", path, errno);
    return FileStatus::Failed;
  }
  struct stat st;
  if (::fstat(file.fd, &st) != 0) {
    error = Describe("cannot read", path, errno);
    return FileStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + " is not a regular file";
    return FileStatus::Failed;
  }
  const std::string tooLong = path + " is longer than " + std::to_string(limit) + " bytes";
  if (static_cast<uint64_t>(st.st_size) > limit) {
    error = tooLong;
    return FileStatus::Failed;
  }
  // Read one byte past the limit: a file that grew meanwhile is refused too.
  bytes.resize(limit + 1);
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Describe("cannot read", path, errno);
      bytes.clear();
      return FileStatus::Failed;
    }
    got += static_cast<size_t>(n);
  }
  if (got > limit) {
    error = tooLong;
    bytes.clear();
    return FileStatus::Failed;
  }
  bytes.resize(got);
  return FileStatus::Ok;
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

FileStatus Platform::ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, std::string& error) {
  return ReadRegularFileFromDisk(path, limit, bytes, error);
}

bool Platform::KeepAside(const std::string& path, std::string& keptAs, std::string& error) {
  return KeepAsideOnDisk(path, keptAs, error);
}

}  // namespace media

// The disk on Linux and other POSIX systems.
#include "media/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace media::disk {

namespace {

int Fd(Handle file) { return static_cast<int>(file.value); }

Node NodeOf(mode_t mode) {
  if (S_ISREG(mode)) return Node::File;
  if (S_ISDIR(mode)) return Node::Folder;
  if (S_ISLNK(mode)) return Node::Link;
  if (S_ISFIFO(mode)) return Node::Pipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return Node::Device;
  if (S_ISSOCK(mode)) return Node::Socket;
  return Node::Other;
}

}  // namespace

Node Look(const std::string& path, bool follow, uint32_t* mode) {
  struct stat st;
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
    return errno == ENOENT ? Node::Missing : Node::Unknown;
  if (mode) *mode = st.st_mode & 07777;
  return NodeOf(st.st_mode);
}

bool ReadLink(const std::string& path, std::string& target) {
  std::vector<char> buffer(PATH_MAX);
  const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
  if (n < 0) return false;
  if (static_cast<size_t>(n) == buffer.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.assign(buffer.data(), static_cast<size_t>(n));
  return true;
}

// A file's own mode never stops a rename over it.
bool Replaceable(const std::string&) { return true; }

bool CreateNew(const std::string& path, std::optional<uint32_t> mode, Handle& file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (mode && ::fchmod(fd, *mode) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return false;
  }
  file.value = fd;
  return true;
}

bool OpenToRead(const std::string& path, Handle& file, Node& node) {
  // Looked at before it is opened: opening a pipe or a device may wait or
  // do something of its own.
  node = Look(path, true);
  if (node != Node::File) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  // It may have changed between the look and the open.
  struct stat st;
  const bool looked = ::fstat(fd, &st) == 0;
  if (!looked || !S_ISREG(st.st_mode)) {
    const int err = looked ? 0 : errno;
    node = looked ? NodeOf(st.st_mode) : Node::Unknown;
    ::close(fd);
    errno = err;
    return false;
  }
  file.value = fd;
  return true;
}

uint64_t SizeOf(Handle file) {
  struct stat st;
  return ::fstat(Fd(file), &st) == 0 && st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

bool Read(Handle file, char* buffer, size_t size, size_t& done) {
  ssize_t n;
  do n = ::read(Fd(file), buffer, size);
  while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  done = static_cast<size_t>(n);
  return true;
}

bool Write(Handle file, const char* bytes, size_t size, size_t& done) {
  ssize_t n;
  do n = ::write(Fd(file), bytes, size);
  while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  done = static_cast<size_t>(n);
  return true;
}

bool Flush(Handle file) { return ::fsync(Fd(file)) == 0; }

bool Close(Handle file) { return ::close(Fd(file)) == 0; }

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a folder at all; nothing more can be done there.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  const int err = errno;
  ::close(fd);
  errno = err;
  return synced;
}

bool Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool Replace(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // Where the file system cannot refuse by itself, the name is checked just before.
  if (Look(to, false) != Node::Missing) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }

std::string ErrorText(int err) { return std::strerror(err); }

}  // namespace media::disk

// The disk on Windows, through the wide calls. Windows has no symbolic
// links a player makes by chance and no permission bits: a read-only file
// stays read-only, and writing over it fails as the player asked.
#include "media/disk.h"

#include <cerrno>
#include <cstring>

#include "media/windows/wide.h"

namespace media::disk {

namespace {

using windows::Wide;

// Something holds the file open (an antivirus scanner, an indexer, an
// editor): it is often let go within moments.
constexpr int kBusyTries = 10;
constexpr DWORD kBusyWaitMs = 50;

HANDLE H(Handle file) { return reinterpret_cast<HANDLE>(file.value); }

bool Fail() {
  errno = windows::ErrnoOf(GetLastError());
  return false;
}

bool Busy(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

bool ReadOnly(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The kind of an open handle: a console, a printer port or a pipe is no file.
Node NodeOfHandle(HANDLE h) {
  switch (GetFileType(h)) {
    case FILE_TYPE_DISK: return Node::File;
    case FILE_TYPE_PIPE: return Node::Pipe;
    case FILE_TYPE_CHAR: return Node::Device;
    default: return Node::Other;
  }
}

}  // namespace

Node Look(const std::string& path, bool, uint32_t* mode) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Node::Missing;
    errno = windows::ErrnoOf(error);
    return Node::Unknown;
  }
  if (mode) *mode = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644;
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Node::Folder : Node::File;
}

bool ReadLink(const std::string&, std::string&) {
  errno = EINVAL;
  return false;
}

bool Replaceable(const std::string& path) {
  if (!ReadOnly(Wide(path))) return true;
  errno = EACCES;
  return false;
}

bool CreateNew(const std::string& path, std::optional<uint32_t>, Handle& file) {
  const HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail();
  file.value = reinterpret_cast<intptr_t>(h);
  return true;
}

bool OpenToRead(const std::string& path, Handle& file, Node& node) {
  node = Look(path, true);
  if (node != Node::File) return false;
  const HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    node = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Node::Missing : Node::Unknown;
    errno = windows::ErrnoOf(error);
    return false;
  }
  node = NodeOfHandle(h);
  if (node != Node::File) {
    CloseHandle(h);
    errno = 0;
    return false;
  }
  file.value = reinterpret_cast<intptr_t>(h);
  return true;
}

uint64_t SizeOf(Handle file) {
  LARGE_INTEGER size;
  return GetFileSizeEx(H(file), &size) && size.QuadPart > 0 ? static_cast<uint64_t>(size.QuadPart) : 0;
}

bool Read(Handle file, char* buffer, size_t size, size_t& done) {
  DWORD n = 0;
  const DWORD ask = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!ReadFile(H(file), buffer, ask, &n, nullptr)) return Fail();
  done = n;
  return true;
}

bool Write(Handle file, const char* bytes, size_t size, size_t& done) {
  DWORD n = 0;
  const DWORD ask = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!WriteFile(H(file), bytes, ask, &n, nullptr)) return Fail();
  done = n;
  return true;
}

bool Flush(Handle file) { return FlushFileBuffers(H(file)) || Fail(); }

bool Close(Handle file) { return CloseHandle(H(file)) || Fail(); }

// A folder's names reach the disk with the renames themselves, which are
// written through.
bool SyncFolder(const std::string&) { return true; }

// Runs `change` on `path` again while another program holds the file, for
// a moment; a file still held then is reported as in use (Windows says
// "access denied" for a file open elsewhere as for one it may not touch).
template <typename Change>
bool WhileHeldElsewhere(const std::wstring& path, Change&& change) {
  for (int tries = 1;; ++tries) {
    if (change()) return true;
    const DWORD error = GetLastError();
    if (!Busy(error) || ReadOnly(path)) return Fail();
    if (tries == kBusyTries) {
      errno = EBUSY;
      return false;
    }
    Sleep(kBusyWaitMs);
  }
}

bool Remove(const std::string& path) {
  const std::wstring wide = Wide(path);
  return WhileHeldElsewhere(wide, [&] { return DeleteFileW(wide.c_str()) != 0; });
}

bool Replace(const std::string& from, const std::string& to) {
  const std::wstring source = Wide(from), target = Wide(to);
  return WhileHeldElsewhere(target, [&] {
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH) || Fail();
}

bool MakeFolder(const std::string& path) { return CreateDirectoryW(Wide(path).c_str(), nullptr) || Fail(); }

std::string ErrorText(int err) {
  switch (err) {
    case EBUSY: return "the file is in use by another program, or may not be changed";
    case EACCES: return "access denied (the file is read-only, or the folder may not be written)";
    default: return std::strerror(err);
  }
}

}  // namespace media::disk

namespace media::windows {

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    default: return EIO;
  }
}

}  // namespace media::windows

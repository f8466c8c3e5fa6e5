// The few operations on the disk that differ from one system to another,
// under the bounded reads and group writes of files.h. Paths are UTF-8 on
// every system. A failure returns false and sets errno; Windows's own error
// codes are mapped to the nearest errno value, so the files layer, its step
// hook and its messages speak one language everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace media::disk {

// What stands at a path. Unknown: the system cannot tell (errno says why).
enum class Node : uint8_t { Missing, File, Folder, Link, Pipe, Device, Socket, Other, Unknown };

// What stands at `path`, looking through a symbolic link when `follow` is
// set; `mode` receives its permission bits (0444 for a read-only file where
// the system has no such bits).
Node Look(const std::string& path, bool follow, uint32_t* mode = nullptr);

// Where the symbolic link at `path` points, as it is written in the link.
bool ReadLink(const std::string& path, std::string& target);

// An open file: a descriptor or a handle.
struct Handle {
  intptr_t value = -1;
};

// Whether renaming another file onto `path` may replace it: not where the
// system keeps a read-only file from being replaced (Windows), EACCES.
bool Replaceable(const std::string& path);

// Makes a new file at `path` for writing: never an existing file, never
// through a link. `mode` gives it those permission bits where the system
// has them.
bool CreateNew(const std::string& path, std::optional<uint32_t> mode, Handle& file);

// Opens a file for reading without waiting on it; anything but a regular
// file fails with `node` telling what it is.
bool OpenToRead(const std::string& path, Handle& file, Node& node);

// The size the open file claims.
uint64_t SizeOf(Handle file);

// One call of the system's read or write: `done` bytes, 0 at the end.
bool Read(Handle file, char* buffer, size_t size, size_t& done);
bool Write(Handle file, const char* bytes, size_t size, size_t& done);

// The file's bytes on the disk itself.
bool Flush(Handle file);
bool Close(Handle file);

// The folder's names on the disk itself, where the system keeps them apart
// from the files.
bool SyncFolder(const std::string& folder);

bool Remove(const std::string& path);

// Renames `from` to `to`, replacing what stands there; on the disk before it
// returns where the system can promise that.
bool Replace(const std::string& from, const std::string& to);

// Renames `from` to `to` only while nothing stands there (EEXIST).
bool RenameNoReplace(const std::string& from, const std::string& to);

// One new folder, private to the user where the system has such a notion.
bool MakeFolder(const std::string& path);

// The words for an errno value as this system says them.
std::string ErrorText(int err);

}  // namespace media::disk

// The calls a recording keeps on lines of their own, field by field: the
// disk's answers and the failures the platform raised. One layout serves
// the recorder, which writes it, and the replayer, which reads it back.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/platform.h"

namespace replay {

// Saved files are named relative to the save folder (`folder`, ending in
// '/'), so a recording made on one machine replays on another; a file
// elsewhere keeps its whole path.
std::string NameIn(const std::string& folder, const std::string& path);
std::string PathIn(const std::string& folder, const std::string& name);

struct ReadAnswer {
  std::string name;
  media::FileStatus status = media::FileStatus::Missing;
  std::string bytes;
  std::string error;
};

// A group write: each file's name and the digest of its bytes.
struct WriteAnswer {
  std::vector<std::string> names, digests;
  media::WriteOutcome outcome = media::WriteOutcome::NotWritten;
  std::string error;
};

struct RecoverAnswer {
  std::vector<std::string> names;
  media::FileRecovery result = media::FileRecovery::NothingLeft;
  std::string error;
};

struct KeepAsideAnswer {
  std::string name;
  bool ok = false;
  std::string keptAs;
  std::string error;
};

// A folder's names, as the lists folder is read at the start.
struct ListAnswer {
  std::string name;
  media::FileStatus status = media::FileStatus::Missing;
  std::vector<std::string> names;
  std::string error;
};

// Whether the game's face opened for a list's check. What it then says of
// characters and widths is the installed face's, asked again on replay.
struct FontAnswer {
  bool ok = false;
  std::string error;
};

// A call of the platform that raised a failure, with its message.
struct Failure {
  std::string call;
  std::string message;
};

inline constexpr const char* kReadCall = "read";
inline constexpr const char* kWriteCall = "write";
inline constexpr const char* kRecoverCall = "recover";
inline constexpr const char* kKeepAsideCall = "keep-aside";
inline constexpr const char* kListCall = "list";
inline constexpr const char* kFontCall = "font";
inline constexpr const char* kDateCall = "date";
inline constexpr const char* kFailureCall = "fail";

std::vector<std::string> Fields(const ReadAnswer& a);
std::vector<std::string> Fields(const WriteAnswer& a);
std::vector<std::string> Fields(const RecoverAnswer& a);
std::vector<std::string> Fields(const KeepAsideAnswer& a);
std::vector<std::string> Fields(const ListAnswer& a);
std::vector<std::string> Fields(const FontAnswer& a);
std::vector<std::string> Fields(const Failure& a);
std::vector<std::string> Fields(const media::Date& a);

// Each returns nothing when the fields do not have its layout.
std::optional<ReadAnswer> ParseRead(std::span<const std::string> fields);
std::optional<WriteAnswer> ParseWrite(std::span<const std::string> fields);
std::optional<RecoverAnswer> ParseRecover(std::span<const std::string> fields);
std::optional<KeepAsideAnswer> ParseKeepAside(std::span<const std::string> fields);
std::optional<ListAnswer> ParseList(std::span<const std::string> fields);
std::optional<FontAnswer> ParseFont(std::span<const std::string> fields);
std::optional<Failure> ParseFailure(std::span<const std::string> fields);
std::optional<media::Date> ParseDate(std::span<const std::string> fields);

}  // namespace replay

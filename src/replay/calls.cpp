/*
 * Converts each platform answer into a flat list of string fields and back, so the recorder can
 * write it as one call line and the replayer can rebuild it. Enum values pass through small tables
 * of words in both directions. Lists are written as a count followed by their items. Each Parse
 * function checks the exact field count before reading any field, and returns nothing on any
 * mismatch. NameIn and PathIn turn saved paths into names relative to the save folder, and back.
 */
#include "replay/calls.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

#include "media/path_names.h"
#include "replay/format.h"

namespace replay {

namespace {

// Pairs of a value and its word. WordOf and ValueOf scan them in order, so the first matching pair
// is the one used.
template <typename E, size_t N>
using Words = std::array<std::pair<E, const char*>, N>;

constexpr Words<media::FileStatus, 3> kStatusWords{
    {{media::FileStatus::Ok, "ok"}, {media::FileStatus::Missing, "missing"}, {media::FileStatus::Failed, "failed"}}};
constexpr Words<media::FileRecovery, 4> kRecoveryWords{{{media::FileRecovery::NothingLeft, "nothing-left"},
                                                        {media::FileRecovery::Finished, "finished"},
                                                        {media::FileRecovery::Undone, "undone"},
                                                        {media::FileRecovery::Failed, "failed"}}};
constexpr Words<bool, 2> kSuccessWords{{{true, "ok"}, {false, "failed"}}};
// A write's words are a success's, and one more for a write that the next
// start finishes.
constexpr Words<media::WriteOutcome, 3> kWriteWords{{{media::WriteOutcome::Written, "ok"},
                                                     {media::WriteOutcome::NotWritten, "failed"},
                                                     {media::WriteOutcome::FinishedAtNextStart, "finished-at-next-start"}}};

// A value missing from the table is written as "?". ValueOf then refuses it, so that record does
// not parse back.
template <typename E, size_t N>
std::string WordOf(const Words<E, N>& words, E value) {
  for (const auto& [v, word] : words)
    if (v == value) return word;
  return "?";
}

// On no match, value is left as it was and false is returned.
template <typename E, size_t N>
bool ValueOf(const Words<E, N>& words, const std::string& word, E& value) {
  for (const auto& [v, w] : words)
    if (word == w) {
      value = v;
      return true;
    }
  return false;
}

// A count of names followed by the names (and for a write their digests).
bool TakeList(std::span<const std::string> fields, size_t perItem, size_t after, size_t& count) {
  if (fields.empty()) return false;
  const std::string& text = fields[0];
  // The end check rejects any characters after the digits. from_chars also rejects a sign or a
  // leading blank.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  // Checking count against the field count first keeps count * perItem small. Example: a write of
  // 2 files needs 1 + 2 * 2 + 2 = 7 fields.
  return ec == std::errc() && end == text.data() + text.size() && count <= fields.size() &&
         fields.size() == 1 + count * perItem + after;
}

}  // namespace

std::string NameIn(const std::string& folder, const std::string& path) {
  // Example: folder "/s/" and path "/s/a.sav" give "a.sav". A path equal to the folder itself is
  // kept whole instead of becoming an empty name.
  if (!folder.empty() && path.starts_with(folder) && path.size() > folder.size()) return path.substr(folder.size());
  return path;
}

std::string PathIn(const std::string& folder, const std::string& name) {
  // Absolute names pass through unchanged. Relative names are joined to the folder, which ends in
  // '/'.
  return media::IsAbsolutePath(name) ? name : folder + name;
}

std::vector<std::string> Fields(const ReadAnswer& a) {
  return {a.name, WordOf(kStatusWords, a.status), Base64(a.bytes), a.error};
}

std::vector<std::string> Fields(const WriteAnswer& a) {
  std::vector<std::string> out{std::to_string(a.names.size())};
  for (size_t i = 0; i < a.names.size(); ++i) {
    out.push_back(a.names[i]);
    // A missing digest is written as an empty field, so the count is always 1 + 2n + 2.
    out.push_back(i < a.digests.size() ? a.digests[i] : "");
  }
  out.push_back(WordOf(kWriteWords, a.outcome));
  out.push_back(a.error);
  return out;
}

std::vector<std::string> Fields(const RecoverAnswer& a) {
  std::vector<std::string> out{std::to_string(a.names.size())};
  out.insert(out.end(), a.names.begin(), a.names.end());
  out.push_back(WordOf(kRecoveryWords, a.result));
  out.push_back(a.error);
  return out;
}

std::vector<std::string> Fields(const KeepAsideAnswer& a) {
  return {a.name, WordOf(kSuccessWords, a.ok), a.keptAs, a.error};
}

std::vector<std::string> Fields(const ListAnswer& a) {
  std::vector<std::string> out{std::to_string(a.names.size())};
  out.insert(out.end(), a.names.begin(), a.names.end());
  out.push_back(a.name);
  out.push_back(WordOf(kStatusWords, a.status));
  out.push_back(a.error);
  return out;
}

std::vector<std::string> Fields(const FontAnswer& a) { return {WordOf(kSuccessWords, a.ok), a.error}; }

std::vector<std::string> Fields(const Failure& a) { return {a.call, a.message}; }

std::optional<ReadAnswer> ParseRead(std::span<const std::string> fields) {
  ReadAnswer a;
  if (fields.size() != 4 || !ValueOf(kStatusWords, fields[1], a.status) || !FromBase64(fields[2], a.bytes))
    return std::nullopt;
  a.name = fields[0];
  a.error = fields[3];
  return a;
}

std::optional<WriteAnswer> ParseWrite(std::span<const std::string> fields) {
  WriteAnswer a;
  size_t count = 0;
  // The outcome sits just past the name and digest pairs, and the error is last. With count 2:
  // names at 1 and 3, digests at 2 and 4, outcome at 5, error at 6.
  if (!TakeList(fields, 2, 2, count) || !ValueOf(kWriteWords, fields[1 + 2 * count], a.outcome)) return std::nullopt;
  for (size_t i = 0; i < count; ++i) {
    a.names.push_back(fields[1 + 2 * i]);
    a.digests.push_back(fields[2 + 2 * i]);
  }
  a.error = fields.back();
  return a;
}

std::optional<RecoverAnswer> ParseRecover(std::span<const std::string> fields) {
  RecoverAnswer a;
  size_t count = 0;
  // Names fill positions 1 to count, and the result comes right after them.
  if (!TakeList(fields, 1, 2, count) || !ValueOf(kRecoveryWords, fields[1 + count], a.result)) return std::nullopt;
  a.names.assign(fields.begin() + 1, fields.begin() + 1 + static_cast<std::ptrdiff_t>(count));
  a.error = fields.back();
  return a;
}

std::optional<KeepAsideAnswer> ParseKeepAside(std::span<const std::string> fields) {
  KeepAsideAnswer a;
  if (fields.size() != 4 || !ValueOf(kSuccessWords, fields[1], a.ok)) return std::nullopt;
  a.name = fields[0];
  a.keptAs = fields[2];
  a.error = fields[3];
  return a;
}

std::optional<ListAnswer> ParseList(std::span<const std::string> fields) {
  ListAnswer a;
  size_t count = 0;
  // Names, then the folder's own name at 1 + count, its status at 2 + count, and the error last.
  if (!TakeList(fields, 1, 3, count) || !ValueOf(kStatusWords, fields[2 + count], a.status)) return std::nullopt;
  a.names.assign(fields.begin() + 1, fields.begin() + 1 + static_cast<std::ptrdiff_t>(count));
  a.name = fields[1 + count];
  a.error = fields.back();
  return a;
}

std::optional<FontAnswer> ParseFont(std::span<const std::string> fields) {
  FontAnswer a;
  if (fields.size() != 2 || !ValueOf(kSuccessWords, fields[0], a.ok)) return std::nullopt;
  a.error = fields[1];
  return a;
}

std::vector<std::string> Fields(const media::Date& a) {
  char text[32];
  // Zero-padded as four digits, two digits and two digits, which is the 10-character form
  // ParseDate requires.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", a.year, a.month, a.day);
  return {text};
}

std::optional<media::Date> ParseDate(std::span<const std::string> fields) {
  media::Date a;
  if (fields.size() != 1 || fields[0].size() != 10) return std::nullopt;
  char extra = 0;
  // The trailing %c makes sscanf return 4 if anything follows the day. Only months 1 to 12 and
  // days 1 to 31 are accepted.
  if (std::sscanf(fields[0].c_str(), "%4d-%2d-%2d%c", &a.year, &a.month, &a.day, &extra) != 3 ||
      a.month < 1 || a.month > 12 || a.day < 1 || a.day > 31)
    return std::nullopt;
  return a;
}

std::optional<Failure> ParseFailure(std::span<const std::string> fields) {
  if (fields.size() != 2) return std::nullopt;
  return Failure{fields[0], fields[1]};
}

}  // namespace replay

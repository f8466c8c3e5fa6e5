/*
 * Reads and writes the own files of a list or practice choice through the platform. At start-up,
 * ReadChoiceFiles first finishes or undoes any group write that was cut short. It then reads a
 * list's best score and the saved game, and sets aside a saved game that is damaged or whose list
 * has changed. Along the way it fills the choice's savedNote and clears `writable` when a file
 * could neither be read nor kept aside. The two write functions send the saved game, or its
 * cancellation, together with a list's best score as one group write, with the saved game's file
 * first.
 */
#include "lists/list_files.h"

#include <charconv>

#include "lists/saved_game.h"
#include "save/study.h"
#include "media/warn.h"
#include "media/path_names.h"

namespace lists {

using media::Warn;

namespace {

// EncodeBest writes at most 33 bytes (21 of header, 10 digits, two newlines), well under this
// limit.
constexpr size_t kBestLimit = 64;

// The saved game's file first: a group write commits with it.
std::vector<std::string> SavedGamePaths(const Choice& choice) {
  // A practice keeps no best score, so its group is its one saved-game file.
  if (choice.kind == ChoiceKind::Practice) return {choice.folder + kPracticeFile};
  return {choice.folder + kGameFile, choice.folder + kBestFile};
}

void Recover(media::Platform& p, const std::vector<std::string>& paths) {
  std::string error;
  switch (p.RecoverFiles(paths, error)) {
    case media::FileRecovery::NothingLeft: break;
    // paths.front() is the saved game's file, which names the whole group in each warning.
    case media::FileRecovery::Finished: Warn("the last save of " + paths.front() + " was cut short; it is now complete"); break;
    case media::FileRecovery::Undone: Warn("the last save of " + paths.front() + " was cut short; the files from before it are kept"); break;
    case media::FileRecovery::Failed: Warn(error + "; the last save was cut short and cannot be ended"); break;
  }
}

void ReadBest(media::Platform& p, Choice& choice) {
  int32_t best = 0;
  const auto decode = [&best](std::string_view bytes, std::string& error) { return DecodeBest(bytes, best, error); };
  // The read comes first in the && so it always runs, and an earlier false in `writable` stays
  // false; `best` stays 0 when the file is missing or DecodeBest fails.
  choice.writable = save::ReadOrSetAside(p, choice.folder + kBestFile, kBestLimit, decode, "the best score") &&
                    choice.writable;
  choice.best = best;
}

// A saved game that cannot be continued is not offered; its file is kept
// aside, so that nothing of it is lost and the next save does not meet it.
// The title's note says so when it was.
void SetAside(media::Platform& p, Choice& choice, const std::string& path, const std::string& why,
              const char* note) {
  std::string keptAs, error;
  if (p.KeepAside(path, keptAs, error)) {
    Warn("the saved game " + path + " cannot be continued (" + why + "); it is kept as " + keptAs);
    choice.savedNote = std::string(note) + "（別名で保管）";
    return;
  }
  Warn("the saved game " + path + " cannot be continued (" + why + ") nor kept aside (" + error +
       "); nothing is saved over it in this run");
  choice.savedNote = note;
  // Without this, a later save would write over the file that could be neither decoded nor moved.
  choice.writable = false;
}

void ReadSaved(media::Platform& p, Choice& choice, const std::vector<Entry>& words) {
  static constexpr const char* kChanged = "リストが変わったため、前回のゲームは再開できません";
  static constexpr const char* kUnreadable = "前回のゲームは読み込めないため、再開できません";
  const std::string path = SavedGamePaths(choice).front();
  std::string bytes, error;
  const media::FileStatus status = p.ReadFile(path, kMostSavedGameBytes, bytes, error);
  if (status == media::FileStatus::Missing) return;
  if (status == media::FileStatus::Failed) {
    // It may hold a game that a later run can read: left as it is.
    Warn(error + "; the saved game is not offered, and nothing is saved over it in this run");
    choice.savedNote = kUnreadable;
    choice.writable = false;
    return;
  }
  // A read that comes back longer than kMostSavedGameBytes is treated as damaged, so it is set
  // aside instead of decoded.
  if (bytes.size() > kMostSavedGameBytes) error = "it is too long";
  SavedGame saved;
  const SavedGameFile read = error.empty() ? DecodeSavedGame(bytes, saved, error) : SavedGameFile::Damaged;
  // None: the file says there is no saved game, so nothing is offered and nothing is set aside.
  if (read == SavedGameFile::None) return;
  if (read == SavedGameFile::Damaged) return SetAside(p, choice, path, error, kUnreadable);
  // The digest is checked before CheckSavedGame, because the saved word indices only mean
  // something on the list that digest names.
  if (saved.digest != choice.digest) return SetAside(p, choice, path, "its list has changed since", kChanged);
  const std::string reason = CheckSavedGame(saved, words);
  if (!reason.empty()) return SetAside(p, choice, path, reason, kUnreadable);
  choice.saved = std::move(saved);
}

// The texts must live as long as the group.
std::vector<media::FileWrite> GroupOf(const Choice& choice, const std::string& game, const std::string& best) {
  const std::vector<std::string> paths = SavedGamePaths(choice);
  std::vector<media::FileWrite> files{{paths[0], game}};
  // For a practice, the best-score text is dropped.
  if (paths.size() > 1) files.push_back({paths[1], best});
  return files;
}

}  // namespace

// A best of 1234 gives the header line, then "1234", each ending in a newline.
std::string EncodeBest(int32_t best) { return std::string(kBestHeader) + "\n" + std::to_string(best) + "\n"; }

bool DecodeBest(std::string_view bytes, int32_t& best, std::string& error) {
  const std::string header = std::string(kBestHeader) + "\n";
  if (!bytes.starts_with(header)) {
    error = "the first line is not \"" + std::string(kBestHeader) + "\"";
    return false;
  }
  bytes.remove_prefix(header.size());
  // One trailing newline is optional; from_chars must then use every byte left, so "12\n\n" fails,
  // as do "", "-5" (below zero) and a value beyond int32 (out of range).
  if (bytes.ends_with('\n')) bytes.remove_suffix(1);
  const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), best);
  if (ec != std::errc() || end != bytes.data() + bytes.size() || bytes.empty() || best < 0) {
    error = "the best score is not a number";
    best = 0;
    return false;
  }
  return true;
}

std::string ListSavesFolder(const std::string& saves, std::string_view file) {
  // With saves "S/" and file "a/words.tsv" this gives "S/list-saves/words.tsv/".
  return saves + kListSavesFolder + std::string(media::BaseName(file)) + "/";
}

std::string BuiltInSavesFolder(const std::string& saves) { return saves + kListSavesFolder + kBuiltInFolder; }

void ReadChoiceFiles(media::Platform& p, Choice& choice, const std::vector<Entry>& words, bool withSchedule) {
  // Recovery runs before any read, so the reads below see a finished or restored group; only a
  // List has its own study record and best score here.
  Recover(p, SavedGamePaths(choice));
  if (choice.kind == ChoiceKind::List) {
    Recover(p, save::StudyGroup(choice.folder + kWordStudyFile, withSchedule));
    ReadBest(p, choice);
  }
  ReadSaved(p, choice, words);
}

media::WriteOutcome WriteSavedGame(media::Platform& p, const Choice& choice, const SavedGame& saved, int32_t best,
                                   std::string& error) {
  // The encoded texts are temporaries of this full expression, so they last until WriteFiles
  // returns, as GroupOf requires.
  return p.WriteFiles(GroupOf(choice, EncodeSavedGame(saved), EncodeBest(best)), error);
}

media::WriteOutcome WriteClearedGame(media::Platform& p, const Choice& choice, int32_t best, std::string& error) {
  return p.WriteFiles(GroupOf(choice, EncodeNoSavedGame(), EncodeBest(best)), error);
}

}  // namespace lists

#include "lists/choices.h"

#include <set>

#include "frame/list_layout.h"
#include "frame/prompts.h"
#include "game/idioms.h"
#include "game/paths.h"
#include "lists/list_files.h"
#include "lists/word_study.h"
#include "media/warn.h"
#include "save/grid_columns.h"
#include "save/study.h"
#include "media/path_names.h"

namespace lists {

using media::Warn;

namespace {

// A folder holding other files besides lists is read this far.
constexpr size_t kMostFolderNames = 1000;

bool IsListName(std::string_view name) {
  if (name.size() < 5 || name.starts_with('.')) return false;
  std::string extension(name.substr(name.size() - 4));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == ".tsv" || extension == ".csv";
}

// A list file: where it is read, and the name its messages give.
struct ListFile {
  std::string path;
  std::string shown;
  bool requested;
};

// A list's own files are found by its file name, so two lists of one name
// are one list: the first given is offered, the command line's first.
void AddListFile(std::vector<ListFile>& files, ListFile file) {
  for (const ListFile& earlier : files) {
    if (media::BaseName(earlier.path) != media::BaseName(file.path)) continue;
    if (earlier.path != file.path)
      Warn(file.path + ": the list " + earlier.path + " has the same name and is offered instead");
    return;
  }
  files.push_back(std::move(file));
}

std::vector<ListFile> ListFiles(const game::Game& g, media::Platform& p) {
  std::vector<ListFile> files;
  for (const std::string& path : g.Offer.requested) AddListFile(files, {path, path, true});
  const std::string folder = g.SaveFolder + kListFolder;
  std::vector<std::string> names;
  std::string error;
  switch (p.ListFolder(folder, kMostFolderNames, names, error)) {
    case media::FileStatus::Missing: return files;
    case media::FileStatus::Failed: Warn(error + "; its lists are not offered"); return files;
    case media::FileStatus::Ok: break;
  }
  if (names.size() > kMostFolderNames) Warn(folder + " holds more than " + std::to_string(kMostFolderNames) + " files; only some are looked at");
  size_t lists = 0;
  for (const std::string& name : names) {
    if (!IsListName(name)) continue;
    if (++lists > kMostListFiles) {
      Warn(folder + " holds more than " + std::to_string(kMostListFiles) + " lists; the rest are not offered");
      break;
    }
    AddListFile(files, {folder + name, name, false});
  }
  return files;
}

// What the title shows of a list, told on standard error as well.
WordList ReadList(media::Platform& p, const ListFile& file, const TextMetrics& metrics, const std::string& fontProblem) {
  std::string bytes, error;
  const media::FileStatus status = p.ReadFile(file.path, kMostListBytes, bytes, error);
  const bool readable = status == media::FileStatus::Ok && fontProblem.empty();
  WordList list = ReadWordList(file.shown, readable ? std::string_view(bytes) : std::string_view(), metrics,
                               frame::ListLayout());
  if (!readable) {
    list.messages.clear();
    list.refusal = status == media::FileStatus::Missing ? "There is no such file."
                   : status == media::FileStatus::Failed ? error
                                                          : fontProblem;
  }
  for (const std::string& message : list.messages) Warn(message);
  if (!list.Playable()) Warn(file.shown + ": " + list.refusal);
  return list;
}

std::vector<game::Tally> BuiltInTallies(const game::Game& g, media::Platform& p) {
  save::StudyRecord record{};
  std::string bytes, error;
  if (p.ReadFile(g.SaveFolder + game::kStudyFile, save::kStudyFileLimit, bytes, error) == media::FileStatus::Ok)
    save::DecodeStudy(bytes, record, error);  // a damaged record offers no practice
  return {record.begin(), record.end()};
}

// The names of the folders that hold lists' own files: a choice without
// one has nothing saved yet, and nothing of it is read.
std::set<std::string> OwnFolders(const game::Game& g, media::Platform& p) {
  std::vector<std::string> names;
  std::string error;
  if (p.ListFolder(g.SaveFolder + kListSavesFolder, kMostFolderNames, names, error) == media::FileStatus::Failed)
    Warn(error + "; the lists' saved games and records are not read");
  return {names.begin(), names.end()};
}

bool HasOwnFolder(const Choice& choice, const std::set<std::string>& ownFolders) {
  std::string folder = choice.folder;
  folder.pop_back();
  return ownFolders.count(std::string(media::BaseName(folder))) > 0;
}

std::vector<game::Tally> ListTallies(const Choice& list, media::Platform& p) {
  WordStudy record;
  std::string bytes, error;
  if (p.ReadFile(list.folder + kWordStudyFile, kWordStudyLimit, bytes, error) == media::FileStatus::Ok)
    DecodeWordStudy(bytes, record, error);
  return TalliesOf(record, list.list.entries);
}

// The practice of the choice at `source`, offered when it has three words
// to practise or a practice game saved.
void AddPractice(game::Game& g, media::Platform& p, int source, const std::set<std::string>& ownFolders) {
  const Choice& from = g.Offer.choices[source];
  const bool hasFiles = HasOwnFolder(from, ownFolders);
  Choice practice;
  practice.kind = ChoiceKind::Practice;
  practice.source = source;
  practice.folder = from.folder;
  practice.digest = from.digest;
  practice.list.title = std::string(kPracticeTitle) + "（" + from.list.title + "）";
  if (from.kind == ChoiceKind::BuiltIn)
    practice.pool = WeakWords(BuiltInTallies(g, p));
  else if (hasFiles)
    practice.pool = WeakWords(ListTallies(from, p));
  if (hasFiles) ReadChoiceFiles(p, practice, from.list.entries);
  // With fewer words missed than a round needs, a new game plays the
  // saved one's words again.
  if (practice.pool.size() < static_cast<size_t>(kFewestEntries) && practice.saved)
    practice.pool = practice.saved->pool.empty() ? game::EveryWord(static_cast<int>(from.list.entries.size()))
                                                 : practice.saved->pool;
  if (practice.pool.size() >= static_cast<size_t>(kFewestEntries)) g.Offer.choices.push_back(std::move(practice));
}

Choice BuiltInChoice(const game::Game& g) {
  Choice builtIn;
  builtIn.list.title = kBuiltInTitle;
  builtIn.list.entries = game::BuiltInWords();
  builtIn.digest = ListDigest(builtIn.list.entries);
  builtIn.folder = BuiltInSavesFolder(g.SaveFolder);
  builtIn.pool = game::EveryWord(game::kIdiomCount);
  builtIn.best = g.HighScore;
  return builtIn;
}

Choice& ChosenChoice(game::Game& g) { return g.Offer.choices[g.Offer.chosen]; }

// The chosen words and best score in play.
void UseChoice(game::Game& g) {
  const Choice& choice = ChosenChoice(g);
  if (!choice.list.Playable()) return;
  const Choice& words = choice.kind == ChoiceKind::Practice ? g.Offer.choices[choice.source] : choice;
  game::UseWords(g, words.list.entries, choice.pool);
  g.HighScore = words.best;
}

}  // namespace

void OfferChoices(game::Game& g, media::Platform& p) {
  lists::Offer& offer = g.Offer;
  offer.choices.assign(1, BuiltInChoice(g));
  offer.chosen = 0;
  const std::set<std::string> ownFolders = OwnFolders(g, p);
  AddPractice(g, p, 0, ownFolders);
  const std::vector<ListFile> files = ListFiles(g, p);
  std::string fontProblem;
  if (!files.empty() && !p.FontReady(fontProblem)) {
    fontProblem = "The game's font cannot be opened: " + fontProblem;
  }
  const TextMetrics metrics{[&p](char32_t c) { return p.FontHas(c); },
                            [&p](std::string_view text, int points, bool bold) { return p.TextWidth(text, points, bold); }};
  int firstRequested = 0;
  for (const ListFile& file : files) {
    Choice list;
    list.kind = ChoiceKind::List;
    list.list = ReadList(p, file, metrics, fontProblem);
    const int index = static_cast<int>(offer.choices.size());
    if (file.requested && firstRequested == 0) firstRequested = index;
    if (list.list.Playable()) {
      list.digest = ListDigest(list.list.entries);
      list.folder = ListSavesFolder(g.SaveFolder, file.shown);
      list.pool = game::EveryWord(static_cast<int>(list.list.entries.size()));
      if (HasOwnFolder(list, ownFolders)) ReadChoiceFiles(p, list, list.list.entries);
    }
    offer.choices.push_back(std::move(list));
    if (offer.choices[index].list.Playable()) AddPractice(g, p, index, ownFolders);
  }
  if (firstRequested > 0 && offer.choices[firstRequested].list.Playable()) {
    offer.chosen = firstRequested;
    UseChoice(g);
  }
}

bool ChoiceShown(const game::Game& g) { return g.Offer.choices.size() > 1; }

const Choice* Chosen(const game::Game& g) {
  return g.Offer.choices.empty() ? nullptr : &g.Offer.choices[g.Offer.chosen];
}

ChoiceKind ChosenKind(const game::Game& g) {
  const Choice* choice = Chosen(g);
  return choice ? choice->kind : ChoiceKind::BuiltIn;
}

bool ChosenPlayable(const game::Game& g) {
  const Choice* choice = Chosen(g);
  return !choice || choice->list.Playable();
}

const std::vector<Entry>& WordsOf(const game::Game& g, const Choice& choice) {
  return choice.kind == ChoiceKind::Practice ? g.Offer.choices[choice.source].list.entries : choice.list.entries;
}

void ChooseNext(game::Game& g) {
  if (!ChoiceShown(g)) return;
  g.Offer.chosen = (g.Offer.chosen + 1) % static_cast<int>(g.Offer.choices.size());
  g.Offer.messagesScroll = {};
  // A saved game of the new choice is offered afresh.
  g.AskHint = game::kClear;
  UseChoice(g);
}

int16_t SavedGameMark(const game::Game& g) {
  const Choice* choice = Chosen(g);
  if (!choice || choice->kind == ChoiceKind::BuiltIn) return save::SavedScore(g.SaveGrid);
  return choice->saved ? 1 : 0;
}

std::string ChoiceLine(const game::Game& g) {
  const Choice& choice = *Chosen(g);
  const std::string words = std::to_string(choice.pool.size()) + "語";
  std::string what;
  if (choice.kind == ChoiceKind::Practice)
    what = std::string(kPracticeTitle) + "（" + g.Offer.choices[choice.source].list.title + "・" + words + "）";
  else
    what = choice.list.title + "（" + (choice.list.Playable() ? words : "選べません") + "）";
  return "出題：" + what + "　" + frame::Say(g, frame::kChangeListKey) + "：切り替え";
}

std::vector<std::string> ChoiceNotes(const game::Game& g) {
  const Choice& choice = *Chosen(g);
  std::vector<std::string> notes;
  const std::string details = std::string(frame::Say(g, frame::kListDetailsKey)) + "：詳しく";
  if (!choice.list.Playable())
    notes.push_back("選べません（" + details + "）：" + choice.list.refusal);
  else if (!choice.list.messages.empty())
    notes.push_back("読み飛ばした行が" + std::to_string(choice.list.messages.size()) + "行あります（" + details + "）");
  if (!choice.savedNote.empty()) notes.push_back(choice.savedNote);
  return notes;
}

std::vector<std::string> ChosenMessages(const game::Game& g) {
  const Choice* choice = Chosen(g);
  std::vector<std::string> lines;
  if (!choice || choice->kind == ChoiceKind::Practice) return lines;
  if (!choice->list.Playable()) lines.push_back(choice->list.file + ": " + choice->list.refusal);
  lines.insert(lines.end(), choice->list.messages.begin(), choice->list.messages.end());
  return lines;
}

}  // namespace lists

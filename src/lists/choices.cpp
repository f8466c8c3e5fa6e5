#include "lists/choices.h"

#include <algorithm>
#include <optional>
#include <set>

#include "game/idioms.h"
#include "game/paths.h"
#include "game/prompts.h"
#include "lists/list_files.h"
#include "lists/list_layout.h"
#include "lists/practice.h"
#include "media/warn.h"
#include "save/grid_columns.h"
#include "media/path_names.h"
#include "save/study.h"

namespace lists {

using media::Warn;

namespace {

// A folder holding other files besides lists is read this far.
constexpr size_t kMostFolderNames = 1000;

// The keys the title names: the one that steps through the choices, and the
// one that opens the chosen list's messages.
constexpr game::Prompt kChangeListKey{"Ｌキー", "{X}ボタン"};
constexpr game::Prompt kListDetailsKey{"Ｍキー", "{Y}ボタン"};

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

std::vector<ListFile> ListFiles(const Play& play, media::Platform& p) {
  const game::Game& g = play.game;
  std::vector<ListFile> files;
  for (const std::string& path : play.offer.requested) AddListFile(files, {path, path, true});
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

// Why a list that was not read is refused: the file, or the face that
// checks it.
Message Unread(media::FileStatus status, const std::string& error, const std::string& fontProblem) {
  if (status == media::FileStatus::Missing) return {"ファイルがありません", "There is no such file."};
  if (status == media::FileStatus::Failed)
    return {"ファイルを読み込めません", error.empty() ? "The file cannot be read." : error};
  return {"フォントを開けないため確かめられません", fontProblem};
}

// What the title shows of a list, told on standard error as well.
WordList ReadList(media::Platform& p, const ListFile& file, const TextMetrics& metrics, const std::string& fontProblem) {
  std::string bytes, error;
  const media::FileStatus status = p.ReadFile(file.path, kMostListBytes, bytes, error);
  const bool readable = status == media::FileStatus::Ok && fontProblem.empty();
  WordList list = ReadWordList(file.shown, readable ? std::string_view(bytes) : std::string_view(), metrics,
                               ListLayout());
  if (!readable) {
    list.messages.clear();
    list.refusal = Unread(status, error, fontProblem);
  }
  for (const Message& message : list.messages) Warn(message.english);
  if (!list.Playable()) Warn(file.shown + ": " + list.refusal.english);
  return list;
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

Choice PracticeOf(const Choice& from, int source, const char* title) {
  Choice practice;
  practice.kind = ChoiceKind::Practice;
  practice.source = source;
  practice.folder = from.folder;
  practice.digest = from.digest;
  practice.list.title = std::string(title) + "（" + from.list.title + "）";
  return practice;
}

// The practice of the most missed words of the choice at `source`, offered
// when it has three words to practise or a practice game saved.
void AddWeakWordsPractice(Play& play, media::Platform& p, int source, const std::set<std::string>& ownFolders) {
  const Choice& from = play.offer.choices[source];
  const bool hasFiles = HasOwnFolder(from, ownFolders);
  Choice practice = PracticeOf(from, source, kPracticeTitle);
  if (from.kind == ChoiceKind::BuiltIn)
    practice.pool = BuiltInWeakWords(play.game, p);
  else if (hasFiles)
    practice.pool = ListWeakWords(p, from.folder + kWordStudyFile, from.list.entries);
  if (hasFiles) ReadChoiceFiles(p, practice, from.list.entries, false);
  // With fewer words missed than a round needs, a new game plays the
  // saved one's words again.
  if (practice.pool.size() < static_cast<size_t>(kFewestEntries) && practice.saved)
    practice.pool = practice.saved->pool.empty() ? game::EveryWord(static_cast<int>(from.list.entries.size()))
                                                 : practice.saved->pool;
  if (practice.pool.size() >= static_cast<size_t>(kFewestEntries)) play.offer.choices.push_back(std::move(practice));
}

std::vector<std::string> WordTexts(const std::vector<Entry>& entries) {
  std::vector<std::string> words;
  for (const Entry& entry : entries) words.push_back(entry.word);
  return words;
}

// The study record's figures of the words of `from`; none before it has
// files of its own.
std::vector<game::Tally> SourceTallies(const Play& play, media::Platform& p, const Choice& from, bool hasFiles) {
  if (from.kind == ChoiceKind::BuiltIn) {
    const save::StudyRecord record = save::LookAtStudy(play.game, p);
    return {record.begin(), record.end()};
  }
  if (!hasFiles) return std::vector<game::Tally>(from.list.entries.size());
  return TalliesOf(save::LookAtWordStudy(p, from.folder + kWordStudyFile), from.list.entries);
}

// Why the review cannot start today, and when it can.
Message NothingDue(std::optional<int> days) {
  if (!days) return {"復習：今日の分はありません", "Nothing is due for review today."};
  const std::string n = std::to_string(*days);
  return {"復習：今日の分はありません（次は" + n + "日後）",
          "Nothing is due for review today; the next word falls due in " + n + " days."};
}

// A round needs three words: a review of one or two due words of a list
// whose other words are all learnt plays them with the first of the others.
void FillToThree(std::vector<int16_t>& pool, size_t wordCount) {
  for (size_t word = 0; !pool.empty() && pool.size() < static_cast<size_t>(kFewestEntries) && word < wordCount; ++word)
    if (std::find(pool.begin(), pool.end(), static_cast<int16_t>(word)) == pool.end())
      pool.push_back(static_cast<int16_t>(word));
}

// The words the review draws today; with none due, its saved game's words
// for a new game, or else why it cannot start.
void PlanReview(Choice& review, const std::vector<std::string>& words, const std::vector<game::Tally>& tallies,
                const schedule::Schedule& plan, schedule::Day clockDay) {
  const schedule::Day today = schedule::Today(plan, clockDay);
  review.pool = schedule::ReviewWords(plan, words, tallies, today);
  FillToThree(review.pool, words.size());
  review.list.refusal = {};
  if (!review.pool.empty()) return;
  if (review.saved)
    review.pool = review.saved->pool.empty() ? game::EveryWord(static_cast<int>(words.size())) : review.saved->pool;
  else
    review.list.refusal = NothingDue(schedule::DaysToNextDue(plan, words, today));
}

// The spaced review of the words of the choice at `source`, offered once
// any of them was drawn, or while a review game is saved.
void AddReview(Play& play, media::Platform& p, int source, const std::set<std::string>& ownFolders,
               schedule::Day clockDay) {
  const Choice& from = play.offer.choices[source];
  const bool hasFiles = HasOwnFolder(from, ownFolders);
  Choice review = PracticeOf(from, source, kReviewTitle);
  const std::vector<std::string> words = WordTexts(from.list.entries);
  schedule::Schedule plan;
  std::vector<game::Tally> tallies(words.size());
  if (from.kind == ChoiceKind::BuiltIn || hasFiles) {
    tallies = SourceTallies(play, p, from, hasFiles);
    plan = save::LookAtSchedule(p, SchedulePath(play, source), words, tallies, clockDay);
  }
  if (hasFiles) ReadChoiceFiles(p, review, from.list.entries, true);
  if (!schedule::AnyScheduled(plan, words) && !review.saved) return;
  PlanReview(review, words, tallies, plan, clockDay);
  play.offer.choices.push_back(std::move(review));
}

void AddPractice(Play& play, media::Platform& p, int source, const std::set<std::string>& ownFolders,
                 schedule::Day clockDay) {
  if (play.spacedReview) return AddReview(play, p, source, ownFolders, clockDay);
  AddWeakWordsPractice(play, p, source, ownFolders);
}

int16_t PassesOf(const Play& play, const Choice& choice) {
  return play.spacedReview && choice.kind == ChoiceKind::Practice ? 1 : game::kGamePasses;
}

Choice BuiltInChoice(const game::Game& g) {
  Choice builtIn;
  builtIn.list.title = kBuiltInTitle;
  for (const game::Word& word : game::BuiltInWords())
    builtIn.list.entries.push_back({word.idiom, word.reading, word.meaning});
  builtIn.digest = ListDigest(builtIn.list.entries);
  builtIn.folder = BuiltInSavesFolder(g.SaveFolder);
  builtIn.pool = game::EveryWord(game::kIdiomCount);
  builtIn.best = g.HighScore;
  return builtIn;
}

// The chosen words and best score in play.
void UseChoice(Play& play) {
  const Choice& choice = *Chosen(play.offer);
  if (!choice.list.Playable()) return;
  const Choice& words = choice.kind == ChoiceKind::Practice ? play.offer.choices[choice.source] : choice;
  PlayWords(play.game, words.list.entries, choice.pool, PassesOf(play, choice));
  play.game.HighScore = words.best;
}

}  // namespace

void OfferChoices(Play& play, media::Platform& p) {
  const game::Game& g = play.game;
  Offer& offer = play.offer;
  offer.choices.assign(1, BuiltInChoice(g));
  offer.chosen = 0;
  const schedule::Day clockDay = play.spacedReview ? ClockDay(p) : 0;
  const std::set<std::string> ownFolders = OwnFolders(g, p);
  AddPractice(play, p, 0, ownFolders, clockDay);
  const std::vector<ListFile> files = ListFiles(play, p);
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
      if (HasOwnFolder(list, ownFolders)) ReadChoiceFiles(p, list, list.list.entries, play.spacedReview);
    }
    offer.choices.push_back(std::move(list));
    if (offer.choices[index].list.Playable()) AddPractice(play, p, index, ownFolders, clockDay);
  }
  if (firstRequested > 0 && offer.choices[firstRequested].list.Playable()) {
    offer.chosen = firstRequested;
    UseChoice(play);
  }
}

bool ChoiceShown(const Offer& offer) { return offer.choices.size() > 1; }

const Choice* Chosen(const Offer& offer) { return offer.choices.empty() ? nullptr : &offer.choices[offer.chosen]; }

ChoiceKind ChosenKind(const Offer& offer) {
  const Choice* choice = Chosen(offer);
  return choice ? choice->kind : ChoiceKind::BuiltIn;
}

bool ChosenPlayable(const Offer& offer) {
  const Choice* choice = Chosen(offer);
  return !choice || choice->list.Playable();
}

const std::vector<Entry>& WordsOf(const Offer& offer, const Choice& choice) {
  return choice.kind == ChoiceKind::Practice ? offer.choices[choice.source].list.entries : choice.list.entries;
}

void PlayWords(game::Game& g, const std::vector<Entry>& words, std::vector<int16_t> pool, int16_t passes) {
  std::vector<game::Word> inPlay;
  inPlay.reserve(words.size());
  for (const Entry& entry : words) inPlay.push_back({entry.word, entry.reading, entry.meaning});
  game::UseWords(g, inPlay, std::move(pool), passes);
}

schedule::Day ClockDay(media::Platform& p) { return schedule::DayOf(p.Today()); }

std::string SchedulePath(const Play& play, int source) {
  const Choice& from = play.offer.choices[source];
  if (from.kind == ChoiceKind::BuiltIn) return play.game.SaveFolder + save::kScheduleFile;
  return from.folder + save::kScheduleFile;
}

void RenewReview(Play& play, media::Platform& p, int source, const schedule::Schedule& after,
                 schedule::Day clockDay) {
  Offer& offer = play.offer;
  const Choice& from = offer.choices[source];
  const std::vector<std::string> words = WordTexts(from.list.entries);
  const int at = source + 1;
  const bool offered = at < static_cast<int>(offer.choices.size()) &&
                       offer.choices[at].kind == ChoiceKind::Practice && offer.choices[at].source == source;
  if (!offered) {
    if (!schedule::AnyScheduled(after, words)) return;
    // The review comes right after its words; the choices after it move on.
    offer.choices.insert(offer.choices.begin() + at, PracticeOf(from, source, kReviewTitle));
    for (Choice& choice : offer.choices)
      if (choice.kind == ChoiceKind::Practice && choice.source >= at) ++choice.source;
    if (offer.chosen >= at) ++offer.chosen;
  }
  PlanReview(offer.choices[at], words, SourceTallies(play, p, offer.choices[source], true), after, clockDay);
}

void UseChosenReview(Play& play) {
  const Choice* choice = Chosen(play.offer);
  if (play.spacedReview && choice && choice->kind == ChoiceKind::Practice) UseChoice(play);
}

void ChooseNext(Play& play) {
  Offer& offer = play.offer;
  if (!ChoiceShown(offer)) return;
  offer.chosen = (offer.chosen + 1) % static_cast<int>(offer.choices.size());
  offer.messagesScroll = offer.messagesPageOrigin = 0;
  // A saved game of the new choice is offered afresh.
  play.game.AskHint = game::kClear;
  UseChoice(play);
}

int16_t SavedGameMark(const Play& play) {
  const Choice* choice = Chosen(play.offer);
  if (!choice || choice->kind == ChoiceKind::BuiltIn) return save::SavedScore(play.game.SaveGrid);
  return choice->saved ? 1 : 0;
}

TitleText ChoiceLine(const Play& play) {
  const Choice& choice = *Chosen(play.offer);
  const std::string words = std::to_string(choice.pool.size()) + "語";
  const std::string key = "　" + game::Say(play.game, kChangeListKey) + "：切り替え";
  if (choice.kind == ChoiceKind::Practice) {
    const char* title = play.spacedReview ? kReviewTitle : kPracticeTitle;
    return {"出題：" + std::string(title) + "（", play.offer.choices[choice.source].list.title,
            (choice.list.Playable() ? "・" + words : std::string()) + "）" + key};
  }
  return {"出題：", choice.list.title, "（" + (choice.list.Playable() ? words : std::string("使えません")) + "）" + key};
}

std::vector<TitleText> ChoiceNotes(const Play& play) {
  const Choice& choice = *Chosen(play.offer);
  std::vector<TitleText> notes;
  // A practice has no messages page: its words' list has.
  const std::string details =
      choice.kind == ChoiceKind::Practice ? "" : "（" + game::Say(play.game, kListDetailsKey) + "：詳細）";
  if (!choice.list.Playable())
    notes.push_back({"", choice.list.refusal.japanese, details});
  else if (!choice.list.messages.empty())
    notes.push_back({"読み込めなかった行が" + std::to_string(choice.list.messages.size()) + "行あります", "", details});
  if (!choice.savedNote.empty()) notes.push_back({"", choice.savedNote, ""});
  return notes;
}

std::vector<std::string> ChosenMessages(const Offer& offer) {
  const Choice* choice = Chosen(offer);
  std::vector<std::string> lines;
  if (!choice || choice->kind == ChoiceKind::Practice) return lines;
  if (!choice->list.Playable()) lines.push_back(choice->list.refusal.japanese);
  for (const Message& message : choice->list.messages) lines.push_back(message.japanese);
  return lines;
}

}  // namespace lists

#include "lists/saved_game.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

#include "game/effects.h"
#include "game/history.h"
#include "game/idioms.h"
#include "game/letters.h"
#include "game/round.h"
#include "media/utf8.h"
#include "save/save_grid.h"

namespace lists {

namespace {

using game::kClear;
using game::kSet;

std::string Join(const std::vector<int16_t>& words) {
  std::string out;
  for (int16_t word : words) out += " " + std::to_string(word);
  return out;
}

std::vector<int16_t> FlaggedWords(const std::vector<game::Flag>& flags) {
  std::vector<int16_t> words;
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i] != kClear) words.push_back(static_cast<int16_t>(i));
  return words;
}

// Reads the lines of a saved game in their order, each begun by its key.
struct Decoder {
  std::string_view rest;
  int number = 0;
  std::string error;

  bool Fail(const std::string& cause) {
    if (error.empty()) error = "line " + std::to_string(number) + ": " + cause;
    return false;
  }

  bool NextLine(std::string_view& line) {
    if (rest.empty()) return false;
    ++number;
    const size_t end = rest.find('\n');
    line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return true;
  }

  // The words after `key` on the next line: at least `fewest`, at most `most`.
  bool Line(std::string_view key, size_t fewest, size_t most, std::vector<std::string_view>& words) {
    std::string_view line;
    if (!NextLine(line)) return Fail("the file ends before \"" + std::string(key) + "\"");
    words.clear();
    for (size_t at = 0; at <= line.size();) {
      const size_t end = std::min(line.find(' ', at), line.size());
      words.push_back(line.substr(at, end - at));
      at = end + 1;
    }
    if (words.front() != key) return Fail("expected \"" + std::string(key) + "\"");
    words.erase(words.begin());
    if (words.size() == 1 && words.front().empty()) words.clear();
    if (words.size() < fewest || words.size() > most) return Fail("\"" + std::string(key) + "\" has a wrong count of values");
    return true;
  }

  template <typename T>
  bool Number(std::string_view word, T& value) {
    long long n = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    const bool plain = !word.empty() && end == word.data() + word.size() && ec == std::errc();
    if (!plain || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
      return Fail("\"" + std::string(word.substr(0, 20)) + "\" is not a number that fits");
    value = static_cast<T>(n);
    return true;
  }

  // A line of numbers after `key`, `count` of them or, with count -1, any.
  template <typename T>
  bool Numbers(std::string_view key, int count, std::vector<T>& values) {
    std::vector<std::string_view> words;
    const size_t most = count < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(count);
    if (!Line(key, count < 0 ? 0 : most, most, words)) return false;
    values.resize(words.size());
    for (size_t i = 0; i < words.size(); ++i)
      if (!Number(words[i], values[i])) return false;
    return true;
  }
};

bool DecodePool(Decoder& d, SavedGame& s) {
  std::vector<std::string_view> words;
  if (!d.Line("pool", 1, std::numeric_limits<size_t>::max(), words)) return false;
  if (words.size() == 1 && words.front() == "all") return true;  // filled in when checked
  s.pool.resize(words.size());
  for (size_t i = 0; i < words.size(); ++i)
    if (!d.Number(words[i], s.pool[i])) return false;
  return true;
}

bool DecodeRows(Decoder& d, SavedGame& s) {
  std::vector<int32_t> count;
  if (!d.Numbers("rows", 1, count)) return false;
  if (count[0] < 0 || count[0] > 2 * kMostEntries + 2) return d.Fail("too many rows");
  for (int32_t r = 0; r < count[0]; ++r) {
    std::vector<int16_t> row;
    if (!d.Numbers("answer", 2, row)) return false;
    s.rows.push_back({row[0], row[1]});
  }
  return true;
}

bool DecodeLetters(Decoder& d, SavedGame& s) {
  for (SavedLetter& letter : s.letters) {
    std::vector<std::string_view> words;
    if (!d.Line("letter", 6, 6, words)) return false;
    int16_t active = 0, caught = 0;
    if (!d.Number(words[0], letter.x) || !d.Number(words[1], letter.y) || !d.Number(words[2], letter.dx) ||
        !d.Number(words[3], active) || !d.Number(words[4], caught))
      return false;
    if ((active != 0 && active != 1) || (caught != 0 && caught != 1)) return d.Fail("a letter's flag is not 0 or 1");
    letter.active = active == 1;
    letter.caught = caught == 1;
    letter.text = words[5];
  }
  std::vector<std::string_view> placed;
  if (!d.Line("placed", 0, 1, placed)) return false;
  s.row = placed.empty() ? std::string() : std::string(placed.front());
  return true;
}

bool DecodeBody(Decoder& d, SavedGame& s) {
  std::vector<std::string_view> words;
  if (!d.Line("list", 1, 1, words)) return false;
  s.digest = words.front();
  std::vector<int32_t> score;
  std::vector<int16_t> lives, hint, pass, candidates, round, slot;
  if (!DecodePool(d, s) || !d.Numbers("score", 2, score) || !d.Numbers("lives", 1, lives) ||
      !d.Numbers("hint", 2, hint) || !d.Numbers("pass", 2, pass) || !d.Numbers("drawn", -1, s.drawn) ||
      !d.Numbers("solved", -1, s.solved) || !d.Numbers("candidates", 3, candidates) ||
      !d.Numbers("round", 2, round) || !d.Numbers("slot", 2, slot) || !DecodeRows(d, s) || !DecodeLetters(d, s))
    return false;
  s.score = score[0];
  s.lifeMark = score[1];
  s.lives = lives[0];
  s.hintMode = hint[0];
  s.hintWord = hint[1];
  s.cycleCount = pass[0];
  s.drawCount = pass[1];
  std::copy(candidates.begin(), candidates.end(), s.candidates.begin());
  s.roundWords = round[0];
  if (round[1] != 0 && round[1] != 1) return d.Fail("the gold letter is not 0 or 1");
  s.goldBonus = round[1] == 1;
  s.slotX = slot[0];
  s.rowY = slot[1];
  if (!d.rest.empty()) return d.Fail("more than a saved game follows");
  return true;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

std::string Describe(const char* what, int value) { return std::string(what) + " " + std::to_string(value); }

// Every word of `words` is a word of the pool, and none comes twice.
bool PoolWords(const std::vector<int16_t>& words, const std::set<int16_t>& pool) {
  std::set<int16_t> seen;
  for (int16_t word : words)
    if (!pool.count(word) || !seen.insert(word).second) return false;
  return true;
}

std::string CheckPool(const SavedGame& s, int wordCount, std::set<int16_t>& pool) {
  for (int16_t word : s.pool)
    if (!InRange(word, 0, wordCount - 1) || !pool.insert(word).second) return Describe("the pool names a word twice or no word:", word);
  if (static_cast<int>(pool.size()) < kFewestEntries) return "its pool has fewer than three words";
  return {};
}

std::string CheckCounters(const SavedGame& s, const std::set<int16_t>& pool, int passDraws) {
  const int rows = static_cast<int>(s.rows.size());
  if (s.score < 0) return Describe("its score is negative:", s.score);
  if (!InRange(s.lives, 1, 20)) return Describe("its energy is out of range:", s.lives);
  if (!InRange(rows, 1, 2 * passDraws)) return Describe("its count of solved rows is out of range:", rows);
  for (const SolvedRow& row : s.rows) {
    if (!pool.count(row.word)) return Describe("a solved row names no word of the game:", row.word);
    if (!InRange(row.goldPos, save::kLowestGoldSlot, save::kHighestGoldSlot))
      return Describe("a gold slot is out of range:", row.goldPos);
  }
  if (!InRange(s.roundWords, 0, 3)) return Describe("its count of words this round is out of range:", s.roundWords);
  if (!InRange(s.slotX, 420, 570) || s.slotX % 50 != 20) return Describe("its answer slot is invalid:", s.slotX);
  if (s.rowY != game::RowYFor(rows)) return Describe("its answer row does not follow its solved rows:", s.rowY);
  if (!InRange(s.hintMode, 1, 2)) return Describe("its hint mode is invalid:", s.hintMode);
  if (s.hintMode == 1 && !pool.count(s.hintWord)) return Describe("its hint names no word of the game:", s.hintWord);
  return {};
}

std::string CheckDrawPool(const SavedGame& s, const std::set<int16_t>& pool, int passDraws) {
  const int cycles = s.cycleCount, draws = s.drawCount;
  if (!InRange(cycles, 0, 2) || !InRange(draws, 0, passDraws) || draws % 3 != 0 || (cycles == 2) != (draws == passDraws))
    return "its draw counters are inconsistent: pass " + std::to_string(cycles) + ", draw " + std::to_string(draws);
  if (!PoolWords(s.drawn, pool) || !PoolWords(s.solved, pool)) return "its drawn or solved words are not words of the game";
  const int expected = cycles == 2 ? 0 : std::min<int>(draws, static_cast<int>(pool.size()));
  if (static_cast<int>(s.drawn.size()) != expected) return Describe("its drawn words do not match its draw count:", static_cast<int>(s.drawn.size()));
  const std::vector<int16_t> candidates(s.candidates.begin(), s.candidates.end());
  if (!PoolWords(candidates, pool)) return "its candidates repeat a word or name no word of the game";
  return {};
}

std::string CheckLetters(const SavedGame& s, const std::vector<std::string>& candidateWords) {
  int gone = 0;
  std::vector<std::string> expected, found;
  for (int r = 0; r < game::kLetterCount; ++r) {
    const SavedLetter& l = s.letters[r];
    std::string reason = save::CheckLetterPlace(r, l.x, l.y, l.dx, l.active ? 1 : 0, l.caught ? 1 : 0);
    if (!reason.empty()) return reason;
    if (media::CodePointCount(l.text) != 1) return "a letter is not one character: \"" + l.text.substr(0, 16) + "\"";
    if (!l.active) ++gone;
    found.push_back(l.text);
  }
  for (const std::string& word : candidateWords)
    for (int k = 0; k < 4; ++k) expected.emplace_back(media::CodePointAt(word, k));
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  if (expected != found) return "its letters do not belong to its round";
  if (gone < 4 * s.roundWords) return "its words this round outnumber the letters it used";
  if (static_cast<int>(media::CodePointCount(s.row)) != (s.slotX - 420) / 50) return "its unfinished row does not match its answer slot";
  return {};
}

}  // namespace

std::string EncodeSavedGame(const SavedGame& s) {
  std::string out = std::string(kSavedGameHeader) + "\n";
  out += "list " + s.digest + "\n";
  out += "pool" + (s.pool.empty() ? std::string(" all") : Join(s.pool)) + "\n";
  out += "score " + std::to_string(s.score) + " " + std::to_string(s.lifeMark) + "\n";
  out += "lives " + std::to_string(s.lives) + "\n";
  out += "hint " + std::to_string(s.hintMode) + " " + std::to_string(s.hintWord) + "\n";
  out += "pass " + std::to_string(s.cycleCount) + " " + std::to_string(s.drawCount) + "\n";
  out += "drawn" + Join(s.drawn) + "\n";
  out += "solved" + Join(s.solved) + "\n";
  out += "candidates" + Join({s.candidates.begin(), s.candidates.end()}) + "\n";
  out += "round " + std::to_string(s.roundWords) + " " + (s.goldBonus ? "1" : "0") + "\n";
  out += "slot " + std::to_string(s.slotX) + " " + std::to_string(s.rowY) + "\n";
  out += "rows " + std::to_string(s.rows.size()) + "\n";
  for (const SolvedRow& row : s.rows) out += "answer " + std::to_string(row.word) + " " + std::to_string(row.goldPos) + "\n";
  for (const SavedLetter& l : s.letters)
    out += "letter " + std::to_string(l.x) + " " + std::to_string(l.y) + " " + std::to_string(l.dx) + " " +
           (l.active ? "1" : "0") + " " + (l.caught ? "1" : "0") + " " + l.text + "\n";
  out += "placed" + (s.row.empty() ? std::string() : " " + s.row) + "\n";
  return out;
}

std::string EncodeNoSavedGame() { return std::string(kSavedGameHeader) + "\nnone\n"; }

SavedGameFile DecodeSavedGame(std::string_view bytes, SavedGame& saved, std::string& error) {
  saved = SavedGame{};
  Decoder d{bytes, 0, {}};
  std::string_view line;
  if (!d.NextLine(line) || line != kSavedGameHeader) {
    error = "the first line is not \"" + std::string(kSavedGameHeader) + "\"";
    return SavedGameFile::Damaged;
  }
  if (d.rest == "none\n" || d.rest == "none") return SavedGameFile::None;
  if (DecodeBody(d, saved)) return SavedGameFile::Game;
  error = d.error;
  saved = SavedGame{};
  return SavedGameFile::Damaged;
}

std::string CheckSavedGame(const SavedGame& saved, const std::vector<Entry>& words) {
  const int wordCount = static_cast<int>(words.size());
  std::set<int16_t> pool;
  if (saved.pool.empty()) {
    for (int i = 0; i < wordCount; ++i) pool.insert(static_cast<int16_t>(i));
  } else if (std::string reason = CheckPool(saved, wordCount, pool); !reason.empty()) {
    return reason;
  }
  const int passDraws = 3 * ((static_cast<int>(pool.size()) + 2) / 3);
  for (auto check : {CheckCounters, CheckDrawPool}) {
    std::string reason = check(saved, pool, passDraws);
    if (!reason.empty()) return reason;
  }
  const int drawsSoFar = game::DrawsSoFar(saved.cycleCount, saved.drawCount, passDraws);
  if (static_cast<int>(saved.rows.size()) > drawsSoFar - game::kCandidateCount + saved.roundWords)
    return "its solved rows outnumber its rounds";
  std::vector<std::string> candidateWords;
  for (int16_t word : saved.candidates) candidateWords.push_back(words[word].word);
  return CheckLetters(saved, candidateWords);
}

SavedGame StoreSavedGame(const game::Game& g, const std::string& digest) {
  SavedGame s;
  s.digest = digest;
  if (g.Pool != game::EveryWord(static_cast<int>(g.Idiom.size()))) s.pool = g.Pool;
  s.score = g.Score;
  s.lifeMark = g.LifeMark;
  s.lives = g.Lives;
  s.hintMode = g.HintMode;
  s.hintWord = g.HintMode == 1 ? g.HintIdiom : 0;
  s.cycleCount = g.CycleCount;
  s.drawCount = g.DrawCount;
  s.drawn = FlaggedWords(g.Drawn);
  s.solved = FlaggedWords(g.Solved);
  s.candidates = g.Candidates;
  s.roundWords = g.RoundWords;
  s.goldBonus = g.GoldBonus != kClear;
  s.slotX = g.SlotX;
  s.rowY = g.RowY;
  for (int r = 0; r < g.WordCount; ++r) s.rows.push_back({g.AnswerIdiom[r], g.GoldPos[r]});
  for (int r = 0; r < game::kLetterCount; ++r) {
    const game::Actor& letter = g.Letters[r];
    s.letters[r] = {letter.X, letter.Y, letter.DX, letter.Active == kSet, letter.Caught == kSet, g.LetterText[r]};
  }
  s.row = game::RowBeingAssembled(g);
  return s;
}

void RestoreSavedGame(game::Game& g, media::Platform& p, const SavedGame& s) {
  g.Score = s.score;
  g.LifeMark = s.lifeMark;
  g.Lives = s.lives;
  g.WordCount = static_cast<int16_t>(s.rows.size());
  std::fill(g.AnswerIdiom.begin(), g.AnswerIdiom.end(), -1);
  for (int r = 0; r < g.WordCount; ++r) {
    g.AnswerIdiom[r] = s.rows[r].word;
    g.Answers[r] = g.Idiom[s.rows[r].word];
    g.GoldPos[r] = s.rows[r].goldPos;
  }
  g.CycleCount = s.cycleCount;
  g.DrawCount = s.drawCount;
  for (int16_t word : s.drawn) g.Drawn[word] = kSet;
  for (int16_t word : s.solved) g.Solved[word] = kSet;
  g.Candidates = s.candidates;
  if (s.goldBonus) {
    g.GoldBonus = kSet;
    p.PlayEffect(game::kBonusSound, game::kCentre);
  }
  g.RoundWords = s.roundWords;
  for (int r = 0; r < game::kLetterCount; ++r) {
    const SavedLetter& l = s.letters[r];
    g.Letters[r] = {l.x, l.y, l.dx, 0, game::ToFlag(l.active), game::ToFlag(l.caught)};
    g.LetterText[r] = l.text;
  }
  g.SlotX = s.slotX;
  g.RowY = s.rowY;
  g.HintMode = s.hintMode;
  if (g.HintMode == 1) {
    g.HintIdiom = s.hintWord;
    g.HintText = g.Meaning[g.HintIdiom];
  }
  if (g.WordCount < static_cast<int>(g.Answers.size())) g.Answers[g.WordCount] = s.row;
  save::ContinueSavedGame(g, p);
}

}  // namespace lists

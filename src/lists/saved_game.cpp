/*
 * Writes a saved list game as text lines, each begun by a key, and reads it back under strict
 * checks. EncodeSavedGame writes the header and then each key in a fixed order. DecodeSavedGame
 * checks the header and accepts the "none" form; otherwise it gives a Decoder to DecodeBody, which
 * reads the keys in that same order through DecodePool, DecodeRows and DecodeLetters. The Decoder
 * holds the unread text, the count of lines read and the first error, so a failure names the line
 * where reading first broke. CheckSavedGame checks the pool against a list's words before
 * save::CheckSavedGame, and StoreSavedGame builds the record from a running game.
 */
#include "lists/saved_game.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

namespace lists {

namespace {

using save::SavedLetter;
using save::SolvedRow;

// Every number gets a leading space, so the caller writes the bare key: "drawn" + Join({3, 5})
// gives "drawn 3 5", and an empty vector gives just "drawn".
std::string Join(const std::vector<int16_t>& words) {
  std::string out;
  for (int16_t word : words) out += " " + std::to_string(word);
  return out;
}

// Reads the lines of a saved game in their order, each begun by its key.
struct Decoder {
  std::string_view rest;
  int number = 0;
  std::string error;

  // Only the first cause is kept, so `error` names the line where decoding first went wrong. The
  // result is always false, which lets callers write `return Fail(...)`.
  bool Fail(const std::string& cause) {
    if (error.empty()) error = "line " + std::to_string(number) + ": " + cause;
    return false;
  }

  // `number` also counts the header line read by DecodeSavedGame, so it matches the file's own
  // line numbers. A last line without '\n' is still returned; false comes only once nothing is
  // left.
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
    // Splits at every single space and keeps empty words, so a doubled space gives an empty word
    // that the count or number checks then reject. An empty line still gives one empty word, so
    // words.front() exists at the key check.
    for (size_t at = 0; at <= line.size();) {
      const size_t end = std::min(line.find(' ', at), line.size());
      words.push_back(line.substr(at, end - at));
      at = end + 1;
    }
    if (words.front() != key) return Fail("expected \"" + std::string(key) + "\"");
    words.erase(words.begin());
    // A key followed by a single space and nothing else counts as no values, the same as the bare
    // key: "placed " and "placed" both give zero words.
    if (words.size() == 1 && words.front().empty()) words.clear();
    if (words.size() < fewest || words.size() > most) return Fail("\"" + std::string(key) + "\" has a wrong count of values");
    return true;
  }

  template <typename T>
  bool Number(std::string_view word, T& value) {
    // Parsing into long long first lets an out-of-range value fail the comparison instead of
    // wrapping: "40000" for an int16_t is refused. The word must be consumed whole, so "12x" and
    // "" fail.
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
    // With count -1 the line may hold from zero to any number of values; otherwise it must hold
    // exactly `count`.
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
  // "all" leaves `pool` empty, which CheckSavedGame and StoreSavedGame both read as every word of
  // the list.
  if (words.size() == 1 && words.front() == "all") return true;  // filled in when checked
  s.pool.resize(words.size());
  for (size_t i = 0; i < words.size(); ++i)
    if (!d.Number(words[i], s.pool[i])) return false;
  return true;
}

bool DecodeRows(Decoder& d, SavedGame& s) {
  std::vector<int32_t> count;
  if (!d.Numbers("rows", 1, count)) return false;
  // With kMostEntries at 2000 the limit is 4002 rows. A negative count is refused before the loop.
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
    // One "letter" line is read for each element a fresh SavedGame already holds. Words are split
    // at spaces, so the character must be the sixth word and the last.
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

// Each key is read in exactly the order EncodeSavedGame writes it. The `||` chain stops at the
// first failure, and the Decoder has already recorded its cause.
bool DecodeBody(Decoder& d, SavedGame& s) {
  std::vector<std::string_view> words;
  if (!d.Line("list", 1, 1, words)) return false;
  s.digest = words.front();
  std::vector<int32_t> score;
  std::vector<int16_t> lives, hint, pass, candidates, round, slot;
  if (!DecodePool(d, s) || !d.Numbers("score", 2, score) || !d.Numbers("lives", 1, lives) ||
      !d.Numbers("hint", 2, hint) || !d.Numbers("pass", -1, pass) || !d.Numbers("drawn", -1, s.drawn) ||
      !d.Numbers("solved", -1, s.solved) || !d.Numbers("candidates", 3, candidates) ||
      !d.Numbers("round", 2, round) || !d.Numbers("slot", 2, slot) || !DecodeRows(d, s) || !DecodeLetters(d, s))
    return false;
  s.score = score[0];
  s.lifeMark = score[1];
  s.lives = lives[0];
  s.hintMode = hint[0];
  s.hintWord = hint[1];
  // A review game's one pass follows its counters; two passes go unsaid.
  if (pass.size() != 2 && pass.size() != 3) return d.Fail("the pass line does not hold two or three numbers");
  s.cycleCount = pass[0];
  s.drawCount = pass[1];
  if (pass.size() == 3) s.passes = pass[2];
  // Numbers has already required exactly three candidate values.
  std::copy(candidates.begin(), candidates.end(), s.candidates.begin());
  s.roundWords = round[0];
  if (round[1] != 0 && round[1] != 1) return d.Fail("the gold letter is not 0 or 1");
  s.goldBonus = round[1] == 1;
  s.slotX = slot[0];
  s.rowY = slot[1];
  // Anything after the "placed" line fails, even one extra blank line: after "placed\n" the rest
  // must be empty.
  if (!d.rest.empty()) return d.Fail("more than a saved game follows");
  return true;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The pool a text names, which the grid of the built-in game never holds.
std::string CheckPool(const SavedGame& s, int wordCount) {
  // The set catches repeats: the pool "5 5 7" fails at the second 5. Every word must also be an
  // index from 0 to wordCount - 1.
  std::set<int16_t> pool;
  for (int16_t word : s.pool)
    if (!InRange(word, 0, wordCount - 1) || !pool.insert(word).second)
      return "the pool names a word twice or no word: " + std::to_string(word);
  if (static_cast<int>(pool.size()) < kFewestEntries) return "its pool has fewer than three words";
  return {};
}

}  // namespace

// An empty pool is written as "all". The pass line's third number is left out when passes equals
// game::kGamePasses, which is what DecodeBody expects.
std::string EncodeSavedGame(const SavedGame& s) {
  std::string out = std::string(kSavedGameHeader) + "\n";
  out += "list " + s.digest + "\n";
  out += "pool" + (s.pool.empty() ? std::string(" all") : Join(s.pool)) + "\n";
  out += "score " + std::to_string(s.score) + " " + std::to_string(s.lifeMark) + "\n";
  out += "lives " + std::to_string(s.lives) + "\n";
  out += "hint " + std::to_string(s.hintMode) + " " + std::to_string(s.hintWord) + "\n";
  out += "pass " + std::to_string(s.cycleCount) + " " + std::to_string(s.drawCount) +
         (s.passes == game::kGamePasses ? "" : " " + std::to_string(s.passes)) + "\n";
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
  // `saved` is cleared before reading and again on failure, so a Damaged result never leaves a
  // partly filled game behind.
  saved = SavedGame{};
  Decoder d{bytes, 0, {}};
  std::string_view line;
  if (!d.NextLine(line) || line != kSavedGameHeader) {
    error = "the first line is not \"" + std::string(kSavedGameHeader) + "\"";
    return SavedGameFile::Damaged;
  }
  // "none" is accepted with or without the final newline.
  if (d.rest == "none\n" || d.rest == "none") return SavedGameFile::None;
  if (DecodeBody(d, saved)) return SavedGameFile::Game;
  error = d.error;
  saved = SavedGame{};
  return SavedGameFile::Damaged;
}

std::string CheckSavedGame(const SavedGame& saved, const std::vector<Entry>& words) {
  const int wordCount = static_cast<int>(words.size());
  save::GameWords gameWords;
  for (const Entry& entry : words) gameWords.words.emplace_back(entry.word);
  if (saved.pool.empty()) {
    // An empty pool stands for the whole list, so a full game needs no index checks.
    gameWords.pool = game::EveryWord(wordCount);
  } else {
    if (std::string reason = CheckPool(saved, wordCount); !reason.empty()) return reason;
    gameWords.pool = saved.pool;
  }
  return save::CheckSavedGame(saved, gameWords);
}

SavedGame StoreSavedGame(const game::Game& g, const std::string& digest) {
  SavedGame s{save::StoreSavedGame(g), digest, {}};
  // The pool is stored only when it is not every word, so a full game saves as "pool all".
  if (g.Pool != game::EveryWord(static_cast<int>(g.Idiom.size()))) s.pool = g.Pool;
  return s;
}

}  // namespace lists

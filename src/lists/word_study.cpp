/*
 * Keeps per-word counts of draws and answers as text lines under a header, and turns them into
 * practice. DecodeWordStudy reads through save::DecodeLines, calling DecodeLine once per line.
 * TalliesOf lines the record up with a list's entries, and WeakWords picks the words to practise.
 * RecordWordStudy gives save::AddToStudy callbacks that decode, update and encode one local map.
 */
#include "lists/word_study.h"

#include <algorithm>

namespace lists {

namespace {

std::string DecodeLine(std::string_view line, WordStudy& record) {
  const std::vector<std::string_view> fields = save::Fields(line);
  // A line reads "5 3 余裕綽々": draws, answers, then the word. More answers than draws, or a word
  // seen twice, damages the whole record.
  if (fields.size() != 3) return "expected drawn, answered and the word";
  uint32_t drawn, answered;
  if (!save::Count(fields[0], drawn) || !save::Count(fields[1], answered)) return "a count is not a number";
  if (answered > drawn) return "more answers than draws";
  if (!record.emplace(fields[2], game::Tally{drawn, answered}).second) return "a word comes twice";
  return {};
}

}  // namespace

std::string EncodeWordStudy(const WordStudy& record) {
  std::string out = std::string(kWordStudyHeader) + "\n";
  // The map is ordered by the word's bytes, so the lines come out sorted that way whatever order
  // the games added them in.
  for (const auto& [word, t] : record)
    out += std::to_string(t.drawn) + " " + std::to_string(t.answered) + " " + word + "\n";
  return out;
}

bool DecodeWordStudy(std::string_view bytes, WordStudy& record, std::string& error) {
  record.clear();
  const auto decodeLine = [&record](std::string_view line) { return DecodeLine(line, record); };
  if (save::DecodeLines(bytes, kWordStudyHeader, decodeLine, error)) return true;
  // Cleared again on failure, so a damaged file never leaves half a record.
  record.clear();
  return false;
}

std::vector<game::Tally> TalliesOf(const WordStudy& record, const std::vector<Entry>& words) {
  std::vector<game::Tally> tallies;
  for (const Entry& entry : words) {
    const auto found = record.find(entry.word);
    // A word the record has never seen gets a default Tally.
    tallies.push_back(found == record.end() ? game::Tally{} : found->second);
  }
  return tallies;
}

std::vector<int16_t> WeakWords(const std::vector<game::Tally>& tallies) {
  std::vector<int16_t> weak;
  for (size_t i = 0; i < tallies.size(); ++i)
    if (tallies[i].drawn > 0 && tallies[i].answered < tallies[i].drawn) weak.push_back(static_cast<int16_t>(i));
  const auto missed = [&](int16_t word) { return tallies[word].drawn - tallies[word].answered; };
  // The sort is stable, so equal misses keep the list's order: misses {2, 5, 2} give words 1, 0,
  // 2.
  std::stable_sort(weak.begin(), weak.end(), [&](int16_t a, int16_t b) { return missed(a) > missed(b); });
  if (weak.size() > kMostPracticeWords) weak.resize(kMostPracticeWords);
  return weak;
}

void RecordWordStudy(game::Game& g, media::Platform& p, const std::string& path, save::GameEnd end) {
  WordStudy record;
  save::AddToStudy(
      g, p, end,
      {path, kWordStudyLimit,
       [&record](std::string_view bytes, std::string& error) { return DecodeWordStudy(bytes, record, error); },
       [&](int16_t word) -> game::Tally& { return record[g.Idiom[word]]; },
       [&record] { return EncodeWordStudy(record); }});
}

}  // namespace lists

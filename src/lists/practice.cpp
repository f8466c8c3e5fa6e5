/*
 * Picks the words to practise from a study record: each word gets its tally of draws and answers,
 * by word text for a list or in record order for the built-in idioms. WeakWords keeps the indices
 * of words missed at least once, most misses first, and cuts the result to kMostPracticeWords.
 */
#include "lists/practice.h"

#include <algorithm>

namespace lists {

std::vector<game::Tally> TalliesOf(const save::WordStudy& record, const std::vector<Entry>& words) {
  std::vector<game::Tally> tallies;
  for (const Entry& entry : words) {
    // A word the record lacks gets a zero tally, so index i still matches words[i].
    const auto found = record.find(entry.word);
    tallies.push_back(found == record.end() ? game::Tally{} : found->second);
  }
  return tallies;
}

std::vector<int16_t> WeakWords(const std::vector<game::Tally>& tallies) {
  std::vector<int16_t> weak;
  for (size_t i = 0; i < tallies.size(); ++i)
    if (tallies[i].drawn > 0 && tallies[i].answered < tallies[i].drawn) weak.push_back(static_cast<int16_t>(i));
  const auto missed = [&](int16_t word) { return tallies[word].drawn - tallies[word].answered; };
  // stable_sort keeps equals in index order: misses {2, 3, 2} at 0, 1, 2 give 1, 0, 2.
  std::stable_sort(weak.begin(), weak.end(), [&](int16_t a, int16_t b) { return missed(a) > missed(b); });
  if (weak.size() > kMostPracticeWords) weak.resize(kMostPracticeWords);
  return weak;
}

std::vector<int16_t> BuiltInWeakWords(const game::Game& g, media::Platform& p) {
  const save::StudyRecord record = save::LookAtStudy(g, p);
  // The built-in record's order is the idioms' order, so indices are positions in it.
  return WeakWords({record.begin(), record.end()});
}

std::vector<int16_t> ListWeakWords(media::Platform& p, const std::string& studyPath, const std::vector<Entry>& words) {
  return WeakWords(TalliesOf(save::LookAtWordStudy(p, studyPath), words));
}

}  // namespace lists

// libFuzzer target: arbitrary bytes as a player's word list, read as a .tsv
// and as a .csv; a crash, or a list that breaks a promise of the reader, is
// a finding. Built and run by scripts/fuzz.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "word_list_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const lists::TextMetrics face = sim::FaceForExercise();
  const std::string problem = sim::ExerciseWordList(data, size, face);
  if (problem.empty()) return 0;
  std::fprintf(stderr, "yojishot fuzz: %s\n", problem.c_str());
  std::abort();
}

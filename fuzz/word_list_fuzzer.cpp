// libFuzzer target: arbitrary bytes as a player's word list, read as a .tsv
// and as a .csv; a crash, or a list that breaks a promise of the reader, is
// a finding. Built and run by scripts/fuzz.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "word_list_harness.h"

// Fontconfig keeps a few blocks of its own for good once it has found the
// game's face; the reader's own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const lists::TextMetrics face = sim::FaceForExercise();
  const std::string problem = sim::ExerciseWordList(data, size, face);
  if (problem.empty()) return 0;
  std::fprintf(stderr, "yojishot fuzz: %s\n", problem.c_str());
  std::abort();
}

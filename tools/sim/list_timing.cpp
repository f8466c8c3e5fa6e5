/*
 * Times how long the word-list reader takes on one file and prints the result as one JSON line.
 * The file and the font face are located and read once, up front. Each run then loads the font
 * metrics and reads the list inside the timed span, measuring both wall-clock time and the
 * thread's processor time. The last run's list supplies the counts in the output.
 */
#include "list_timing.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "lists/list_layout.h"
#include "lists/word_list.h"
#include "media/files.h"
#include "media/font_lookup.h"
#include "media/platform.h"
#include "media/system.h"
#include "media/font_metrics.h"
#include "sim.h"

namespace sim {

namespace {

// The thread's own processor time: what a busy machine does not stretch.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  // Seconds and nanoseconds are joined into milliseconds: 2 s and 500000 ns give 2000.5.
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int TimeListReading(const std::string& file, int runs, std::ostream& out, std::ostream& err) {
  std::string bytes, error;
  if (media::ReadWholeFile(file, lists::kMostListBytes + 1, bytes, error) != media::FileStatus::Ok) {
    err << "yojishot-sim: " << file << ": " << error << '\n';
    return 1;
  }
  std::string face;
  try {
    face = media::FindGameFont(media::RunningProgramFolder() + "data/");
  } catch (const media::PlatformError& e) {
    err << "yojishot-sim: " << e.what() << '\n';
    return 1;
  }
  const lists::Layout layout = lists::ListLayout();
  std::vector<double> ms, cpuMs;
  lists::WordList list;
  // At least one run always happens, so a runs value of 0 or less still measures once, and
  // max_element below never sees an empty vector.
  for (int run = 0; run < std::max(1, runs); ++run) {
    const auto begin = std::chrono::steady_clock::now();
    const double cpuBegin = CpuMs();
    // The metrics are loaded inside the timed span, so each run pays for opening the face.
    const std::optional<lists::TextMetrics> metrics = media::FontMetrics(face, error);
    if (!metrics) {
      err << "yojishot-sim: " << error << '\n';
      return 1;
    }
    list = lists::ReadWordList(file, bytes, *metrics, layout);
    cpuMs.push_back(CpuMs() - cpuBegin);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
  }
  const nlohmann::ordered_json result = {{"file", file},
                                         {"bytes", bytes.size()},
                                         {"entries", list.entries.size()},
                                         {"messages", list.messages.size()},
                                         {"refusal", list.refusal.english},
                                         {"runs", ms.size()},
                                         {"median_ms", Median(ms)},
                                         {"worst_ms", *std::max_element(ms.begin(), ms.end())},
                                         {"cpu_median_ms", Median(cpuMs)},
                                         {"cpu_worst_ms", *std::max_element(cpuMs.begin(), cpuMs.end())}};
  out << result.dump() << '\n';
  for (const lists::Message& message : list.messages) err << "yojishot-sim: " << message.english << '\n';
  // The messages and the refusal go to err after the JSON line, yet the status stays 0; only a
  // failed read of the file, the face or the metrics returns 1.
  if (!list.Playable()) err << "yojishot-sim: " << file << ": " << list.refusal.english << '\n';
  return 0;
}

}  // namespace sim

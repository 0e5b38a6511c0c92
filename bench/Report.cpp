// SPDX-License-Identifier: MIT
#include "bench/Report.h"

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hizuke::bench {

// Turns timings into summary figures, describes the machine they were taken on, and stores a
// result in a document. The statistics work on copies, so the callers' round order survives the
// sorting, and empty input gives zeros. The machine queries read /proc and system calls, and
// several fall back to a marker value when a source cannot be read.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

Spread RoundRatios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  // Pairs rounds by index and drops the surplus of the longer list. Times {2, 3} against {2, 2}
  // give ratios 1 and 1.5, so the median is 1.25.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  if (ratios.empty()) return {};
  const auto [min, max] = std::minmax_element(ratios.begin(), ratios.end());
  return {Median(ratios), *min, *max, ratios.size()};
}

std::string Described(const Spread& spread) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f (%.3f to %.3f)", spread.Median, spread.Min, spread.Max);
  return text;
}

std::string MachineDescription() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line, model = "unknown processor";
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      // Skips the colon and the space after it. The first processor's entry stands for all of
      // them.
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  utsname system{};
  uname(&system);
  const double memory = static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
                        static_cast<double>(sysconf(_SC_PAGESIZE)) / (1u << 30);
  char text[256];
  std::snprintf(text, sizeof text, "%s, %ld cores, %.0f GiB, Linux %s", model.c_str(),
                sysconf(_SC_NPROCESSORS_ONLN), memory, system.release);
  return text;
}

double LoadAverage() {
  double load = -1;
  if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &load) != 1) load = -1;
    std::fclose(file);
  }
  return load;
}

std::string AffinityText() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "?";
  std::string text;
  // Joins neighbouring CPUs into ranges: 0, 1, 2 and 5 become "0-2,5".
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    int last = cpu;
    while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) ++last;
    char range[32];
    if (last > cpu) {
      std::snprintf(range, sizeof range, "%s%d-%d", text.empty() ? "" : ",", cpu, last);
    } else {
      std::snprintf(range, sizeof range, "%s%d", text.empty() ? "" : ",", cpu);
    }
    text += range;
    // The loop's own increment then moves on to the first CPU after the range.
    cpu = last;
  }
  return text;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
  return text;
}

void WriteDocsBlock(const std::string& file, const std::string& key, const std::string& block) {
  std::string text;
  {
    // The inner scope closes the file before it is opened again for writing. A missing file throws
    // here, so none is created.
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  const std::string begin = "<!-- hizuke-bench " + key + " -->\n";
  const std::string end = "<!-- /hizuke-bench " + key + " -->\n";
  const std::size_t from = text.find(begin);
  // The end marker counts only after its begin marker. If either is absent, `to` is npos and the
  // block is appended.
  const std::size_t to = from == std::string::npos ? from : text.find(end, from);
  if (to == std::string::npos) {
    text += "\n" + begin + block + end;
  } else {
    // Both markers stay in place for the next run. `block` should end with a newline, or the end
    // marker loses its own line.
    text.replace(from + begin.size(), to - from - begin.size(), block);
  }
  std::ofstream out(file, std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file);
}

}  // namespace hizuke::bench

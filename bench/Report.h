// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace hizuke::bench {

double Median(std::vector<double> values);

// The rounds' own ratios a[i] / b[i]: each round's two runs were close in time, so their
// median is the estimate least moved by drift in the machine's speed, and their range shows
// how far single rounds strayed.
struct Spread {
  double Median = 0;
  double Min = 0;
  double Max = 0;
  std::size_t Rounds = 0;
};
Spread RoundRatios(const std::vector<double>& a, const std::vector<double>& b);
// "1.021 (0.975 to 1.071)"
std::string Described(const Spread& spread);

// The processor, its cores, the kernel and the memory, in one line.
std::string MachineDescription();
// The 1-minute load average, or -1 when it cannot be read.
double LoadAverage();
// The CPUs this program may run on, as taskset writes them ("12-14").
std::string AffinityText();
// Today's date, as 2026-01-31.
std::string Today();

// Replaces the lines between "<!-- hizuke-bench KEY -->" and "<!-- /hizuke-bench KEY -->"
// in `file` with `block`, or appends the marked block when the file has none.
void WriteDocsBlock(const std::string& file, const std::string& key, const std::string& block);

}  // namespace hizuke::bench

// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace hizuke::bench {

struct HeifBenchOptions {
  std::string Cli;     // the hizuke-cli to time
  std::string Wine;    // a wrapper that runs a Windows program, when Cli is one
  std::string Folder;  // where the corpus is made, and kept for the next run
  std::string Maker;   // scripts/make-heif-corpus
  std::size_t Files = 1000;
  int Rounds = 5;
  bool Cold = false;        // the files' pages dropped before every timed run
  std::string WriteDocs;    // the file whose table this run rewrites
  std::string CommandLine;  // the options, as given, for the table's heading
};

// The exit status when a tool the benchmark needs is not installed, as a test's skip.
inline constexpr int kNotHere = 77;

// Times hizuke-cli --any-length short-to-long against exiftool's
// '-FileName<DateTimeOriginal' on the same phone pictures (scripts/make-heif-corpus --bench: HEIC
// files of about 2 MB, each with its own DateTimeOriginal), in interleaved rounds, each contender
// pinned to one CPU; both must give every file the same dated name. Prints the figures and, when
// asked, writes them to the docs. Returns the exit status: 0, or kNotHere.
int RunHeifBench(const HeifBenchOptions& options);

}  // namespace hizuke::bench

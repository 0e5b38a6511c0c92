// SPDX-License-Identifier: MIT
#include "bench/HeifBench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>

#include "bench/Corpus.h"
#include "bench/PageCache.h"
#include "bench/Report.h"
#include "bench/Spawn.h"

namespace hizuke::bench {
namespace {

// Times two programs that rename the same HEIC files by capture time, and reports how many times
// longer the second takes. RunHeifBench pins itself to a CPU, gets the corpus, has Prove check
// that both give equal names, then runs the rounds and formats their figures. The contenders share
// one folder, so each dating run must be followed by its undating before the other starts. Their
// Seconds vectors gain one value per round, which lets the ratios pair runs of the same round.
std::string PictureName(std::size_t i) {
  char name[32];
  std::snprintf(name, sizeof name, "IMG_%04zu.HEIC", i);
  return name;
}

// The corpus scripts/make-heif-corpus makes, kept from an earlier run when the folder holds
// just its files: making it takes a minute, most of it exiftool's.
Corpus HeifCorpus(const HeifBenchOptions& options) {
  // Sizes stay 0 until the files are known to exist; they are read from disk at the end, for kept
  // and new files alike.
  Corpus corpus{options.Folder, {}};
  for (std::size_t i = 1; i <= options.Files; ++i) corpus.Files.push_back({PictureName(i)});
  // The existence test comes first because listing a missing folder throws. Only names are
  // compared, so a kept file's contents are taken as they are. A folder left dated by an aborted
  // run fails the test and is made again.
  if (!std::filesystem::exists(options.Folder) || !HoldsShortNames(corpus)) {
    std::printf("making %zu HEIC files in %s\n", options.Files, options.Folder.c_str());
    std::fflush(stdout);
    std::filesystem::remove_all(options.Folder);
    const SpawnResult made =
        Spawn({options.Maker, "--bench", std::to_string(options.Files), options.Folder});
    if (made.ExitCode != 0) throw std::runtime_error("make-heif-corpus failed:\n" + made.Out);
  }
  for (CorpusFile& file : corpus.Files) {
    file.Size = std::filesystem::file_size(options.Folder + "/" + file.Name);
  }
  return corpus;
}

// Throws on any exit code but 0, including the -1 Spawn gives for a child ended by a signal, so a
// failed run never enters the figures. A non-empty `folder` becomes the child's working directory.
double Timed(const std::vector<std::string>& argv, const std::string& folder = {}) {
  const SpawnResult result = Spawn(argv, folder);
  if (result.ExitCode != 0) throw std::runtime_error(argv[0] + " failed:\n" + result.Out);
  return result.Seconds;
}

// A sorted set, so that two listings compare equal whatever order the directory returns.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct Contender {
  std::string Name;
  std::function<double()> Dating;  // times the dating run
  std::function<void()> Undating;  // gives the names back, untimed
  std::vector<double> Seconds = {};
};

// The returned functions keep references to `options` and `corpus`, which must outlive the
// contender.
Contender Hizuke(const HeifBenchOptions& options, const Corpus& corpus) {
  const auto run = [&options](std::vector<std::string> words) {
    std::vector<std::string> argv = {options.Cli};
    argv.insert(argv.end(), words.begin(), words.end());
    // Run directly, the program gets the folder as its last argument. Under the wrapper it gets no
    // folder argument and is started inside the folder instead.
    if (options.Wine.empty()) {
      argv.push_back(options.Folder);
      return Timed(argv);
    }
    argv.insert(argv.begin(), options.Wine);
    return Timed(argv, options.Folder);
  };
  // A phone's names (IMG_1234.HEIC) have 13 bytes: --any-length takes them.
  return {"hizuke-cli",
          [run] {
            return run({"--any-length", "short-to-long"});
          },
          [run, &corpus] {
            run({"--any-length", "long-to-short"});
            // A name not given back would leave the next dating run with different work, so the
            // benchmark stops here.
            if (!HoldsShortNames(corpus)) throw std::runtime_error("long-to-short left names");
          }};
}

// exiftool's renaming by the capture time, to the very names hizuke gives.
Contender Exiftool(const std::string& exiftool, const Corpus& corpus) {
  return {"exiftool",
          [exiftool, &corpus] {
            // No shell is involved, so the "<" needs no quoting. The doubled percent signs survive
            // the date formatting as %f and %e, which exiftool replaces with the file's stem and
            // extension: IMG_0001.HEIC becomes "2020-01-01 00;00 IMG_0001.HEIC".
            return Timed({exiftool, "-q", "-FileName<DateTimeOriginal", "-d",
                          "%Y-%m-%d %H;%M %%f.%%e", corpus.Folder});
          },
          [&corpus] { RestoreShortNames(corpus); }};
}

double TimedOnce(Contender& contender, const HeifBenchOptions& options) {
  // Done before every cold run, since the run before it brought pages back in, and outside the
  // time measured.
  if (options.Cold) EvictFolder(options.Folder);
  return contender.Dating();
}

// One untimed pass of each: both must date every file, from its EXIF time, and give it the
// same name.
void Prove(std::vector<Contender>& contenders, const HeifBenchOptions& options,
           const Corpus& corpus) {
  std::set<std::string> first;
  for (Contender& contender : contenders) {
    TimedOnce(contender, options);
    const std::set<std::string> names = Names(options.Folder);
    const bool allDated = std::all_of(names.begin(), names.end(), [](const std::string& name) {
      // The date, time and separator take 17 characters, and at least one of the old name must
      // follow. The separator has to be a space; an underscore there fails the proof.
      return name.size() > 17 && name[16] == ' ';
    });
    if (names.size() != corpus.Files.size() || !allDated) {
      throw std::runtime_error(contender.Name + " did not date every file from its EXIF time");
    }
    // The first contender's names become the reference for the others. The comparison has to come
    // before the undating, which removes the names.
    if (first.empty()) first = names;
    if (names != first) throw std::runtime_error(contender.Name + " gave other names");
    contender.Undating();
  }
}

// What the run was, for the table's heading: where it ran and beside what load.
struct RunFacts {
  // Stays -1 when pinning failed.
  int Cpu = -1;
  std::string Affinity;  // the CPUs it was given, before it pinned itself to one
  double LoadMin = 0;
  double LoadMax = 0;
};

std::string Table(const HeifBenchOptions& options, const Corpus& corpus,
                  const std::vector<Contender>& contenders, const Spread& ratio,
                  const RunFacts& facts) {
  char text[1024];
  std::string block;
  // The options follow "scripts/bench" directly, so a non-empty CommandLine has to bring its own
  // leading space. GB here means 10^9 bytes.
  std::snprintf(text, sizeof text,
                "`scripts/bench%s` on %s: %zu HEIC files, %.2f GB, %d rounds, %s; every "
                "contender pinned to CPU %d (of %s); load average %.1f to %.1f; %s.\n\n",
                options.CommandLine.c_str(), Today().c_str(), corpus.Files.size(),
                static_cast<double>(corpus.TotalBytes()) / 1e9, options.Rounds,
                options.Cold ? "the pages dropped before every run" : "the files cached", facts.Cpu,
                facts.Affinity.c_str(), facts.LoadMin, facts.LoadMax, MachineDescription().c_str());
  block += text;
  block += "| dating run | median | min | max | files/s |\n|---|---|---|---|---|\n";
  for (const Contender& contender : contenders) {
    const double median = Median(contender.Seconds);
    std::snprintf(text, sizeof text, "| %s | %.3f s | %.3f s | %.3f s | %.0f |\n",
                  contender.Name.c_str(), median,
                  *std::min_element(contender.Seconds.begin(), contender.Seconds.end()),
                  *std::max_element(contender.Seconds.begin(), contender.Seconds.end()),
                  static_cast<double>(corpus.Files.size()) / median);
    block += text;
  }
  block +=
      "\nexiftool over hizuke-cli, the median of the rounds' own ratios (the lowest and "
      "highest round): " +
      Described(ratio) + "\n";
  return block;
}

}  // namespace

int RunHeifBench(const HeifBenchOptions& options) {
  // All three tools are required even when a kept corpus would do, and the check comes before
  // anything is pinned, deleted or made.
  for (const char* tool : {"exiftool", "heif-enc", "convert"}) {
    if (FindOnPath(tool).empty()) {
      std::printf("%s is not installed: no HEIF benchmark\n", tool);
      return kNotHere;
    }
  }
  const std::string exiftool = FindOnPath("exiftool");
  RunFacts facts;
  // Read before pinning, after which only the one CPU would be left to report. The programs
  // started later inherit the pinning.
  facts.Affinity = AffinityText();
  facts.Cpu = PinToOneCpu();
  facts.LoadMin = facts.LoadMax = LoadAverage();
  const Corpus corpus = HeifCorpus(options);
  // Writes out a freshly made corpus now, so that its writeback does not fall into the timed runs.
  sync();
  std::vector<Contender> contenders = {Hizuke(options, corpus), Exiftool(exiftool, corpus)};
  Prove(contenders, options, corpus);
  // In every round each has its turn, the first of them moving on by one every round.
  for (int round = 0; round < options.Rounds; ++round) {
    for (std::size_t k = 0; k < contenders.size(); ++k) {
      // With two contenders, round 0 runs 0 then 1 and round 1 runs 1 then 0, so neither always
      // goes first.
      Contender& contender = contenders[(k + static_cast<std::size_t>(round)) % contenders.size()];
      contender.Seconds.push_back(TimedOnce(contender, options));
      contender.Undating();
    }
    const double load = LoadAverage();
    facts.LoadMin = std::min(facts.LoadMin, load);
    facts.LoadMax = std::max(facts.LoadMax, load);
    std::printf("round %d of %d done\n", round + 1, options.Rounds);
    std::fflush(stdout);
  }
  // exiftool's seconds are the numerator, so 6 s against 0.5 s gives 12. The indices depend on the
  // order in which the vector was filled.
  const Spread ratio = RoundRatios(contenders[1].Seconds, contenders[0].Seconds);
  const std::string table = Table(options, corpus, contenders, ratio, facts);
  std::printf("\n%s", table.c_str());
  if (!options.WriteDocs.empty()) {
    // Cold and wrapped runs each have their own block, up to "heif-cold-wine", so one kind of run
    // does not overwrite another's table.
    std::string key = options.Cold ? "heif-cold" : "heif";
    if (!options.Wine.empty()) key += "-wine";
    WriteDocsBlock(options.WriteDocs, key, table);
    std::printf("table written to %s\n", options.WriteDocs.c_str());
  }
  std::printf("ratio_exiftool_over_hizuke=%.2f files=%zu bytes=%llu rounds=%d\n", ratio.Median,
              corpus.Files.size(), static_cast<unsigned long long>(corpus.TotalBytes()),
              options.Rounds);
  return 0;
}

}  // namespace hizuke::bench

// SPDX-License-Identifier: MIT
// Times hizuke-cli's two runs on a generated corpus against the floor for the same work and
// against exiftool, and reports its peak memory. See --help.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Corpus.h"
#include "bench/Floor.h"
#include "bench/Spawn.h"

namespace hizuke::bench {
namespace {

struct Options {
  std::string Folder;
  std::string Cli;
  double Scale = 1.0;
  std::size_t Files = 0;  // 0: 5001 times the scale
  int Rounds = 5;
  bool Keep = false;
  bool Exiftool = true;
  bool Exif = false;
};

const char* kUsage =
    "Usage: hizuke-bench [--dir FOLDER] [--scale S] [--files N] [--rounds R] [--cli PATH] "
    "[--keep] [--no-exiftool] [--exif]\n"
    "  --dir     where to make the corpus (default: bench-corpus beside the binary's folder)\n"
    "  --scale   the corpus's file count is 5001 times S (default 1)\n"
    "  --files   the file count itself\n"
    "  --rounds  timed rounds, at least 1 (default 5)\n"
    "  --cli     the hizuke-cli to time (default: the one beside this program)\n"
    "  --keep    leave the corpus in place\n"
    "  --no-exiftool  leave exiftool out even where it is installed\n"
    "  --exif    give half the files without a tag an EXIF time, and time hizuke-cli --exif\n";

std::string BesideSelf(const std::string& name) {
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.Folder =
      (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bench-corpus")
          .string();
  options.Cli = BesideSelf("hizuke-cli");
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(word + " needs a value");
      return argv[++i];
    };
    if (word == "--dir") {
      options.Folder = value();
    } else if (word == "--scale") {
      options.Scale = std::stod(value());
    } else if (word == "--files") {
      options.Files = std::stoul(value());
    } else if (word == "--rounds") {
      options.Rounds = std::max(1, std::stoi(value()));
    } else if (word == "--cli") {
      options.Cli = value();
    } else if (word == "--keep") {
      options.Keep = true;
    } else if (word == "--no-exiftool") {
      options.Exiftool = false;
    } else if (word == "--exif") {
      options.Exif = true;
    } else if (word == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      throw std::invalid_argument("unknown option " + word);
    }
  }
  if (options.Files == 0) {
    options.Files = std::max<std::size_t>(2, static_cast<std::size_t>(5001 * options.Scale));
  }
  return options;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Contender {
  std::string Name;
  std::function<double()> RunOnce;  // seconds; throws when the job was not done
  std::vector<double> Seconds = {};
};

// Runs a command that must succeed.
double Timed(const std::vector<std::string>& argv) {
  const SpawnResult result = Spawn(argv);
  if (result.ExitCode != 0) throw std::runtime_error(argv[0] + " failed:\n" + result.Out);
  return result.Seconds;
}

double CliStartup(const std::string& cli) {
  std::vector<double> seconds;
  for (int i = 0; i < 101; ++i) seconds.push_back(Timed({cli, "--help"}));
  return Median(seconds);
}

void PrintRow(const char* name, const std::vector<double>& seconds) {
  std::printf("%-28s %10.3f %10.3f %10.3f\n", name, Median(seconds),
              *std::min_element(seconds.begin(), seconds.end()),
              *std::max_element(seconds.begin(), seconds.end()));
}

// Every contender runs on the CPU this benchmark started on (children inherit the mask), so
// that a fresh child process and the in-process floor meet the same core and caches.
void PinToThisCpu() {
  const int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

int Main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  PinToThisCpu();
  if (!IsExecutable(options.Cli)) throw std::runtime_error("no hizuke-cli at " + options.Cli);
  std::printf("making %zu files in %s\n", options.Files, options.Folder.c_str());
  std::fflush(stdout);
  const Corpus corpus = MakeCorpus(options.Folder, options.Files, 20261220, options.Exif);
  const std::string& dir = corpus.Folder;
  const std::vector<std::string> toLong =
      options.Exif ? std::vector<std::string>{options.Cli, "--exif", "short-to-long", dir}
                   : std::vector<std::string>{options.Cli, "short-to-long", dir};

  std::vector<Contender> contenders;
  contenders.push_back({"hizuke-cli", [&] {
                          return Timed(toLong) + Timed({options.Cli, "long-to-short", dir});
                        }});
  contenders.push_back(
      {"floor", [&] {
         const auto start = std::chrono::steady_clock::now();
         RunFloor(dir);
         return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
       }});
  const std::string exiftool = options.Exiftool ? FindOnPath("exiftool") : "";
  if (!exiftool.empty()) {
    contenders.push_back({"exiftool", [&] {
                            return Timed({exiftool, "-q", "-FileName<FileModifyDate", "-d",
                                          "%Y-%m-%d %H;%M_%%f.%%e", dir}) +
                                   Timed({exiftool, "-q", "-FileName<${FileName;s/^.{17}//}", dir});
                          }});
  }

  // hizuke and the floor alternate, A B A B; exiftool, a hundred times slower, gets rounds of
  // its own afterwards so that its work does not disturb theirs. One untimed pass of each
  // warms the page cache and proves that each contender does the whole job.
  auto timeRounds = [&](std::vector<Contender*> group) {
    for (int round = -1; round < options.Rounds; ++round) {
      for (Contender* contender : group) {
        const double seconds = contender->RunOnce();
        if (!HoldsShortNames(corpus)) {
          throw std::runtime_error(contender->Name + " did not restore the folder");
        }
        if (round >= 0) contender->Seconds.push_back(seconds);
      }
    }
  };
  timeRounds({&contenders[0], &contenders[1]});
  if (contenders.size() > 2) timeRounds({&contenders[2]});
  const double startup = CliStartup(options.Cli);
  const std::string self = BesideSelf("hizuke-bench");
  const double toLongRss = PeakRssMiB(self, toLong);
  const double peakRss = std::max(toLongRss, PeakRssMiB(self, {options.Cli, "long-to-short", dir}));
  if (!HoldsShortNames(corpus)) throw std::runtime_error("the memory pass did not restore");

  std::printf("\n%-28s %10s %10s %10s\n", "both runs, seconds", "median", "min", "max");
  for (const Contender& contender : contenders) PrintRow(contender.Name.c_str(), contender.Seconds);
  std::printf("%-28s %10.4f\n", "hizuke-cli --help", startup);
  std::printf("files %zu, bytes %llu, largest %.2f MiB, rounds %d, cores %ld\n",
              corpus.Files.size(), static_cast<unsigned long long>(corpus.TotalBytes()),
              corpus.LargestFile() / 1048576.0, options.Rounds, sysconf(_SC_NPROCESSORS_ONLN));

  const double hizuke = Median(contenders[0].Seconds);
  const double floor = Median(contenders[1].Seconds);
  // Each round's pair ran back to back, so their ratio is the estimate least moved by drift
  // in the machine's speed over the rounds.
  std::vector<double> paired;
  for (std::size_t i = 0; i < contenders[0].Seconds.size(); ++i) {
    paired.push_back(contenders[0].Seconds[i] / contenders[1].Seconds[i]);
  }
  std::printf("hizuke over floor, median of the rounds' own ratios: %.3f\n\n", Median(paired));
  std::string ratioExiftool = "n/a";
  if (contenders.size() > 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", hizuke / Median(contenders[2].Seconds));
    ratioExiftool = text;
  }
  std::printf("ratio_floor=%.3f ratio_exiftool=%s peak_rss_mib=%.1f files=%zu bytes=%llu\n",
              hizuke / floor, ratioExiftool.c_str(), peakRss, corpus.Files.size(),
              static_cast<unsigned long long>(corpus.TotalBytes()));
  if (!options.Keep) std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace hizuke::bench

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == hizuke::bench::kLauncherFlag) {
    return hizuke::bench::RunAsLauncher(argv + 2);
  }
  try {
    return hizuke::bench::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hizuke-bench: %s\n", e.what());
    return 1;
  }
}

// SPDX-License-Identifier: MIT
// Times hizuke-cli's two runs on a generated corpus against the floor for the same work and
// against the tools users would pick for it, warm or cold, and reports its peak memory.
// See --help.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/CameraCorpus.h"
#include "bench/Corpus.h"
#include "bench/Floor.h"
#include "bench/PageCache.h"
#include "bench/Spawn.h"

namespace hizuke::bench {
namespace {

struct Options {
  std::string Folder;
  std::string Cli;
  double Scale = 1.0;
  std::size_t Files = 0;  // 0: 5001 (or 2000 with --camera) times the scale
  int Rounds = 5;
  bool Keep = false;
  bool Camera = false;
  bool Cold = false;
  bool ReadBack = false;  // warm rounds on the corpus read back, not as written
  bool Exiftool = true;
  bool Peers = true;
  bool Exif = false;
};

const char* kUsage =
    "Usage: hizuke-bench [--camera] [--cold] [--dir FOLDER] [--scale S] [--files N]\n"
    "                    [--rounds R] [--cli PATH] [--keep] [--no-exiftool] [--no-peers] [--exif]\n"
    "                    [--read-back]\n"
    "  --camera  camera-sized pictures (200 KB to 8 MB, EXIF on all), written from sources\n"
    "            made once with ImageMagick and exiftool and kept in the build tree\n"
    "  --cold    drop the corpus's cached pages before every timed run\n"
    "  --read-back  warm rounds time the corpus's pages dropped and read back with read()\n"
    "            first, as a viewer or jhead leaves them, not as the corpus was just written\n"
    "  --dir     where to make the corpus (default: bench-corpus, or bench-camera, beside\n"
    "            the binary's folder)\n"
    "  --scale   the corpus's file count is 5001 (--camera: 2000) times S (default 1)\n"
    "  --files   the file count itself\n"
    "  --rounds  timed rounds, at least 1 (default 5)\n"
    "  --cli     the hizuke-cli to time (default: the one beside this program)\n"
    "  --keep    leave the corpus in place\n"
    "  --no-exiftool  leave exiftool out even where it is installed\n"
    "  --no-peers     leave jhead and exiv2 out even where they are installed\n"
    "  --exif    give half the files without a tag an EXIF time, and time hizuke-cli --exif\n";

std::filesystem::path BuildTree() {
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

std::string BesideSelf(const std::string& name) {
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

Options ParseOptions(int argc, char** argv) {
  Options options;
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
    } else if (word == "--camera") {
      options.Camera = true;
    } else if (word == "--cold") {
      options.Cold = true;
    } else if (word == "--read-back") {
      options.ReadBack = true;
    } else if (word == "--no-exiftool") {
      options.Exiftool = false;
    } else if (word == "--no-peers") {
      options.Peers = false;
    } else if (word == "--exif") {
      options.Exif = true;
    } else if (word == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      throw std::invalid_argument("unknown option " + word);
    }
  }
  if (options.Folder.empty()) {
    options.Folder = (BuildTree() / (options.Camera ? "bench-camera" : "bench-corpus")).string();
  }
  if (options.Files == 0) {
    const double full = options.Camera ? 2000 : 5001;
    options.Files = std::max<std::size_t>(2, static_cast<std::size_t>(full * options.Scale));
  }
  return options;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Seconds for the two halves of the job: dating every file, and taking the dates off again.
// A one-way tool only dates; the benchmark takes its dates off untimed.
struct Timing {
  double Forward = 0;
  double Back = 0;
};

struct Contender {
  std::string Name;
  std::function<Timing()> RunOnce;  // throws when the job was not done
  bool OneWay = false;
  bool Optional = false;  // a peer that cannot do the job on this corpus is left out
  std::vector<double> Forward = {};
  std::vector<double> Back = {};
  std::vector<double> Both() const {
    std::vector<double> both;
    for (std::size_t i = 0; i < Forward.size(); ++i) both.push_back(Forward[i] + Back[i]);
    return both;
  }
};

// Runs a command that must succeed.
double Timed(const std::vector<std::string>& argv) {
  const SpawnResult result = Spawn(argv);
  if (result.ExitCode != 0) throw std::runtime_error(argv[0] + " failed:\n" + result.Out);
  return result.Seconds;
}

template <class Work>
double TimedInProcess(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double CliStartup(const std::string& cli) {
  std::vector<double> seconds;
  for (int i = 0; i < 101; ++i) seconds.push_back(Timed({cli, "--help"}));
  return Median(seconds);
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

std::vector<std::string> Paths(const Corpus& corpus) {
  std::vector<std::string> paths;
  for (const CorpusFile& file : corpus.Files) paths.push_back(corpus.Folder + "/" + file.Name);
  return paths;
}

// A one-way peer: the command line before the file paths.
Contender Peer(const std::string& name, std::vector<std::string> argv, const Corpus& corpus) {
  for (const std::string& path : Paths(corpus)) argv.push_back(path);
  return {name,
          [argv, &corpus] {
            const double seconds = Timed(argv);
            if (CountDatedNames(corpus) != corpus.Files.size()) {
              throw std::runtime_error(argv[0] + " did not date every file");
            }
            RestoreShortNames(corpus);
            return Timing{seconds, 0};
          },
          true, true};
}

// hizuke-cli's dating run, with --exif when the corpus is made for it.
std::vector<std::string> ToLong(const Options& options, const std::string& dir) {
  if (options.Exif) return {options.Cli, "--exif", "short-to-long", dir};
  return {options.Cli, "short-to-long", dir};
}

std::vector<Contender> Contenders(const Options& options, const Corpus& corpus) {
  const std::string& dir = corpus.Folder;
  std::vector<Contender> contenders;
  contenders.push_back({"hizuke-cli", [&] {
                          const double forward = Timed(ToLong(options, dir));
                          return Timing{forward, Timed({options.Cli, "long-to-short", dir})};
                        }});
  contenders.push_back({"floor", [&] {
                          const double forward = TimedInProcess([&] { RunFloorForward(dir); });
                          return Timing{forward, TimedInProcess([&] { RunFloorBack(dir); })};
                        }});
  if (!options.Peers) return contenders;
  // The same dated names as hizuke's, from the EXIF date (jhead: the file's date without one).
  if (const std::string jhead = FindOnPath("jhead"); !jhead.empty()) {
    contenders.push_back(Peer("jhead -n", {jhead, "-q", "-n%Y-%m-%d %H;%M %f"}, corpus));
  }
  if (const std::string exiv2 = FindOnPath("exiv2"); !exiv2.empty()) {
    contenders.push_back(
        Peer("exiv2 mv", {exiv2, "-q", "-r", "%Y-%m-%d %H;%M :basename:", "mv"}, corpus));
  }
  return contenders;
}

Contender Exiftool(const std::string& exiftool, const std::string& dir) {
  return {
      "exiftool", [exiftool, dir] {
        const double forward = Timed(
            {exiftool, "-q", "-FileName<FileModifyDate", "-d", "%Y-%m-%d %H;%M_%%f.%%e", dir});
        return Timing{forward, Timed({exiftool, "-q", "-FileName<${FileName;s/^.{17}//}", dir})};
      }};
}

struct Rounds {
  const Options& Settings;
  const Corpus& Files;
  std::uint64_t PagesLeftCached = 0;

  Timing RunOne(Contender& contender) {
    if (Settings.Cold) PagesLeftCached = std::max(PagesLeftCached, EvictFolder(Files.Folder));
    const Timing timing = contender.RunOnce();
    if (!HoldsShortNames(Files)) {
      throw std::runtime_error(contender.Name + " did not restore the folder");
    }
    return timing;
  }

  // One untimed pass of each proves that it does the whole job (and warms the cache), then
  // the contenders take turns, the first of a round moving on by one each round, so that
  // none always runs after the same other one.
  void Time(std::vector<Contender>& group) {
    for (auto it = group.begin(); it != group.end();) {
      try {
        RunOne(*it);
        ++it;
      } catch (const std::exception& e) {
        if (!it->Optional) throw;
        const std::string why = e.what();
        std::printf("left out %s: %s\n", it->Name.c_str(), why.substr(0, why.find('\n')).c_str());
        RestoreShortNames(Files);
        it = group.erase(it);
      }
    }
    for (int round = 0; round < Settings.Rounds; ++round) {
      for (std::size_t k = 0; k < group.size(); ++k) {
        Contender& contender = group[(k + static_cast<std::size_t>(round)) % group.size()];
        const Timing timing = RunOne(contender);
        contender.Forward.push_back(timing.Forward);
        contender.Back.push_back(timing.Back);
      }
    }
  }
};

// The median of the rounds' own ratios: each round's runs were close in time, so this is
// the estimate least moved by drift in the machine's speed over the rounds.
double PairedRatio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return Median(ratios);
}

std::string Field(bool known, double value, const char* format) {
  if (!known) return "n/a";
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void PrintRow(const Contender& contender, std::size_t files) {
  const auto& forward = contender.Forward;
  const double median = Median(forward);
  const std::string both = Field(!contender.OneWay, Median(contender.Both()), "%.3f");
  std::printf("%-14s %9.3f %9.3f %9.3f %9s %9.0f\n", contender.Name.c_str(), median,
              *std::min_element(forward.begin(), forward.end()),
              *std::max_element(forward.begin(), forward.end()), both.c_str(),
              static_cast<double>(files) / median);
}

const Contender* Named(const std::vector<Contender>& contenders, const std::string& name) {
  for (const Contender& contender : contenders) {
    if (contender.Name == name) return &contender;
  }
  return nullptr;
}

int Main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  PinToThisCpu();
  if (!IsExecutable(options.Cli)) throw std::runtime_error("no hizuke-cli at " + options.Cli);
  std::printf("making %zu files in %s\n", options.Files, options.Folder.c_str());
  std::fflush(stdout);
  const Corpus corpus = options.Camera
                            ? MakeCameraCorpus((BuildTree() / "bench-camera-sources").string(),
                                               options.Folder, options.Files, 20261220)
                            : MakeCorpus(options.Folder, options.Files, 20261220, options.Exif);
  const std::string& dir = corpus.Folder;
  const std::vector<std::string> toLong = ToLong(options, dir);

  std::vector<Contender> contenders = Contenders(options, corpus);
  if (!options.Cold && options.ReadBack) RecacheFolder(dir);
  Rounds rounds{options, corpus};
  rounds.Time(contenders);
  // exiftool, many times slower, gets rounds of its own so that its work does not disturb
  // the others'.
  std::vector<Contender> slow;
  if (const std::string exiftool = options.Exiftool ? FindOnPath("exiftool") : "";
      !exiftool.empty()) {
    slow.push_back(Exiftool(exiftool, dir));
    rounds.Time(slow);
  }
  const double startup = CliStartup(options.Cli);
  const std::string self = BesideSelf("hizuke-bench");
  const double toLongRss = PeakRssMiB(self, toLong);
  const double peakRss = std::max(toLongRss, PeakRssMiB(self, {options.Cli, "long-to-short", dir}));
  if (!HoldsShortNames(corpus)) throw std::runtime_error("the memory pass did not restore");

  std::printf("\n%-14s %9s %9s %9s %9s %9s\n", "seconds", "dating", "min", "max", "both ways",
              "files/s");
  for (const Contender& contender : contenders) PrintRow(contender, corpus.Files.size());
  for (const Contender& contender : slow) PrintRow(contender, corpus.Files.size());
  std::printf("%-14s %9.4f\n", "hizuke-cli --help", startup);
  std::printf("files %zu, bytes %llu, largest %.2f MiB, rounds %d, cores %ld, %s%s\n",
              corpus.Files.size(), static_cast<unsigned long long>(corpus.TotalBytes()),
              corpus.LargestFile() / 1048576.0, options.Rounds, sysconf(_SC_NPROCESSORS_ONLN),
              options.Camera ? "camera corpus" : "default corpus",
              options.Cold       ? ", cold (pages dropped before every run)"
              : options.ReadBack ? ", warm (pages dropped and read back with read() first)"
                                 : ", warm (pages as the corpus was written)");
  if (options.Cold) {
    std::printf("pages still cached after dropping, at most: %llu\n",
                static_cast<unsigned long long>(rounds.PagesLeftCached));
  }

  const Contender& hizuke = contenders[0];
  const Contender& floor = contenders[1];
  std::printf("hizuke over floor, median of the rounds' own ratios: both ways %.3f, dating %.3f\n",
              PairedRatio(hizuke.Both(), floor.Both()), PairedRatio(hizuke.Forward, floor.Forward));
  for (const Contender& peer : contenders) {
    if (!peer.OneWay) continue;
    std::printf("hizuke over %s, dating, median of the rounds' own ratios: %.3f\n",
                peer.Name.c_str(), PairedRatio(hizuke.Forward, peer.Forward));
  }
  std::printf("\n");
  const Contender* jhead = Named(contenders, "jhead -n");
  const double ratioFloor = Median(hizuke.Both()) / Median(floor.Both());
  const std::string ratioExiftool = Field(
      !slow.empty(), slow.empty() ? 0 : Median(hizuke.Both()) / Median(slow[0].Both()), "%.4f");
  const std::string ratioJhead =
      Field(jhead != nullptr, jhead ? PairedRatio(hizuke.Forward, jhead->Forward) : 0, "%.3f");
  const std::string coldRatioFloor =
      Field(options.Cold, PairedRatio(hizuke.Forward, floor.Forward), "%.3f");
  std::printf(
      "ratio_floor=%.3f ratio_exiftool=%s peak_rss_mib=%.1f files=%zu bytes=%llu "
      "ratio_jhead=%s cold_ratio_floor=%s\n",
      ratioFloor, ratioExiftool.c_str(), peakRss, corpus.Files.size(),
      static_cast<unsigned long long>(corpus.TotalBytes()), ratioJhead.c_str(),
      coldRatioFloor.c_str());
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

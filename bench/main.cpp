// SPDX-License-Identifier: MIT
// Times hizuke-cli's two runs on a generated corpus against two floors for the same work
// (see Floor.h) and against the tools users would pick for it, in every state the corpus's
// pages may be in (see PageStates.h), and reports its peak memory. See --help.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/CameraCorpus.h"
#include "bench/Corpus.h"
#include "bench/Floor.h"
#include "bench/PageCache.h"
#include "bench/PageStates.h"
#include "bench/Report.h"
#include "bench/Spawn.h"

namespace hizuke::bench {
namespace {

struct Options {
  std::string Folder;
  std::string Cli;
  std::string Wine;     // a wrapper that runs a Windows program, when Cli is one
  std::string Against;  // another hizuke-cli, timed in the same rounds
  double Scale = 1.0;
  std::size_t Files = 0;  // 0: 5001 (or 600 with --camera) times the scale
  int Rounds = 5;
  bool Keep = false;
  bool Camera = false;
  bool Exiftool = true;
  bool Peers = true;
  bool Exif = false;
  bool Raw = false;                // a RAW beside each picture, which hizuke renames with it
  bool WithoutCompanions = false;  // hizuke-cli --no-companions timed in the same rounds
  std::vector<PageState> States = AllPageStates();
  std::string WriteDocs;    // the file whose table this run rewrites
  std::string CommandLine;  // the options, as given, for the table's heading
};

const char* kUsage =
    "Usage: hizuke-bench [--camera] [--states LIST] [--cold] [--read-back] [--dir FOLDER]\n"
    "                    [--scale S] [--files N] [--rounds R] [--cli PATH] [--wine WRAPPER]\n"
    "                    [--keep] [--no-exiftool] [--no-peers] [--exif] [--raw]\n"
    "                    [--without-companions] [--write-docs FILE]\n"
    "  --camera  camera-sized pictures (200 KB to 8 MB, EXIF on all), written from sources\n"
    "            made once with ImageMagick and exiftool and kept in the build tree\n"
    "  --states  the page-cache states to time, of copy, read-back, own-cold-run and cold\n"
    "            (default: all four, in interleaved rounds; each has a copy of the corpus)\n"
    "              copy          warm, as writing the files left them\n"
    "              read-back     warm, dropped and read back with read() first\n"
    "              own-cold-run  warm, as hizuke-cli's own run on them cold left them\n"
    "              cold          dropped before every timed run\n"
    "  --cold, --read-back  the same as --states cold, --states read-back\n"
    "  --dir     where to make the corpus, one folder per state (default: bench-corpus, or\n"
    "            bench-camera, beside the binary's folder)\n"
    "  --scale   the corpus's file count is 5001 (--camera: 600) times S (default 1)\n"
    "  --files   the file count itself\n"
    "  --rounds  timed rounds, at least 1 (default 5)\n"
    "  --cli     the hizuke-cli to time (default: the one beside this program)\n"
    "  --against another hizuke-cli (another build of it), timed in the same rounds\n"
    "  --wine    run --cli, a hizuke-cli.exe, through this wrapper of wine, in the folder\n"
    "  --keep    leave the corpus in place\n"
    "  --no-exiftool  leave exiftool out even where it is installed\n"
    "  --no-peers     leave jhead and exiv2 out even where they are installed\n"
    "  --exif    give half the files without a tag an EXIF time, and time hizuke-cli --exif\n"
    "  --raw     a RAW of 16 KB beside each picture (default corpus only): hizuke-cli renames\n"
    "            it with its picture, the floors rename it without reading it; no exiftool\n"
    "  --without-companions  also time hizuke-cli --no-companions in the same rounds\n"
    "  --write-docs   put the table of this run into FILE, between its markers\n";

std::filesystem::path BuildTree() {
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

std::string BesideSelf(const std::string& name) {
  return (std::filesystem::canonical("/proc/self/exe").parent_path() / name).string();
}

std::vector<PageState> StatesNamed(const std::string& list) {
  std::vector<PageState> states;
  std::stringstream words(list);
  std::string word;
  while (std::getline(words, word, ',')) {
    const auto state = PageStateNamed(word);
    if (!state) throw std::invalid_argument("no page state " + word);
    if (std::find(states.begin(), states.end(), *state) == states.end()) states.push_back(*state);
  }
  if (states.empty()) throw std::invalid_argument("--states names no state");
  return states;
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
      options.Cli = std::filesystem::absolute(value()).string();
    } else if (word == "--against") {
      options.Against = std::filesystem::absolute(value()).string();
    } else if (word == "--wine") {
      options.Wine = std::filesystem::absolute(value()).string();
    } else if (word == "--keep") {
      options.Keep = true;
    } else if (word == "--camera") {
      options.Camera = true;
    } else if (word == "--states") {
      options.States = StatesNamed(value());
    } else if (word == "--cold") {
      options.States = {PageState::Cold};
    } else if (word == "--read-back") {
      options.States = {PageState::ReadBack};
    } else if (word == "--no-exiftool") {
      options.Exiftool = false;
    } else if (word == "--no-peers") {
      options.Peers = false;
    } else if (word == "--exif") {
      options.Exif = true;
    } else if (word == "--raw") {
      options.Raw = true;
      options.Exiftool = false;  // it would rename the RAWs by their own dates
    } else if (word == "--without-companions") {
      options.WithoutCompanions = true;
    } else if (word == "--write-docs") {
      options.WriteDocs = value();
    } else if (word == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      throw std::invalid_argument("unknown option " + word);
    }
  }
  // As scripts/bench is given them: it turns its own --wine into --cli and --wine with paths.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const bool wine = !options.Wine.empty();
    if (word == "--write-docs" || (wine && word == "--cli")) {
      ++i;
    } else {
      options.CommandLine += " " + word;
      if (word == "--wine") ++i;
    }
  }
  if (options.Raw && options.Camera)
    throw std::invalid_argument("--raw goes with the default corpus");
  if (options.Folder.empty()) {
    options.Folder = (BuildTree() / (options.Camera ? "bench-camera" : "bench-corpus")).string();
  }
  if (options.Files == 0) {
    // Every state has a copy of the corpus, and the warm ones stay cached at once: 600
    // camera pictures make 1.3 GB a state.
    const double full = options.Camera ? 600 : 5001;
    options.Files = std::max<std::size_t>(2, static_cast<std::size_t>(full * options.Scale));
  }
  return options;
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
double Timed(const std::vector<std::string>& argv, const std::string& folder = {}) {
  const SpawnResult result = Spawn(argv, folder);
  if (result.ExitCode != 0) throw std::runtime_error(argv[0] + " failed:\n" + result.Out);
  return result.Seconds;
}

template <class Work>
double TimedInProcess(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// hizuke-cli with `words` on `dir`: a Linux one is given the folder, a Windows one under
// Wine starts in it, as a user would start it there.
struct CliCall {
  std::vector<std::string> Argv;
  std::string Folder;
};

CliCall Cli(const Options& options, std::vector<std::string> words, const std::string& dir) {
  std::vector<std::string> argv = {options.Cli};
  if (!options.Wine.empty()) argv.insert(argv.begin(), options.Wine);
  argv.insert(argv.end(), words.begin(), words.end());
  if (options.Wine.empty() && !dir.empty()) argv.push_back(dir);
  return {argv, options.Wine.empty() ? std::string() : dir};
}

double TimedCli(const CliCall& call) { return Timed(call.Argv, call.Folder); }

// hizuke-cli's dating run, with --exif when the corpus is made for it.
CliCall ToLong(const Options& options, const std::string& dir) {
  if (options.Exif) return Cli(options, {"--exif", "short-to-long"}, dir);
  return Cli(options, {"short-to-long"}, dir);
}

CliCall ToShort(const Options& options, const std::string& dir) {
  return Cli(options, {"long-to-short"}, dir);
}

// The same two runs with each picture renamed alone.
CliCall ToLongAlone(const Options& options, const std::string& dir) {
  if (options.Exif) return Cli(options, {"--no-companions", "--exif", "short-to-long"}, dir);
  return Cli(options, {"--no-companions", "short-to-long"}, dir);
}

CliCall ToShortAlone(const Options& options, const std::string& dir) {
  return Cli(options, {"--no-companions", "long-to-short"}, dir);
}

double CliStartup(const Options& options) {
  std::vector<double> seconds;
  const int runs = options.Wine.empty() ? 101 : 21;
  for (int i = 0; i < runs; ++i) seconds.push_back(TimedCli(Cli(options, {"--help"}, {})));
  return Median(seconds);
}

// Every contender runs on one CPU of those this benchmark may use, the one it started on
// (children inherit the mask), so that a fresh child process and the in-process floor meet
// the same core and caches, and `taskset -c 12-14 hizuke-bench` keeps to those CPUs.
int PinToOneCpu() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
  int cpu = sched_getcpu();
  if (cpu < 0 || !CPU_ISSET(cpu, &allowed)) {
    for (cpu = 0; cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &allowed); ++cpu) {
    }
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0 ? cpu : -1;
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

// The contenders every state has, hizuke-cli first.
constexpr const char* kFloor = "floor";
constexpr const char* kCacheFloor = "cache floor";
constexpr const char* kFloorScan = "floor+scan";
constexpr const char* kAlone = "no companions";

std::vector<Contender> Contenders(const Options& options, const Corpus& corpus) {
  const std::string& dir = corpus.Folder;
  const Raws raws = options.Raw ? Raws::Beside : Raws::None;
  std::vector<Contender> contenders;
  contenders.push_back({"hizuke-cli", [&options, &dir] {
                          const double forward = TimedCli(ToLong(options, dir));
                          return Timing{forward, TimedCli(ToShort(options, dir))};
                        }});
  contenders.push_back({kFloor, [&dir, raws] {
                          const double forward =
                              TimedInProcess([&] { RunFloorForward(dir, raws); });
                          return Timing{forward, TimedInProcess([&] { RunFloorBack(dir, raws); })};
                        }});
  contenders.push_back({kCacheFloor, [&dir, raws] {
                          const double forward = TimedInProcess(
                              [&] { RunCacheFloorForward(dir, FloorScan::Nothing, raws); });
                          return Timing{forward, TimedInProcess([&] { RunFloorBack(dir, raws); })};
                        }});
  contenders.push_back({kFloorScan, [&dir, raws] {
                          const double forward = TimedInProcess(
                              [&] { RunCacheFloorForward(dir, FloorScan::UntilTheTag, raws); });
                          return Timing{forward, TimedInProcess([&] { RunFloorBack(dir, raws); })};
                        }});
  if (options.WithoutCompanions) {
    contenders.push_back({kAlone, [&options, &dir] {
                            const double forward = TimedCli(ToLongAlone(options, dir));
                            return Timing{forward, TimedCli(ToShortAlone(options, dir))};
                          }});
  }
  if (!options.Against.empty()) {
    Options other = options;
    other.Cli = options.Against;
    contenders.push_back({"against", [other, &dir] {
                            const double forward = TimedCli(ToLong(other, dir));
                            return Timing{forward, TimedCli(ToShort(other, dir))};
                          }});
  }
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

// One state's copy of the corpus and what was timed on it.
struct StateRun {
  PageState State;
  Corpus Files;
  std::vector<Contender> Contenders = {};
  std::uint64_t PagesMissing = 0;     // warm: the most found uncached after a round
  std::uint64_t PagesLeftCached = 0;  // cold: the most still cached after dropping
};

Corpus MakeStateCorpus(const Options& options, const std::string& folder) {
  if (options.Camera) {
    return MakeCameraCorpus((BuildTree() / "bench-camera-sources").string(), folder, options.Files,
                            20261220);
  }
  return MakeCorpus(folder, options.Files, 20261220, options.Exif, options.Raw);
}

Timing RunOne(StateRun& run, Contender& contender) {
  if (!IsWarm(run.State)) {
    run.PagesLeftCached = std::max(run.PagesLeftCached, EvictFolder(run.Files.Folder));
  }
  const Timing timing = contender.RunOnce();
  if (!HoldsShortNames(run.Files)) {
    throw std::runtime_error(contender.Name + " did not restore the folder");
  }
  return timing;
}

// One untimed pass of each proves that it does the whole job; a peer that cannot is left out.
void Prove(StateRun& run, std::vector<Contender>& group) {
  for (auto it = group.begin(); it != group.end();) {
    try {
      RunOne(run, *it);
      ++it;
    } catch (const std::exception& e) {
      if (!it->Optional) throw;
      const std::string why = e.what();
      std::printf("left out %s: %s\n", it->Name.c_str(), why.substr(0, why.find('\n')).c_str());
      RestoreShortNames(run.Files);
      it = group.erase(it);
    }
  }
}

struct Load {
  double Min = 1e9;
  double Max = -1;
  void Sample() {
    const double load = LoadAverage();
    Min = std::min(Min, load);
    Max = std::max(Max, load);
  }
};

// In every round each state has its turn, and in it each contender; which state and which
// contender come first moves on by one every round, so that none always runs after the same
// other one.
void TimeRounds(std::vector<StateRun>& runs, int rounds, Load& load) {
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t j = 0; j < runs.size(); ++j) {
      StateRun& run = runs[(j + static_cast<std::size_t>(round)) % runs.size()];
      std::vector<Contender>& group = run.Contenders;
      for (std::size_t k = 0; k < group.size(); ++k) {
        Contender& contender = group[(k + static_cast<std::size_t>(round)) % group.size()];
        const Timing timing = RunOne(run, contender);
        contender.Forward.push_back(timing.Forward);
        contender.Back.push_back(timing.Back);
      }
    }
    for (StateRun& run : runs) {
      if (IsWarm(run.State)) {
        run.PagesMissing = std::max(run.PagesMissing, MissingPages(run.Files.Folder));
      }
    }
    load.Sample();
    std::printf("round %d of %d done\n", round + 1, rounds);
    std::fflush(stdout);
  }
}

// exiftool, many times slower, gets rounds of its own, on the first warm state's copy, so
// that its work does not disturb the others'.
std::vector<Contender> TimeExiftool(const Options& options, std::vector<StateRun>& runs) {
  std::vector<Contender> slow;
  const std::string exiftool = options.Exiftool ? FindOnPath("exiftool") : "";
  const auto warm =
      std::find_if(runs.begin(), runs.end(), [](const StateRun& run) { return IsWarm(run.State); });
  if (exiftool.empty() || warm == runs.end()) return slow;
  StateRun alone{warm->State, warm->Files};
  alone.Contenders.push_back(Exiftool(exiftool, warm->Files.Folder));
  Prove(alone, alone.Contenders);
  Load ignored;
  std::vector<StateRun> one = {alone};
  TimeRounds(one, options.Rounds, ignored);
  return one[0].Contenders;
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

const Contender& Required(const std::vector<Contender>& contenders, const std::string& name) {
  if (const Contender* contender = Named(contenders, name)) return *contender;
  throw std::logic_error("no contender " + name);
}

// One contender over another in one state: both ways, and the dating run alone.
struct Over {
  Spread Both;
  Spread Dating;
  // The worse of the two, as the machine-readable line gives it for a warm state.
  double Worse() const { return std::max(Both.Median, Dating.Median); }
};

Over RatiosOver(const Contender& a, const Contender& b) {
  return {RoundRatios(a.Both(), b.Both()), RoundRatios(a.Forward, b.Forward)};
}

struct StateRatios {
  Over Floor;       // hizuke over the floor
  Over CacheFloor;  // hizuke over the cache floor
  Over FloorOverCacheFloor;
  Over ScanOverCacheFloor;  // floor+scan over the cache floor
  Spread OverJhead;         // dating; no rounds without jhead
};

StateRatios RatiosOf(const StateRun& run) {
  const Contender& hizuke = run.Contenders[0];
  const Contender& floor = Required(run.Contenders, kFloor);
  const Contender& cacheFloor = Required(run.Contenders, kCacheFloor);
  StateRatios ratios{RatiosOver(hizuke, floor),
                     RatiosOver(hizuke, cacheFloor),
                     RatiosOver(floor, cacheFloor),
                     RatiosOver(Required(run.Contenders, kFloorScan), cacheFloor),
                     {}};
  if (const Contender* jhead = Named(run.Contenders, "jhead -n")) {
    ratios.OverJhead = RoundRatios(hizuke.Forward, jhead->Forward);
  }
  return ratios;
}

void PrintOver(const char* what, const Over& over) {
  std::printf("%s, the rounds' own ratios, median (min to max): both ways %s, dating %s\n", what,
              Described(over.Both).c_str(), Described(over.Dating).c_str());
}

void PrintState(const StateRun& run) {
  std::printf("\n%s: %s", NameOf(run.State), DescriptionOf(run.State));
  if (IsWarm(run.State)) {
    std::printf(" (pages found uncached after a round, at most: %llu)\n",
                static_cast<unsigned long long>(run.PagesMissing));
  } else {
    std::printf(" (pages still cached after dropping, at most: %llu)\n",
                static_cast<unsigned long long>(run.PagesLeftCached));
  }
  std::printf("%-14s %9s %9s %9s %9s %9s\n", "seconds", "dating", "min", "max", "both ways",
              "files/s");
  for (const Contender& contender : run.Contenders) PrintRow(contender, run.Files.Files.size());
  const StateRatios ratios = RatiosOf(run);
  PrintOver("hizuke over floor", ratios.Floor);
  PrintOver("hizuke over cache floor", ratios.CacheFloor);
  PrintOver("floor over cache floor", ratios.FloorOverCacheFloor);
  PrintOver("floor+scan over cache floor", ratios.ScanOverCacheFloor);
  if (const Contender* alone = Named(run.Contenders, kAlone)) {
    PrintOver("hizuke over hizuke --no-companions", RatiosOver(run.Contenders[0], *alone));
    PrintOver("hizuke --no-companions over floor",
              RatiosOver(*alone, Required(run.Contenders, kFloor)));
  }
  if (const Contender* other = Named(run.Contenders, "against")) {
    const Contender& floor = Required(run.Contenders, kFloor);
    PrintOver("against over floor", RatiosOver(*other, floor));
    PrintOver("hizuke over against", RatiosOver(run.Contenders[0], *other));
  }
  for (const Contender& peer : run.Contenders) {
    if (!peer.OneWay) continue;
    std::printf("hizuke over %s, dating: %s\n", peer.Name.c_str(),
                Described(RoundRatios(run.Contenders[0].Forward, peer.Forward)).c_str());
  }
}

// The key of this run's table in the docs: the corpus, and Wine when it timed a Windows build.
std::string DocsKey(const Options& options) {
  std::string key = options.Camera ? "camera" : "default";
  if (options.Exif) key += "-exif";
  if (options.Raw) key += "-raw";
  if (!options.Wine.empty()) key += "-wine";
  return key;
}

struct RunFacts {
  int Cpu = -1;
  std::string Affinity;
  Load Machine;
  double StartupSeconds = 0;
  double PeakRssMiB = 0;
  std::string LastLine;
};

std::string DocsTable(const Options& options, const std::vector<StateRun>& runs,
                      const RunFacts& facts) {
  const Corpus& corpus = runs[0].Files;
  char text[1024];
  std::string block;
  std::snprintf(text, sizeof text,
                "`scripts/bench%s` on %s: %zu files, %.2f GB, largest %.2f MiB, %d rounds; "
                "every contender pinned to CPU %d (of %s); load average %.1f to %.1f; %s. "
                "Ratios: the median of the rounds' own ratios (the lowest and highest round); "
                "`hizuke-cli --help` took %.4f s.\n\n",
                options.CommandLine.c_str(), Today().c_str(), corpus.Files.size(),
                static_cast<double>(corpus.TotalBytes()) / 1e9, corpus.LargestFile() / 1048576.0,
                options.Rounds, facts.Cpu, facts.Affinity.c_str(), facts.Machine.Min,
                facts.Machine.Max, MachineDescription().c_str(), facts.StartupSeconds);
  block += text;
  block +=
      "| pages | hizuke/floor, both ways | hizuke/floor, dating | hizuke/cache floor, both ways | "
      "hizuke/cache floor, dating | floor+scan/cache floor, both ways | hizuke/jhead -n, dating | "
      "floor, dating | cache floor, dating | hizuke, dating |\n"
      "|---|---|---|---|---|---|---|---|---|---|\n";
  for (const StateRun& run : runs) {
    const StateRatios ratios = RatiosOf(run);
    const std::string jhead = ratios.OverJhead.Rounds > 0 ? Described(ratios.OverJhead) : "n/a";
    std::snprintf(
        text, sizeof text, "| %s: %s | %s | %s | %s | %s | %s | %s | %.3f s | %.3f s | %.3f s |\n",
        NameOf(run.State), DescriptionOf(run.State), Described(ratios.Floor.Both).c_str(),
        Described(ratios.Floor.Dating).c_str(), Described(ratios.CacheFloor.Both).c_str(),
        Described(ratios.CacheFloor.Dating).c_str(),
        Described(ratios.ScanOverCacheFloor.Both).c_str(), jhead.c_str(),
        Median(Required(run.Contenders, kFloor).Forward),
        Median(Required(run.Contenders, kCacheFloor).Forward), Median(run.Contenders[0].Forward));
    block += text;
  }
  block += "\n    " + facts.LastLine + "\n";
  return block;
}

std::string StateKey(PageState state) {
  std::string key = NameOf(state);
  std::replace(key.begin(), key.end(), '-', '_');
  return key;
}

// One floor's fields of the machine-readable line: the worst warm ratio, both ways or
// dating, the dating run's cold one, each the median of the rounds' own ratios, then every
// warm state's.
std::string FloorFields(const std::vector<StateRun>& runs, const std::string& key,
                        Over StateRatios::*over) {
  double worst = 0;
  bool anyWarm = false;
  std::string cold = "n/a", perState;
  for (const StateRun& run : runs) {
    const Over ratios = RatiosOf(run).*over;
    if (IsWarm(run.State)) {
      anyWarm = true;
      worst = std::max(worst, ratios.Worse());
      perState +=
          " ratio_" + key + "_" + StateKey(run.State) + "=" + Field(true, ratios.Worse(), "%.3f");
    } else {
      cold = Field(true, ratios.Dating.Median, "%.3f");
    }
  }
  return "ratio_" + key + "_worst=" + Field(anyWarm, worst, "%.3f") + " cold_ratio_" + key + "=" +
         cold + perState;
}

// Both floors' fields, then the peers' and the memory.
std::string LastLine(const std::vector<StateRun>& runs, const std::vector<Contender>& slow,
                     double peakRss) {
  std::string jhead = "n/a";
  for (const StateRun& run : runs) {
    const StateRatios ratios = RatiosOf(run);
    if (IsWarm(run.State) && ratios.OverJhead.Rounds > 0) {
      jhead = Field(true, ratios.OverJhead.Median, "%.3f");
      break;
    }
  }
  const Contender& hizuke = runs[0].Contenders[0];
  const std::string exiftool = Field(
      !slow.empty(), slow.empty() ? 0 : Median(hizuke.Both()) / Median(slow[0].Both()), "%.4f");
  const Corpus& corpus = runs[0].Files;
  char text[256];
  std::snprintf(text, sizeof text,
                " ratio_jhead=%s ratio_exiftool=%s peak_rss_mib=%.1f files=%zu bytes=%llu "
                "rounds=%zu",
                jhead.c_str(), exiftool.c_str(), peakRss, corpus.Files.size(),
                static_cast<unsigned long long>(corpus.TotalBytes()), hizuke.Forward.size());
  return FloorFields(runs, "floor", &StateRatios::Floor) + " " +
         FloorFields(runs, "cache_floor", &StateRatios::CacheFloor) + text;
}

// Every state's ratios over one floor with their spread.
std::string SummaryOver(const std::vector<StateRun>& runs, Over StateRatios::*over) {
  std::string text;
  for (const StateRun& run : runs) {
    const Over ratios = RatiosOf(run).*over;
    text += std::string(" ") + NameOf(run.State) + " ";
    if (IsWarm(run.State)) text += "both ways " + Described(ratios.Both) + ", ";
    text += "dating " + Described(ratios.Dating) + ";";
  }
  text.pop_back();
  return text;
}

// Both floors', on one line, before the machine-readable one.
std::string SummaryLine(const std::vector<StateRun>& runs) {
  return "hizuke over floor, median (min to max) of the rounds' own ratios:" +
         SummaryOver(runs, &StateRatios::Floor) +
         "; over cache floor:" + SummaryOver(runs, &StateRatios::CacheFloor) + "\n";
}

void RemoveCorpus(const Options& options, const std::vector<StateRun>& runs) {
  for (const StateRun& run : runs) std::filesystem::remove_all(run.Files.Folder);
  std::error_code ignored;
  std::filesystem::remove(options.Folder, ignored);  // only when nothing else is in it
}

int Main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  RunFacts facts;
  facts.Affinity = AffinityText();
  facts.Cpu = PinToOneCpu();
  if (!IsExecutable(options.Cli)) throw std::runtime_error("no hizuke-cli at " + options.Cli);
  facts.Machine.Sample();

  std::vector<StateRun> runs;
  for (const PageState state : options.States) {
    const std::string folder = options.Folder + "/" + NameOf(state);
    std::printf("making %zu files in %s\n", options.Files, folder.c_str());
    std::fflush(stdout);
    runs.push_back({state, MakeStateCorpus(options, folder)});
  }
  // Written back before anything is timed, so that no round waits for the disk behind it.
  sync();
  for (StateRun& run : runs) {
    const std::string& dir = run.Files.Folder;
    PrepareState(run.State, dir, [&] {
      TimedCli(ToLong(options, dir));
      TimedCli(ToShort(options, dir));
    });
    run.Contenders = Contenders(options, run.Files);
    Prove(run, run.Contenders);
  }
  TimeRounds(runs, options.Rounds, facts.Machine);
  const std::vector<Contender> slow = TimeExiftool(options, runs);

  facts.StartupSeconds = CliStartup(options);
  const std::string self = BesideSelf("hizuke-bench");
  const std::string& dir = runs[0].Files.Folder;
  const CliCall toLong = ToLong(options, dir), toShort = ToShort(options, dir);
  const double toLongRss = PeakRssMiB(self, toLong.Argv, toLong.Folder);
  facts.PeakRssMiB = std::max(toLongRss, PeakRssMiB(self, toShort.Argv, toShort.Folder));
  if (!HoldsShortNames(runs[0].Files)) throw std::runtime_error("the memory pass did not restore");
  facts.Machine.Sample();

  const Corpus& corpus = runs[0].Files;
  for (const StateRun& run : runs) PrintState(run);
  for (const Contender& contender : slow) PrintRow(contender, corpus.Files.size());
  std::printf("%-14s %9.4f\n", "hizuke-cli --help", facts.StartupSeconds);
  std::printf(
      "files %zu, bytes %llu, largest %.2f MiB, rounds %d, cores %ld, %s%s, pinned to "
      "CPU %d of %s, load average %.1f to %.1f\n",
      corpus.Files.size(), static_cast<unsigned long long>(corpus.TotalBytes()),
      corpus.LargestFile() / 1048576.0, options.Rounds, sysconf(_SC_NPROCESSORS_ONLN),
      options.Camera ? "camera corpus" : "default corpus",
      options.Wine.empty() ? "" : ", a Windows build under Wine", facts.Cpu, facts.Affinity.c_str(),
      facts.Machine.Min, facts.Machine.Max);
  facts.LastLine = LastLine(runs, slow, facts.PeakRssMiB);
  if (!options.WriteDocs.empty()) {
    WriteDocsBlock(options.WriteDocs, DocsKey(options), DocsTable(options, runs, facts));
    std::printf("table written to %s\n", options.WriteDocs.c_str());
  }
  std::printf("\n%s%s\n", SummaryLine(runs).c_str(), facts.LastLine.c_str());
  if (!options.Keep) RemoveCorpus(options, runs);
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

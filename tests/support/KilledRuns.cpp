// SPDX-License-Identifier: MIT
#include "tests/support/KilledRuns.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/DatedName.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestLanguage.h"

namespace hizuke::test {
namespace {

using Clock = std::chrono::steady_clock;

// The values are only ever compared with others from this function: the constructor stores one for
// each file and Count works it out again. Going through unsigned char keeps a byte above 127 from
// being sign-extended, which would flip the upper bits too.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// Takes in the whole listing before the caller acts on it, in the directory's own order. Nothing
// but "." and ".." is left out, so Count also sees leftovers that no run should have made.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) throw std::runtime_error("opendir " + folder + " failed");
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// A file that cannot be opened reads as empty, so Count reports it as damaged and does not stop.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WritePicture(const std::string& path, const std::string& bytes, std::time_t when) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Set after the close, since a later flush of buffered bytes would move the last-write time
  // again. A failed write or close shows in `out`, checked next.
  const timespec times[2] = {{when, 0}, {when, 0}};
  if (!out || utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    throw std::runtime_error("writing " + path + " failed");
  }
}

// The runs' summaries are read in English.
const ProgramLimits kInEnglish{60, 0, {EnglishEnvironment}};

// The R of a summary line "N selected, R renamed, K kept"; -1 when there is none.
int RenamedIn(const std::string& out) {
  // The last match counts, and the scan starts after the newline before it: "...\n12 selected, 9
  // renamed, 3 kept" gives 9. A summary on the very first line is read from position 0.
  const std::size_t line = out.rfind(" selected, ");
  if (line == std::string::npos) return -1;
  const std::size_t start = out.rfind('\n', line);
  int selected = 0;
  int renamed = 0;
  const char* text = out.c_str() + (start == std::string::npos ? 0 : start + 1);
  return std::sscanf(text, "%d selected, %d renamed", &selected, &renamed) == 2 ? renamed : -1;
}

}  // namespace

// Short and Dated are left out: they describe the folder at one moment and are no faults, so a sum
// of them would mean nothing. The earliest fault text is kept.
void Census::Add(const Census& other) {
  Lost += other.Lost;
  Duplicated += other.Duplicated;
  Pending += other.Pending;
  Damaged += other.Damaged;
  Strays += other.Strays;
  Unfinished += other.Unfinished;
  if (FirstFault.empty()) FirstFault = other.FirstFault;
}

// The companions of the `i`th picture, by their extensions after its stem: none, a RAW,
// a RAW and both forms of sidecar, a thumbnail and a sound.
const std::vector<const char*>& CompanionsOf(int i) {
  static const std::vector<const char*> kinds[] = {
      {}, {".ARW"}, {".ARW", ".xmp", ".JPG.xmp"}, {".THM", ".WAV"}};
  // Picture 6 gives 6 % 4 = 2, hence R0006.ARW, R0006.xmp and R0006.JPG.xmp.
  return kinds[i % 4];
}

PictureFolder::PictureFolder(std::string folder, std::string cli, int count, std::size_t minBytes,
                             std::size_t extraBytes, int tagEvery, unsigned seed, bool companions)
    : folder_(std::move(folder)), cli_(std::move(cli)), pictures_(count) {
  // Every size, byte, tag and time is drawn from this one generator, so a seed gives the same
  // folder again; one more draw anywhere changes all that follows.
  std::mt19937 random(seed);
  const auto randomBytes = [&](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
  };
  for (int i = 0; i < count; ++i) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "R%04d", i);
    const std::string name = std::string(stem) + ".JPG";
    std::string bytes = randomBytes(minBytes + random() % (extraBytes + 1));
    if (i % tagEvery == 0) {
      // Needs pictures of at least 100 bytes, or replace throws. The tag is 20 bytes with a
      // ten-digit number; with nine digits it is 19, and the picture ends up one byte shorter.
      bytes.replace(100, 20, "TimeDate:" + std::to_string(random() % 2'000'000'000) + "\r");
    }
    WritePicture(folder_ + "/" + name, bytes,
                 1'500'000'000 + static_cast<std::time_t>(random() % 100'000'000));
    // Hashed after the tag went in, so that it matches the bytes on disk.
    hashes_[name] = Fnv1a(bytes);
    for (const char* extension : companions ? CompanionsOf(i) : std::vector<const char*>{}) {
      const std::string companion = stem + std::string(extension);
      const std::string raw = randomBytes(200 + random() % 2'000);
      WritePicture(folder_ + "/" + companion, raw, 1'500'000'000);
      hashes_[companion] = Fnv1a(raw);
    }
  }
}

bool PictureFolder::RunToEnd(const char* command, Clock::duration& length, std::string& why) {
  const auto start = Clock::now();
  const auto result = RunProgram({cli_, command, folder_}, "/", kInEnglish);
  // Set for failed runs as well; `why` is written only on failure.
  length = Clock::now() - start;
  if (result.ExitCode == 0) return true;
  why =
      std::string(command) + " exited with " + std::to_string(result.ExitCode) + ": " + result.Err;
  return false;
}

// Has to come before KillRuns and RunAtOnce: without the learned names Count takes dated entries
// for strays, and KillRuns would have no run lengths to draw its delays from.
bool PictureFolder::LearnDatedNames(std::string& why) {
  if (!RunToEnd("short-to-long", toLong_, why)) return false;
  for (const std::string& name : NamesIn(folder_)) datedNames_[UndatedNameOf(name)] = name;
  // Two entries with the same undated name would share one key and leave the map too small; Count
  // then confirms that no file kept its short name.
  if (datedNames_.size() != hashes_.size() || Count().Dated != static_cast<int>(hashes_.size())) {
    why = "the first run did not date every picture and companion";
    return false;
  }
  // Puts the short names back, which is where KillRuns and RunAtOnce start from.
  return RunToEnd("long-to-short", toShort_, why);
}

Census PictureFolder::Count() const {
  Census census;
  std::map<std::string, int> seen;
  std::map<std::string, std::set<ino_t>> files;
  const auto fault = [&census](const std::string& what) {
    if (census.FirstFault.empty()) census.FirstFault = what;
  };
  for (const std::string& name : NamesIn(folder_)) {
    const bool isShort = hashes_.count(name) == 1;
    const std::string shortName = isShort ? name : UndatedNameOf(name);
    const auto dated = datedNames_.find(shortName);
    // Only the exact name learned earlier will do. A picture dated differently is a stray, and
    // also lost if it has no other entry.
    if (!isShort && (dated == datedNames_.end() || dated->second != name)) {
      ++census.Strays;
      fault("stray entry " + name);
      continue;
    }
    // These count entries, so a picture under both names adds one to each.
    ++(isShort ? census.Short : census.Dated);
    ++seen[shortName];
    struct stat status;
    // The inode numbers tell two links to one file from two copies.
    if (lstat((folder_ + "/" + name).c_str(), &status) == 0) files[shortName].insert(status.st_ino);
    if (Fnv1a(ReadAll(folder_ + "/" + name)) != hashes_.at(shortName)) {
      ++census.Damaged;
      fault("changed bytes in " + name);
    }
  }
  for (const auto& [name, hash] : hashes_) {
    const int times = seen.count(name) == 0 ? 0 : seen.at(name);
    if (times == 0) ++census.Lost, fault("lost " + name);
    // Two names with one inode are a rename cut short, which the next run can finish, so no fault
    // is recorded; two inodes mean a real copy.
    if (times > 1 && files[name].size() == 1) ++census.Pending;
    if (times > 1 && files[name].size() > 1) ++census.Duplicated, fault("twice: " + name);
  }
  return census;
}

KillFigures PictureFolder::KillRuns(int kills, unsigned seed) {
  std::mt19937 random(seed);
  KillFigures figures;
  bool dated = false;
  // Early kills and late ones may miss, so attempts are capped: 5 kills allow at most 100. The
  // first unsound census also ends the loop, leaving the folder as it was found.
  while (figures.Landed < kills && figures.Attempts < 20 * kills && figures.Worst.Sound()) {
    ++figures.Attempts;
    const char* command = dated ? "long-to-short" : "short-to-long";
    // A random fraction of the learned length of this command: 0.25 of a 400 ms run kills after
    // 100 ms.
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        (dated ? toShort_ : toLong_) * std::uniform_real_distribution<double>(0.0, 1.0)(random));
    const pid_t child = StartProgram({cli_, command, folder_}, "/");
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    // A run that ended before the signal does not report SIGKILL, and counts as an attempt only.
    if (WaitForProgram(child).Signal == SIGKILL) ++figures.Landed;
    const Census afterKill = Count();
    if (afterKill.Short > 0 && afterKill.Dated > 0) ++figures.HalfDone;
    // Added before the finishing run, so that a loss seen here counts even if that run would mend
    // it.
    figures.Worst.Add(afterKill);

    Clock::duration length;
    std::string why;
    Census afterRun;
    if (!RunToEnd(command, length, why)) afterRun.FirstFault = why, ++afterRun.Unfinished;
    // From here `dated` names the state the folder should be in: after "short-to-long" it is true,
    // and no short name may remain. Pending, tolerated after a kill, must be 0 too.
    dated = !dated;
    const Census finished = Count();
    afterRun.Add(finished);
    if ((dated ? finished.Short : finished.Dated) != 0 || finished.Pending != 0) {
      ++afterRun.Unfinished;
      if (afterRun.FirstFault.empty()) afterRun.FirstFault = "a whole run left pictures behind";
    }
    figures.Worst.Add(afterRun);
  }
  return figures;
}

}  // namespace hizuke::test

namespace hizuke::test {

MeetingFigures PictureFolder::RunAtOnce(int runs, int rounds) {
  MeetingFigures figures;
  const auto miscount = [&figures](const std::string& what) {
    ++figures.MiscountedRounds;
    if (figures.FirstMiscount.empty()) figures.FirstMiscount = what;
  };
  for (int round = 0; round < rounds; ++round) {
    const bool dating = round % 2 == 0;
    const char* command = dating ? "short-to-long" : "long-to-short";
    // Sized before the threads start, because each one writes through a reference to its own
    // element.
    std::vector<ProgramResult> results(static_cast<std::size_t>(runs));
    std::vector<std::thread> starters;
    for (ProgramResult& result : results) {
      starters.emplace_back([&result, this, command] {
        result = RunProgram({cli_, command, folder_}, "/", kInEnglish);
      });
    }
    // All runs must have ended before their results are read and the folder is counted.
    for (std::thread& starter : starters) starter.join();
    ++figures.Rounds;

    int renamed = 0;
    for (const ProgramResult& result : results) {
      if (result.ExitCode != 0) {
        miscount(std::string(command) + " exited with " + std::to_string(result.ExitCode) + ": " +
                 result.Err);
      }
      // A run without a summary gives -1, which must not lower the sum.
      renamed += std::max(RenamedIn(result.Out), 0);
    }
    // Companions are not counted here. With 100 pictures, runs reporting 60, 40 and 0 agree; a
    // picture claimed by two runs would make it 101.
    if (renamed != pictures_) {
      miscount(std::string(command) + ": the runs reported " + std::to_string(renamed) +
               " renames of " + std::to_string(pictures_) + " pictures");
    }
    Census census = Count();
    if ((dating ? census.Short : census.Dated) != 0 || census.Pending != 0) {
      ++census.Unfinished;
      if (census.FirstFault.empty()) census.FirstFault = std::string(command) + " left work undone";
    }
    figures.Worst.Add(census);
  }
  return figures;
}

}  // namespace hizuke::test

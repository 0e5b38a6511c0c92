// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace hizuke::test {

// What a folder of pictures holds after killed runs, against what it must hold.
struct Census {
  int Lost = 0;        // pictures (and companions) under neither of their two names
  int Duplicated = 0;  // pictures under more than one name, as copies
  int Pending = 0;     // pictures under both names as one file: a link+unlink cut in two
  int Damaged = 0;     // pictures whose bytes changed
  int Strays = 0;      // entries that are neither a short name nor its exact dated name
  int Short = 0;       // pictures under their short name
  int Dated = 0;       // pictures under their dated name
  int Unfinished = 0;  // whole runs after a kill that left pictures under the other name
  std::string FirstFault;
  bool Sound() const { return Lost + Duplicated + Damaged + Strays + Unfinished == 0; }
  void Add(const Census& other);
};

// What runs started at once on one folder left, round after round.
struct MeetingFigures {
  int Rounds = 0;
  Census Worst;  // the sum over every round; Unfinished counts rounds that left work undone
  // Rounds whose runs did not report every picture renamed exactly once between them, or
  // did not all exit with 0.
  int MiscountedRounds = 0;
  std::string FirstMiscount;
};

struct KillFigures {
  int Attempts = 0;
  int Landed = 0;    // the program died of the kill, before its end
  int HalfDone = 0;  // and left some pictures renamed and some not
  Census Worst;      // the sum over every check
};

// Pictures in a folder (random bytes, a tenth with a time tag, random last-write times) and
// hizuke-cli runs over them: whole ones, and ones killed with SIGKILL at random moments.
class PictureFolder {
 public:
  // `count` pictures of `minBytes` to `minBytes + extraBytes` bytes; one in `tagEvery` has
  // a time tag, the others are dated by their last-write time. With `companions`, three
  // pictures in four have companions of random bytes, a RAW or sidecars of both forms or a
  // thumbnail and a sound, which the runs rename with them; every check of a picture holds for
  // them too, so that a picture whose companions a run left under the other kind of name is
  // left undone.
  PictureFolder(std::string folder, std::string cli, int count, std::size_t minBytes,
                std::size_t extraBytes, int tagEvery, unsigned seed, bool companions = false);

  // Runs a command to its end; its length, and false with the reason when it failed.
  bool RunToEnd(const char* command, std::chrono::steady_clock::duration& length, std::string& why);
  // One undisturbed round trip: learns every picture's dated name and how long runs take.
  bool LearnDatedNames(std::string& why);
  Census Count() const;
  // Kills runs, alternating the two commands, until `kills` have landed mid-run; after each
  // a whole run of the same command finishes the job.
  KillFigures KillRuns(int kills, unsigned seed);
  // Starts `runs` runs of one command at once and waits for them all, `rounds` times, the
  // command alternating, dating first. After each round every picture must be there once,
  // with its bytes, under the round's kind of name, and the runs' summaries must count each
  // picture renamed once between them.
  MeetingFigures RunAtOnce(int runs, int rounds);

 private:
  std::string folder_;
  std::string cli_;
  int pictures_;
  std::map<std::string, std::uint64_t> hashes_;  // pictures' and companions'

  std::map<std::string, std::string> datedNames_;
  std::chrono::steady_clock::duration toLong_{};
  std::chrono::steady_clock::duration toShort_{};
};

}  // namespace hizuke::test

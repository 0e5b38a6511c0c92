// SPDX-License-Identifier: MIT
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "engine/DatedName.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::TempFolder;
using Clock = std::chrono::steady_clock;

// Kills the renaming program with SIGKILL at random moments and checks that the folder still holds
// each picture exactly once with its bytes unchanged. SetUp writes the pictures and keeps a hash
// of each. One undisturbed run each way then gives the dated names and the run times from which
// the kill delays are drawn. ExpectNothingLost looks names up in datedNames_, so the first run
// must fill that map before any check. After each kill a complete run finishes the same direction,
// and the next attempt goes the other way.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

class CrashConsistencyTest : public testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(1234);
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "R%04d.JPG", i);
      std::string bytes(10'000 + random() % 50'000, '\0');
      for (char& byte : bytes) byte = static_cast<char>(random());
      // The text is 9 + up to 10 digits + 1 characters long, so a ten-digit number keeps the
      // file's size and a shorter one shrinks it.
      if (i % 10 == 0)
        bytes.replace(100, 20, "TimeDate:" + std::to_string(random() % 2'000'000'000) + "\r");
      folder_.WriteFile(name, bytes);
      // The time is set after the bytes, since writing the file would change it again.
      folder_.SetLastWrite(name, 1'500'000'000 + static_cast<std::time_t>(random() % 100'000'000));
      hashes_[name] = Fnv1a(bytes);
    }
  }

  Clock::duration RunToEnd(const char* command) {
    const auto start = Clock::now();
    const auto result = test::RunProgram({HIZUKE_CLI_PATH, command, folder_.Path()}, "/");
    // An ASSERT would not compile here, because it returns no value from a function that must
    // return one.
    EXPECT_EQ(result.ExitCode, 0) << command << ": " << result.Err;
    return Clock::now() - start;
  }

  // Every picture is there once, under its short name or its dated name, with its bytes.
  void ExpectNothingLost(bool allDated, bool allShort) {
    const auto names = folder_.Names();
    ASSERT_EQ(names.size(), hashes_.size());
    std::map<std::string, int> seen;
    for (const std::string& name : names) {
      const bool dated = hashes_.count(name) == 0;
      const std::string shortName = dated ? ShortNameOf(name) : name;
      ASSERT_TRUE(hashes_.count(shortName) == 1) << "stray entry " << name;
      if (dated) {
        ASSERT_EQ(name, datedNames_.at(shortName));
      }
      ASSERT_FALSE(allDated && !dated) << name;
      ASSERT_FALSE(allShort && dated) << name;
      // Equal counts, no stray names and no short name seen twice together prove that no picture
      // is missing.
      ASSERT_EQ(++seen[shortName], 1) << shortName;
      ASSERT_EQ(Fnv1a(folder_.ReadFile(name)), hashes_.at(shortName)) << name;
    }
  }

  static constexpr int kFiles = 300;
  const test::ScopedTimeZone zone_{"JST-9"};
  TempFolder folder_;
  std::map<std::string, std::uint64_t> hashes_;
  std::map<std::string, std::string> datedNames_;
};

TEST_F(CrashConsistencyTest, KilledRunsLoseNothing) {
  // One undisturbed round trip gives the dated names and how long each run takes.
  const Clock::duration toLong = RunToEnd("short-to-long");
  for (const std::string& name : folder_.Names()) datedNames_[ShortNameOf(name)] = name;
  ASSERT_EQ(datedNames_.size(), hashes_.size());
  const Clock::duration toShort = RunToEnd("long-to-short");

  std::mt19937 random(99);
  int kills = 0;
  bool dated = false;
  for (int attempt = 0; kills < 60 && attempt < 2000; ++attempt) {
    const char* command = dated ? "long-to-short" : "short-to-long";
    const auto runLength = dated ? toShort : toLong;
    // Delays reach 110% of the run, so a 200 ms run is struck between 0 and 220 ms, and some runs
    // end before the signal.
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        runLength * std::uniform_real_distribution<double>(0.0, 1.1)(random));
    const pid_t child = test::StartProgram({HIZUKE_CLI_PATH, command, folder_.Path()}, "/");
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    // A run that ended by itself does not count as a kill.
    if (test::WaitForProgram(child).Signal == SIGKILL) ++kills;
    ExpectNothingLost(false, false);
    // A failed ASSERT leaves only the helper it stands in, so the test has to stop itself.
    if (HasFatalFailure()) return;

    // A further run finishes the job the killed one started.
    RunToEnd(command);
    dated = !dated;
    ExpectNothingLost(dated, !dated);
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(kills, 50);
  RecordProperty("kills", kills);
  std::printf("kills survived: %d, files lost: 0\n", kills);
}

}  // namespace
}  // namespace hizuke

// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/RenameRun.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/FaultyRunTime.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/SearchOrder.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::FaultyRunTime;
using test::NumberedName;
using test::RecordingHost;
using test::TempFolder;
using Names = std::vector<std::string>;

// Runs the short-to-long renaming with a fault planted in it and checks what is left in the
// folder. AtEachPosition gives each position k of the run order to a test's lambda, which plants
// the fault, runs and compares; Reset then renames everything back for the next k. order_ is taken
// once, in SetUp, and picks both the faulty path and the expected names, so the run order has to
// be the same again after each Reset.
constexpr int kFiles = 8;
const std::string kBytes = "TimeDate:0\r";
// The prefix for time 0 in kBytes. Its last space marks a time from the tag; one from the last
// write has an underscore there.
const std::string kDated = "1970-01-01 00;00 ";

class FaultSweepTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < kFiles; ++i) folder_.WriteFile(NumberedName("p", i, ".jpg"), kBytes);
    order_ = test::RunOrder(folder_);
  }

  // The folder as it must be when exactly the names for which `renamed` holds were renamed.
  Names Expected(const std::function<bool(std::size_t)>& renamed) const {
    Names names;
    for (std::size_t i = 0; i < order_.size(); ++i) {
      names.push_back(renamed(i) ? kDated + order_[i] : order_[i]);
    }
    // order_ is in run order, so the names are sorted to compare with the folder's listing.
    std::sort(names.begin(), names.end());
    return names;
  }

  void ExpectBytesIntact() const {
    for (const std::string& name : folder_.Names()) EXPECT_EQ(folder_.ReadFile(name), kBytes);
  }

  void Reset() {
    // The default run-time has no planted faults that could hinder the way back.
    RecordingHost host(folder_.Path());
    RunLongToShort(RunTime::Default(), host);
  }

  // `run` once for a fault at each position k of the run order, each time from the folder as
  // it was at the start, with a fault run-time and a host of its own; no file loses a byte.
  template <class Run>
  void AtEachPosition(Run run) {
    for (std::size_t k = 0; k < order_.size(); ++k) {
      SCOPED_TRACE(k);
      // New for each k, so Reads and Renames count from zero and no earlier fault remains.
      FaultyRunTime faulty;
      RecordingHost host(folder_.Path());
      run(k, faulty, host);
      ExpectBytesIntact();
      Reset();
    }
  }

  TempFolder folder_;
  Names order_;
};

TEST_F(FaultSweepTest, ReadFailingAtEachPosition) {
  AtEachPosition([&](std::size_t k, FaultyRunTime& faulty, RecordingHost& host) {
    faulty.FailReads.insert(folder_.PathOf(order_[k]));
    EXPECT_THROW(RunShortToLong(faulty, host), EReadError);
    EXPECT_EQ(folder_.Names(), Expected([k](std::size_t i) { return i < k; }));
    // Each file is read and renamed before the next is read: for k = 2 there are 3 reads, the last
    // one failing, and 2 renames.
    EXPECT_EQ(faulty.Reads, static_cast<int>(k) + 1);
    EXPECT_EQ(faulty.Renames, static_cast<int>(k));
    EXPECT_EQ(host.Events.back(), "reread");
    EXPECT_EQ(host.Events[host.Events.size() - 2], "end");
  });
}

TEST_F(FaultSweepTest, RenameRefusedAtEachPosition) {
  AtEachPosition([&](std::size_t k, FaultyRunTime& faulty, RecordingHost& host) {
    faulty.RefuseRenames.insert(folder_.PathOf(order_[k]));
    RunShortToLong(faulty, host);
    // Unlike a failed read, a refused rename does not stop the run: only file k keeps its short
    // name, and it still gets an outcome.
    EXPECT_EQ(folder_.Names(), Expected([k](std::size_t i) { return i != k; }));
    EXPECT_EQ(host.Outcomes.size(), order_.size());
    EXPECT_FALSE(host.Outcomes[k].Renamed());
  });
}

// A folder search that breaks off with an error after a few entries.
class BrokenSearch : public RunTimeWrapper {
 public:
  BrokenSearch() : RunTimeWrapper(RunTime::Default()) {}
  OpenedFolder OpenFolder(const std::string& runFolder) override {
    struct BrokenFolder : FolderWrapper {
      using FolderWrapper::FolderWrapper;
      std::unique_ptr<FolderSearch> FindFirst(const std::string& mask, int attributes) override {
        struct Search : FolderSearch {
          std::unique_ptr<FolderSearch> real;
          int left = 3;
          bool Next(std::string& name) override {
            // left is compared before it is lowered, so calls 1 to 3 reach the real search and the
            // fourth throws.
            if (left-- == 0) throw std::runtime_error("search broke off");
            return real->Next(name);
          }
        };
        auto search = std::make_unique<Search>();
        // The qualified name calls the base's version; a plain FindFirst would call this override
        // again without end.
        search->real = FolderWrapper::FindFirst(mask, attributes);
        return search;
      }
    };
    return OpenWrapped<BrokenFolder>(runFolder);
  }
};

TEST_F(FaultSweepTest, SearchErrorRenamesNothingAndStillRereads) {
  BrokenSearch broken;
  RecordingHost host(folder_.Path());
  EXPECT_THROW(RunShortToLong(broken, host), std::runtime_error);
  EXPECT_EQ(folder_.Names(), Expected([](std::size_t) { return false; }));
  // The search fails before the first rename, so there is no "end" event, only the reread.
  EXPECT_EQ(host.Events, Names{"reread"});
}

}  // namespace
}  // namespace hizuke

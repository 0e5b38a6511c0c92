// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "engine/DatedName.h"
#include "platform/runtime/RunTime.h"
#include "tests/support/RunProgram.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/SearchOrder.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::ProgramLimits;
using test::TempFolder;
using Names = std::vector<std::string>;

// Unsigned 64-bit on purpose: 5 * kGiB is 5,368,709,120, more than 32 bits can hold.
constexpr std::uint64_t kGiB = 1ull << 30;
// The tag's count is 946684800 (midnight UTC on 2000-01-01) plus 36000 seconds, hence the
// "2000-01-01 10;00 " these tests look for.
const std::string kPictureBytes = "\xFF\xD8TimeDate:946720800\r";

// What a run of short-to-long does on meeting the entry. Skipped leaves it under its own name and
// goes on; OpenError ends the run there with exit code 1. RenamedOrReadError is for a race that
// may go either way.
enum class Ends { Renamed, Skipped, OpenError, RenamedOrReadError };

// Extending by ftruncate writes no data, so even 5 GiB takes almost no room and reads back as
// zeros. A failed ASSERT returns from this helper only; the calling test goes on.
void MakeSparse(const TempFolder& folder, const std::string& name, std::uint64_t size) {
  const int fd = open(folder.PathOf(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
  close(fd);
}

// Something that changes the entry while the run goes on; it stops when destroyed.
class Meddler {
 public:
  Meddler() = default;
  // The descriptor is opened before the thread starts and outlives it. Writing begins at offset 0,
  // so for a 4 MiB file the first 64 chunks cover what is there and the later ones lengthen it.
  Meddler(const TempFolder& folder, const std::string& name, bool grow) {
    fd_ = open(folder.PathOf(name).c_str(), O_WRONLY);
    thread_ = std::thread([this, grow] {
      const std::string chunk(64 * 1024, 'g');
      for (int chunks = 0; !stop_ && chunks < 1024; ++chunks) {  // at most 64 MiB more
        if (grow) {
          if (write(fd_, chunk.data(), chunk.size()) < 0) break;
        } else {
          // The pause gives the program time to start; the file is then cut to one byte, once.
          // Whether that falls before, during or after its reading is left to chance.
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          if (ftruncate(fd_, 1) != 0) break;
          return;
        }
      }
    });
  }
  // Join before close: the thread uses fd_ until it ends. A default-made Meddler has neither
  // thread nor descriptor, and both checks pass it by.
  ~Meddler() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// One entry and its expected end. `make` puts it in the folder under `name`, beside three ordinary
// pictures.
struct Hostile {
  const char* title;
  std::string name;
  std::function<void(const TempFolder&, const std::string&)> make;
  Ends ends;
  ProgramLimits limits = {};
  int meddle = 0;  // 1: grows during the run, -1: shrinks
};

// A file is read a piece at a time, so that a file of any size fits in memory this small.
ProgramLimits SixtyFourMebibytesOfMemory() {
#if defined(HIZUKE_UNDER_ASAN)
  // The sanitizer reserves far more address space than such a limit leaves; its own
  // allocation cap stands in for it, but only for the heap.
  return {60, 0, {"ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=64"}};
#else
  return {60, 64 << 20, {}};
#endif
}

std::vector<Hostile> Cases() {
  // These helpers capture by value, as the functions they return are called after Cases() has
  // returned.
  auto link = [](std::string target) {
    return [target](const TempFolder& f, const std::string& n) { f.MakeSymlink(n, target); };
  };
  auto file = [](std::string bytes) {
    return [bytes](const TempFolder& f, const std::string& n) { f.WriteFile(n, bytes); };
  };
  auto sparse = [](std::uint64_t size) {
    return [size](const TempFolder& f, const std::string& n) { MakeSparse(f, n, size); };
  };
  // The 255-byte name is 251 + 4, the longest Linux file systems commonly take; the 17 bytes of a
  // date in front would make it 272, so it is kept. The empty, growing and sparse files hold no
  // tag, yet still have to get a dated name.
  std::vector<Hostile> cases = {
      {"FIFO", "fifo.jpg", [](auto& f, auto& n) { f.MakeFifo(n); }, Ends::OpenError},
      {"socket", "sock.jpg", [](auto& f, auto& n) { f.MakeSocket(n); }, Ends::OpenError},
      {"link to /dev/zero", "zero.jpg", link("/dev/zero"), Ends::OpenError},
      {"link to /dev/null", "null.jpg", link("/dev/null"), Ends::OpenError},
      {"link loop", "loop.jpg", link("loop.jpg"), Ends::OpenError},
      {"dangling link", "gone.jpg", link("nowhere"), Ends::OpenError},
      {"folder", "dir.jpg", [](auto& f, auto& n) { f.MakeFolder(n); }, Ends::OpenError},
      {"zero-byte file", "empty.jpg", file(""), Ends::Renamed},
      {"invalid UTF-8", "\xFF\xFE\x80.jpg", file(kPictureBytes), Ends::Renamed},
      {"newline", "new\nline.jpg", file(kPictureBytes), Ends::Renamed},
      {"255 bytes", std::string(251, 'x') + ".jpg", file(kPictureBytes), Ends::Skipped},
      {"growing", "grow.jpg", file(std::string(4 << 20, 'x')), Ends::Renamed, {}, 1},
      {"shrinking", "shrink.jpg", sparse(kGiB), Ends::RenamedOrReadError, {}, -1},
      {"5 GiB sparse, 64 MiB of memory", "huge.jpg", sparse(5 * kGiB), Ends::Renamed,
       SixtyFourMebibytesOfMemory()},
  };
  return cases;
}

// Only the short part is compared, since a file without a tag gets a date the test does not know:
// any dated form of "huge.jpg" will do.
bool HasDatedFormOf(const Names& names, const std::string& shortName) {
  for (const std::string& name : names) {
    if (IsDatedName(name) && ShortNameOf(name) == shortName) return true;
  }
  return false;
}

bool Has(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Renamed up to `stop` in search order, unchanged from there on.
void ExpectStoppedAt(const Names& order, const Names& after, const std::string& stop) {
  // Once set, `reached` stays set, and the stopping entry counts as unchanged. With the order a,
  // fifo, b, c, only a must be dated.
  bool reached = false;
  for (const std::string& name : order) {
    reached = reached || name == stop;
    EXPECT_EQ(Has(after, name), reached) << testing::PrintToString(name);
    EXPECT_EQ(HasDatedFormOf(after, name), !reached) << testing::PrintToString(name);
  }
}

TEST(HostileEntriesTest, EachEndsAsItShouldWithinSeconds) {
  for (const Hostile& c : Cases()) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) folder.WriteFile(name, kPictureBytes);
    c.make(folder, c.name);
    // Taken before the run, which changes the names, and after the entry is made, so that its
    // place among the pictures is known.
    const Names order = RunOrder(folder);
    // Built in place from either arm: a Meddler can be neither copied nor moved, and its thread
    // holds `this`.
    Meddler meddler = c.meddle == 0 ? Meddler() : Meddler(folder, c.name, c.meddle > 0);
    ProgramLimits limits = c.limits;
    limits.Seconds = 60;
    const auto result =
        test::RunProgram({HIZUKE_CLI_PATH, "short-to-long", folder.Path()}, "/", limits);
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Signal, 0) << "crashed";
    const Names after = folder.Names();
    // Whatever the end, no entry is lost or doubled.
    EXPECT_EQ(after.size(), order.size());
    // The picture has one of these names, depending on whether the run stopped before it; its
    // bytes must be the same under both.
    for (const std::string name : {"a.jpg", "2000-01-01 10;00 a.jpg"}) {
      if (Has(after, name)) {
        EXPECT_EQ(folder.ReadFile(name), kPictureBytes);
      }
    }

    const std::string named = "hizuke-cli: " + folder.PathOf(c.name) + ": ";
    // The whole error output is compared, so a further message beside this one does not pass as a
    // read error.
    const bool readError = result.Err == named + "ｽﾄﾘｰﾑからの読み込みｴﾗｰ.\n";
    switch (c.ends) {
      case Ends::RenamedOrReadError:
        if (readError) {
          EXPECT_EQ(result.ExitCode, 1);
          ExpectStoppedAt(order, after, c.name);
          break;
        }
        // Without the read error, the shrunken file must meet all that Renamed asks.
        [[fallthrough]];
      case Ends::Renamed:
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        for (const std::string& name : order) EXPECT_TRUE(HasDatedFormOf(after, name));
        break;
      case Ends::Skipped:
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_TRUE(Has(after, c.name));
        EXPECT_EQ(after.size(), 4u);
        break;
      case Ends::OpenError:
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err, named + "ﾌｧｲﾙ " + folder.PathOf(c.name) + " は開けません.\n");
        ExpectStoppedAt(order, after, c.name);
        break;
    }
  }
}

#if !defined(HIZUKE_UNDER_ASAN)
// Reading 5 GiB of holes takes some seconds; the case above, with little memory, stands in for
// it under the sanitizer.
TEST(HostileEntriesTest, FiveGibibyteFileIsReadWhole) {
  TempFolder folder;
  MakeSparse(folder, "huge.jpg", 5 * kGiB);
  const auto result =
      test::RunProgram({HIZUKE_CLI_PATH, "short-to-long", folder.Path()}, "/", {120, 0, {}});
  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  const Names after = folder.Names();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(HasDatedFormOf(after, "huge.jpg"));
}
#endif

// Kinds that end short-to-long with an open error are renamed here without one: the short name
// comes from the dated name alone.
TEST(HostileEntriesTest, LongToShortRenamesEveryKindOfEntry) {
  TempFolder folder;
  const std::string prefix = "2000-01-01 10;00 ";
  folder.MakeFifo(prefix + "fifo.jpg");
  folder.MakeSocket(prefix + "sock.jpg");
  folder.MakeSymlink(prefix + "zero.jpg", "/dev/zero");
  folder.MakeSymlink(prefix + "gone.jpg", "nowhere");
  folder.MakeFolder(prefix + "dir.jpg");
  const auto result = test::RunProgram({HIZUKE_CLI_PATH, "long-to-short", folder.Path()}, "/");
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(folder.Names(), (Names{"dir.jpg", "fifo.jpg", "gone.jpg", "sock.jpg", "zero.jpg"}));
  char target[64] = {};
  // readlink adds no terminator; the zeroed array and the byte held back supply it. The target
  // shows that the link itself was renamed, not followed.
  ASSERT_GT(readlink(folder.PathOf("zero.jpg").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "/dev/zero");
}

}  // namespace
}  // namespace hizuke

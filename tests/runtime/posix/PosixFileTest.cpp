// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/CaptureTime.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/posix/PosixParts.h"
#include "tests/support/Opened.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::LocalTime;
using test::Opened;
using test::ScopedTimeZone;
using test::TempFolder;

TEST(PosixReadTest, ReadsThroughALinkToARegularFile) {
  TempFolder folder;
  const std::string bytes = "\xFF\xD8 the target's bytes";
  folder.WriteFile("big.jpg", bytes);
  folder.MakeSymlink("link.jpg", "big.jpg");
  EXPECT_EQ(Opened(folder.Path())->ReadWholeFile("link.jpg").View(), bytes);
}

// What a piece-by-piece read showed: where its buffer was, and how much of it each time,
// checked against the file's bytes as each piece arrived.
class PieceRecorder final : public ReadObserver {
 public:
  explicit PieceRecorder(std::string_view expected) : expected_(expected) {}
  void Arrived(std::string_view filled) override {
    EXPECT_TRUE(Sizes.empty() || filled.data() == Data) << "the buffer moved";
    EXPECT_EQ(filled, expected_.substr(0, filled.size()));
    Data = filled.data();
    Sizes.push_back(filled.size());
  }
  std::vector<std::size_t> Sizes;
  const char* Data = nullptr;

 private:
  std::string_view expected_;
};

TEST(PosixReadTest, ObservedReadShowsEveryPieceAsItArrives) {
  TempFolder folder;
  const std::size_t piece = posix::ReadPieceSize;
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, piece, piece + 1, 12 * piece + 17}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 4099);
    folder.WriteFile("a.jpg", bytes);
    PieceRecorder recorder(bytes);
    const TMemoryStream stream = Opened(folder.Path())->ReadWholeFileObserved("a.jpg", recorder);
    EXPECT_EQ(stream.View(), bytes) << size;
    if (size == 0) continue;
    EXPECT_EQ(recorder.Data, stream.View().data()) << "shown some other buffer";
    ASSERT_FALSE(recorder.Sizes.empty());
    EXPECT_EQ(recorder.Sizes.back(), size);
    for (std::size_t i = 0; i < recorder.Sizes.size(); ++i) {
      const std::size_t before = i == 0 ? 0 : recorder.Sizes[i - 1];
      EXPECT_GT(recorder.Sizes[i], before) << size;
      EXPECT_LE(recorder.Sizes[i] - before, posix::ReadPieceSize) << size;
    }
  }
}

// How many of the file's pages are in the page cache.
std::size_t ResidentPages(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) return 0;
  const auto size = static_cast<std::size_t>(status.st_size);
  void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return 0;
  std::vector<unsigned char> pages((size + 4095) / 4096);
  std::size_t resident = 0;
  if (mincore(map, size, pages.data()) == 0) {
    for (const unsigned char page : pages) resident += page & 1;
  }
  munmap(map, size);
  return resident;
}

// Drops the file's pages from the page cache; false where the file system keeps them.
bool Evict(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
  return ResidentPages(path) == 0;
}

TEST(PosixReadAheadTest, StartsReadingAFileThatIsNotCached) {
  TempFolder folder;
  folder.WriteFile("cold.jpg", std::string(4 * 1024 * 1024, 'x'));
  const std::string path = folder.PathOf("cold.jpg");
  if (!Evict(path)) GTEST_SKIP() << "this file system keeps its pages";
  const auto held = Opened(folder.Path());
  const int descriptors = test::OpenDescriptorCount();
  held->WillRead("cold.jpg");
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  // The kernel reads in the background, behind whatever else the machine is reading: it has
  // started when any of the pages arrives, which nothing but the hint asked for.
  for (int i = 0; i < 1000 && ResidentPages(path) == 0; ++i) usleep(10000);
  EXPECT_GT(ResidentPages(path), 0u);
}

TEST(PosixReadAheadTest, AnythingButARegularFileIsLeftAlone) {
  TempFolder folder;
  std::vector<std::string> names = test::MakeEntriesThatAreNoFiles(folder);
  folder.WriteFile("empty.jpg", "");
  names.push_back("empty.jpg");
  const auto held = Opened(folder.Path());
  const int descriptors = test::OpenDescriptorCount();
  for (const std::string& name : names) held->WillRead(name);
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

DateTimeFields LastWrite(const TempFolder& folder, const std::string& name) {
  const auto packed = Opened(folder.Path())->LastWriteDosTime(name);
  if (!packed) return {};
  return DecodeDateTime(FileDateToDateTime(*packed));
}

// The time a file without a tag is dated by: the read learns it as it opens a file that is
// no link, and asks for it otherwise.
DateTimeFields DatedByItsRead(const TempFolder& folder, const std::string& name) {
  const CaptureTime capture = ReadCaptureTime(*Opened(folder.Path()), name);
  EXPECT_EQ(capture.Source, TimeSource::FromLastWrite);
  return DecodeDateTime(capture.Time);
}

// The zone is the one in force at each call: a program whose TZ changes reads the same file
// in its new zone.
TEST(PosixFileTimeTest, EachCallTakesTheZoneInForce) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "");
  std::time_t instant;
  {
    const ScopedTimeZone tokyo("JST-9");
    instant = LocalTime(2003, 5, 6, 10, 31, 59);
    folder.SetLastWrite("a.jpg", instant);
    EXPECT_EQ(LastWrite(folder, "a.jpg"), (DateTimeFields{2003, 5, 6, 10, 31, 58, 0}));
    EXPECT_EQ(DatedByItsRead(folder, "a.jpg"), (DateTimeFields{2003, 5, 6, 10, 31, 58, 0}));
  }
  const ScopedTimeZone utc("UTC0");
  EXPECT_EQ(LastWrite(folder, "a.jpg"), (DateTimeFields{2003, 5, 6, 1, 31, 58, 0}));
  EXPECT_EQ(DatedByItsRead(folder, "a.jpg"), (DateTimeFields{2003, 5, 6, 1, 31, 58, 0}));
}

TEST(PosixFileTimeTest, ALinkHasItsOwnTime) {
  const ScopedTimeZone utc("UTC0");
  TempFolder folder;
  folder.WriteFile("target.jpg", "");
  folder.MakeSymlink("link.jpg", "target.jpg");
  folder.SetLastWrite("target.jpg", LocalTime(2001, 1, 1, 0, 0, 0));
  folder.SetLastWrite("link.jpg", LocalTime(2002, 2, 2, 2, 2, 2));
  EXPECT_EQ(LastWrite(folder, "link.jpg").Year, 2002);
  EXPECT_EQ(LastWrite(folder, "target.jpg").Year, 2001);
  EXPECT_EQ(DatedByItsRead(folder, "link.jpg").Year, 2002);
  EXPECT_EQ(DatedByItsRead(folder, "target.jpg").Year, 2001);
}

}  // namespace
}  // namespace hizuke

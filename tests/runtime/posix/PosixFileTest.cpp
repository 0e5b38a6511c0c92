// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/CaptureTime.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/posix/PosixParts.h"
#include "tests/support/Opened.h"
#include "tests/support/PosixSeams.h"
#include "tests/support/ReadWhole.h"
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
  EXPECT_EQ(test::ReadWholeFile(*Opened(folder.Path()), "link.jpg"), bytes);
}

// A file of any number of pieces is read in order, each piece at most the size asked for.
TEST(PosixReadTest, ReadsAFileOfManyPiecesInOrder) {
  TempFolder folder;
  const std::size_t piece = ReadPieceSize;
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, piece, piece + 1, 12 * piece + 17}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 4099);
    folder.WriteFile("a.jpg", bytes);
    EXPECT_EQ(test::ReadWholeFile(*Opened(folder.Path()), "a.jpg", piece), bytes) << size;
  }
}

// Both ways a folder opens only regular files: the kernel's flag for it, wherever the kernel
// has it (else the look), and the look first (O_PATH, fstat, the reopening through /proc).
enum class Way { Default, LookFirst };

const char* NameOf(Way way) { return way == Way::Default ? "Default" : "LookFirst"; }
void PrintTo(Way way, std::ostream* out) { *out << NameOf(way); }

std::unique_ptr<Folder> OpenedThe(Way way, const std::string& path) {
  if (way == Way::Default) return Opened(path);
  OpenedFolder folder = test::PosixSeams::OpenFolderLookingFirst(path + "/");
  EXPECT_TRUE(folder) << path;
  return folder.Take();
}

class PosixOpenTest : public testing::TestWithParam<Way> {};

INSTANTIATE_TEST_SUITE_P(BothWays, PosixOpenTest, testing::Values(Way::Default, Way::LookFirst),
                         [](const auto& way) { return NameOf(way.param); });

// A regular file, and one through a link, is opened and read; anything else is the open
// error, and no descriptor stays open either way.
TEST_P(PosixOpenTest, OnlyRegularFilesAreOpened) {
  TempFolder folder;
  std::vector<std::string> refused = test::MakeEntriesThatAreNoFiles(folder);
  folder.MakeSocket("sock.jpg");
  refused.push_back("sock.jpg");
  // The suite runs as root, which may make a device node of its own.
  if (mknod(folder.PathOf("tty.jpg").c_str(), S_IFCHR | 0600, makedev(5, 0)) == 0) {
    refused.push_back("tty.jpg");
  }
  folder.WriteFile("a.jpg", "the file's bytes");
  folder.MakeSymlink("link.jpg", "a.jpg");
  const auto held = OpenedThe(GetParam(), folder.Path());
  const int descriptors = test::OpenDescriptorCount();
  EXPECT_EQ(test::ReadWholeFile(*held, "a.jpg"), "the file's bytes");
  EXPECT_EQ(test::ReadWholeFile(*held, "link.jpg"), "the file's bytes");
  for (const std::string& name : refused) {
    EXPECT_THROW(held->OpenSequential(name), EFOpenError) << name;
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

// Whether the process waits in an open (its system call, as /proc shows it).
bool WaitsInOpen(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  syscall >> number;
  return number == SYS_openat || number == SYS_open;
}

// A writer waits in its open of a FIFO until a reader opens it: a refused FIFO keeps it
// waiting, as it would were the run not there.
TEST_P(PosixOpenTest, AFifosWaitingWriterWaitsOn) {
  TempFolder folder;
  folder.MakeFifo("fifo.jpg");
  const std::string fifo = folder.PathOf("fifo.jpg");
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    _exit(fd >= 0 ? 0 : 1);
  }
  const auto waited = [&](auto until) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!until() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return until();
  };
  EXPECT_TRUE(waited([&] { return WaitsInOpen(writer); }));
  EXPECT_THROW(OpenedThe(GetParam(), folder.Path())->OpenSequential("fifo.jpg"), EFOpenError);
  // A writer let on would end within moments.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int status = 0;
  EXPECT_EQ(waitpid(writer, &status, WNOHANG), 0) << "the writer was let on";
  kill(writer, SIGKILL);
  waitpid(writer, &status, 0);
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

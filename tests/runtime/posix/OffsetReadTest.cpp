// SPDX-License-Identifier: MIT
// A file read at offsets (Folder::OpenRandomAccess) gives the bytes it held at the open, up to
// the size it had then, at any offset a 64-bit file allows; a byte that is gone by the time it
// is read, or a read that fails, is the read error, and no descriptor is left open. A read
// interrupted by a signal is tried again. Opened as a sequential read is: only a regular file,
// with or without the kernel's flag for it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/RunTime.h"
#include "tests/support/Opened.h"
#include "tests/support/PosixSeams.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::Opened;
using test::TempFolder;
using testing::ThrowsMessage;

const std::string kReadError = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";

std::string Numbered(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

std::string ReadAt(RandomAccessFile& file, std::uint64_t offset, std::size_t size) {
  std::string into(size, '\0');
  into.resize(file.ReadAt(offset, into.data(), size));
  return into;
}

std::unique_ptr<Folder> ReadingAtWith(const std::string& path, posix::ReadAtCall readAt) {
  OpenedFolder folder = test::PosixSeams::OpenFolderReadingAtWith(path + "/", readAt);
  EXPECT_TRUE(folder) << path;
  return folder.Take();
}

// What the file held at the open is what is read: a byte cut away afterwards is the read
// error, one still there is read, and one written past the old end is not the file's.
TEST(OffsetReadTest, AFileChangedAfterItsOpenGivesItsBytesAsTheyWereOrTheReadError) {
  TempFolder folder;
  const std::string bytes = Numbered(100000);
  folder.WriteFile("a.heic", bytes);
  const std::string path = folder.PathOf("a.heic");
  const auto held = Opened(folder.Path());
  const int descriptors = test::OpenDescriptorCount();
  {
    const std::unique_ptr<RandomAccessFile> file = held->OpenRandomAccess("a.heic");
    ASSERT_EQ(truncate(path.c_str(), 50000), 0);
    EXPECT_EQ(ReadAt(*file, 40000, 100), bytes.substr(40000, 100));
    EXPECT_EQ(ReadAt(*file, 49990, 100), bytes.substr(49990, 10));  // as much as is there
    EXPECT_THAT([&] { ReadAt(*file, 60000, 100); }, ThrowsMessage<EReadError>(kReadError));
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(80000, 'g');
    EXPECT_EQ(file->Size(), bytes.size());
    EXPECT_EQ(ReadAt(*file, 99990, 100), std::string(10, 'g'));
    EXPECT_EQ(ReadAt(*file, 100000, 100), "");
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

// Offsets past 4 GiB reach the kernel whole: a hole, then the bytes written there.
TEST(OffsetReadTest, OffsetsPastFourGibibytesAreReadThere) {
  TempFolder folder;
  const std::string path = folder.PathOf("far.heic");
  const off_t far = (off_t{1} << 32) + 12345;
  folder.WriteFile("far.heic", "head");
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "tail", 4, far), 4);
  close(fd);
  const auto file = Opened(folder.Path())->OpenRandomAccess("far.heic");
  EXPECT_EQ(file->Size(), static_cast<std::uint64_t>(far) + 4);
  EXPECT_EQ(ReadAt(*file, static_cast<std::uint64_t>(far), 10), "tail");
  EXPECT_EQ(ReadAt(*file, static_cast<std::uint64_t>(far) - 2, 4), std::string("\0\0ta", 4));
  EXPECT_EQ(ReadAt(*file, 0, 4), "head");
}

// A read that fails as a failing device's does is the read error at once, wherever it falls;
// one a signal interrupted before it read anything is tried again, as often as it takes.
TEST(OffsetReadTest, AFailedReadIsTheReadErrorAndAnInterruptedOneIsTriedAgain) {
  TempFolder folder;
  const std::string bytes = Numbered(10000);
  folder.WriteFile("a.heic", bytes);
  static int calls = 0;
  const auto failing = [](int, void*, std::size_t, off_t) -> ssize_t {
    ++calls;
    errno = EIO;
    return -1;
  };
  const int descriptors = test::OpenDescriptorCount();
  {
    const auto file = ReadingAtWith(folder.Path(), failing)->OpenRandomAccess("a.heic");
    EXPECT_THAT([&] { ReadAt(*file, 5000, 10); }, ThrowsMessage<EReadError>(kReadError));
    EXPECT_EQ(calls, 1);
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  calls = 0;
  const auto interrupted = [](int fd, void* into, std::size_t size, off_t at) -> ssize_t {
    if (calls++ % 3 != 2) {
      errno = EINTR;
      return -1;
    }
    return pread(fd, into, size, at);
  };
  const auto file = ReadingAtWith(folder.Path(), interrupted)->OpenRandomAccess("a.heic");
  EXPECT_EQ(ReadAt(*file, 9000, 100), bytes.substr(9000, 100));
  EXPECT_EQ(ReadAt(*file, 3, 5), bytes.substr(3, 5));
  EXPECT_EQ(calls, 6);
}

// On a kernel without openat2's flag for regular files, the entry is looked at first and its
// regular file opened through /proc/self/fd: a link is followed to its file, anything else
// is the open error.
TEST(OffsetReadTest, LookingFirstOpensRegularFilesAndLinksToThemOnly) {
  TempFolder folder;
  folder.WriteFile("a.heic", "bytes");
  folder.MakeSymlink("link.heic", "a.heic");
  const std::vector<std::string> none = test::MakeEntriesThatAreNoFiles(folder);
  OpenedFolder opened = test::PosixSeams::OpenFolderLookingFirst(folder.Path() + "/");
  ASSERT_TRUE(opened);
  for (const char* name : {"a.heic", "link.heic"}) {
    EXPECT_EQ(ReadAt(*opened->OpenRandomAccess(name), 1, 10), "ytes") << name;
  }
  const int descriptors = test::OpenDescriptorCount();
  for (const std::string& name : none) {
    EXPECT_THAT([&] { opened->OpenRandomAccess(name); },
                ThrowsMessage<EFOpenError>(FileOpenMessage(folder.PathOf(name))))
        << name;
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

}  // namespace
}  // namespace hizuke

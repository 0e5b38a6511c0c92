// SPDX-License-Identifier: MIT
// A file is read to its end, piece by piece, through one buffer. A file that changes while it
// is read gives the bytes it held at the open, or the read error when it can no longer give
// them all; a read that fails partway is the read error too, and no descriptor is left open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/CaptureTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/RunTime.h"
#include "platform/runtime/posix/PosixParts.h"
#include "tests/support/Opened.h"
#include "tests/support/PosixSeams.h"
#include "tests/support/ReadWhole.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

class WholeFileReadTest : public testing::Test {
 protected:
  // The folder at `path`, opened as a run opens it, whose files are read with `read`.
  static std::unique_ptr<Folder> ReadingWith(const std::string& path, posix::ReadCall read) {
    OpenedFolder folder = test::PosixSeams::OpenFolderReadingWith(path + "/", read);
    EXPECT_TRUE(folder) << path;
    return folder.Take();
  }
};

using test::Opened;
using test::TempFolder;
using testing::ThrowsMessage;

constexpr std::size_t kPiece = ReadPieceSize;

// Bytes like a picture's, with no tag unless one is planted.
std::string PictureBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 12));
  return bytes;
}

void CutTo(const std::string& path, std::size_t size) {
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
}

void Append(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// A file that runs `action` once, when at least `read` of its bytes have been read (1: after
// the first piece; its size: after the last), or when a read has found its end (0).
class ActingFile final : public SequentialFile {
 public:
  ActingFile(std::unique_ptr<SequentialFile> file, std::size_t read, std::function<void()> action)
      : file_(std::move(file)), read_(read), action_(std::move(action)) {}
  std::size_t Read(char* into, std::size_t size) override {
    const std::size_t got = file_->Read(into, size);
    done_ += got;
    if (action_ && (read_ == 0 ? got == 0 : done_ >= read_)) std::exchange(action_, nullptr)();
    return got;
  }
  std::optional<std::uint32_t> LastWriteDosTime() const override {
    return file_->LastWriteDosTime();
  }

 private:
  std::unique_ptr<SequentialFile> file_;
  std::size_t read_;
  std::function<void()> action_;
  std::size_t done_ = 0;
};

// Reads through the real layer, changing the file (`change` on its path) once `read` of its
// bytes have been read, as ActingFile has it.
class ChangingFolder final : public FolderWrapper {
 public:
  ChangingFolder(const std::string& folder, std::size_t read,
                 std::function<void(const std::string&)> change)
      : FolderWrapper(Opened(folder)), read_(read), change_(std::move(change)) {}

  std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) override {
    const std::string path = Path() + name;
    return std::make_unique<ActingFile>(Target().OpenSequential(name), read_,
                                        [this, path] { change_(path); });
  }

 private:
  std::size_t read_;
  std::function<void(const std::string&)> change_;
};

const std::string kReadError = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";

TEST_F(WholeFileReadTest, AFileCutShortWhileItIsReadIsTheReadError) {
  TempFolder folder;
  const std::string path = folder.PathOf("a.jpg");
  const int descriptors = test::OpenDescriptorCount();
  struct Cut {
    std::size_t Size, To;
  };
  // Cut to nothing, inside the piece already read, inside a later piece, and by the last
  // byte alone.
  for (const Cut cut : {Cut{3 * kPiece, 0}, Cut{3 * kPiece, kPiece / 2},
                        Cut{3 * kPiece + 100, 2 * kPiece + 4097}, Cut{kPiece + 1, kPiece}}) {
    folder.WriteFile("a.jpg", PictureBytes(cut.Size));
    ChangingFolder cutter(folder.Path(), 1,
                          [&](const std::string& cutting) { CutTo(cutting, cut.To); });
    EXPECT_THAT([&] { test::ReadWholeFile(cutter, "a.jpg", kPiece); },
                ThrowsMessage<EReadError>(kReadError))
        << cut.Size << " cut to " << cut.To;
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

// What the file held at the open is read, and nothing that was written after: a tag in the
// bytes written while it was read is not the file's.
TEST_F(WholeFileReadTest, AFileThatGrowsWhileItIsReadIsReadToItsSizeAtTheOpen) {
  TempFolder folder;
  const std::string path = folder.PathOf("a.jpg");
  for (const std::size_t size : {std::size_t{100}, kPiece, 3 * kPiece + 17}) {
    const std::string bytes = PictureBytes(size);
    folder.WriteFile("a.jpg", bytes);
    ChangingFolder grower(folder.Path(), 1, [](const std::string& growing) {
      Append(growing, std::string(kPiece, 'g') + "TimeDate:946720800\r");
    });
    EXPECT_EQ(test::ReadWholeFile(grower, "a.jpg", kPiece), bytes) << size;
    folder.WriteFile("a.jpg", bytes);
    ChangingFolder tagger(folder.Path(), 1,
                          [](const std::string& grown) { Append(grown, "TimeDate:946720800\r"); });
    EXPECT_EQ(ReadCaptureTime(tagger, "a.jpg").Source, TimeSource::FromLastWrite) << size;
  }
}

// A read that fails at the given offset of the file, as a device that cannot deliver a
// block does; the reads before it are the real ones.
class FailingReads {
 public:
  explicit FailingReads(std::size_t at) {
    failAt = at;
    readSoFar = 0;
  }
  static ssize_t Read(int fd, void* into, std::size_t size) {
    if (readSoFar >= failAt) {
      errno = EIO;
      return -1;
    }
    const ssize_t got = read(fd, into, std::min(size, failAt - readSoFar));
    if (got > 0) readSoFar += static_cast<std::size_t>(got);
    return got;
  }

 private:
  static inline std::size_t failAt = 0;
  static inline std::size_t readSoFar = 0;
};

TEST_F(WholeFileReadTest, AReadThatFailsPartwayIsTheReadError) {
  TempFolder folder;
  const std::string tag = "TimeDate:946720800\r";
  std::string bytes = PictureBytes(3 * kPiece + 5);
  bytes.replace(100, tag.size(), tag);
  folder.WriteFile("a.jpg", bytes);
  const int descriptors = test::OpenDescriptorCount();
  // In the first piece, at a piece's edge, in the last piece; by the layer and by the engine.
  // The tag is found before the failure: it must not win over the error.
  for (const std::size_t at : {std::size_t{0}, std::size_t{4096}, kPiece, 3 * kPiece + 4}) {
    {
      const FailingReads failing(at);
      EXPECT_THAT(
          [&] { test::ReadWholeFile(*ReadingWith(folder.Path(), &FailingReads::Read), "a.jpg"); },
          ThrowsMessage<EReadError>(kReadError))
          << at;
    }
    const FailingReads failing(at);
    EXPECT_THAT([&] { ReadCaptureTime(*ReadingWith(folder.Path(), &FailingReads::Read), "a.jpg"); },
                ThrowsMessage<EReadError>(kReadError))
        << at;
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  EXPECT_EQ(ReadCaptureTime(*Opened(folder.Path()), "a.jpg").Source, TimeSource::FromTag);
}

// A read interrupted by a signal before it read anything is tried again.
TEST_F(WholeFileReadTest, AnInterruptedReadIsTriedAgain) {
  TempFolder folder;
  const std::string bytes = PictureBytes(2 * kPiece + 3);
  folder.WriteFile("a.jpg", bytes);
  static int calls = 0;
  const auto interrupted = [](int fd, void* into, std::size_t size) -> ssize_t {
    if (calls++ % 2 == 0) {
      errno = EINTR;
      return -1;
    }
    return read(fd, into, size);
  };
  EXPECT_EQ(test::ReadWholeFile(*ReadingWith(folder.Path(), interrupted), "a.jpg", kPiece), bytes);
  EXPECT_EQ(calls, 6);  // three pieces, each tried twice
}

// A file cut before all its bytes were read gives the read error, even when its tag was
// found in the bytes read before the cut. Once every byte has been read, the bytes are the
// engine's: a cut after that changes nothing that was read.
TEST_F(WholeFileReadTest, ACaptureTimeFromAFileCutWhileItIsReadIsTheReadError) {
  TempFolder folder;
  struct Case {
    std::size_t Size, TagAt;
    std::size_t CutAfter;  // bytes read, as ActingFile counts them
    std::size_t To;
    bool ReadError;
    const char* What;
  };
  const std::size_t lateTag = 2 * kPiece + 100;
  for (const Case& c : {
           Case{3 * kPiece, 100, 1, kPiece, true, "first piece, to a piece"},
           Case{3 * kPiece, 100, 1, 0, true, "first piece, to nothing"},
           Case{3 * kPiece, lateTag, 1, lateTag + 4096, true, "first piece, to past the tag"},
           Case{3 * kPiece, 100, 3 * kPiece, kPiece, false, "last piece, to a piece"},
           Case{3 * kPiece, 100, 0, 0, false, "after the read"},
       }) {
    std::string bytes = PictureBytes(c.Size);
    bytes.replace(c.TagAt, 20, "TimeDate:946720800\r");
    folder.WriteFile("a.jpg", bytes);
    // Uncut, the same file gives its tag's time.
    ASSERT_EQ(ReadCaptureTime(*Opened(folder.Path()), "a.jpg").Source, TimeSource::FromTag)
        << c.What;
    ChangingFolder cutting(folder.Path(), c.CutAfter,
                           [&](const std::string& cut) { CutTo(cut, c.To); });
    if (c.ReadError) {
      EXPECT_THAT([&] { ReadCaptureTime(cutting, "a.jpg"); }, ThrowsMessage<EReadError>(kReadError))
          << c.What;
    } else {
      EXPECT_EQ(ReadCaptureTime(cutting, "a.jpg").Source, TimeSource::FromTag) << c.What;
    }
  }
}

// Where each read of a file was asked to put its bytes, and how many it was asked for.
class ReadPlaces final : public FolderWrapper {
 public:
  explicit ReadPlaces(const std::string& folder) : FolderWrapper(Opened(folder)) {}
  std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) override {
    return std::make_unique<Recording>(Target().OpenSequential(name), *this);
  }
  std::vector<const char*> Places;
  std::size_t MostAsked = 0;

 private:
  class Recording final : public SequentialFile {
   public:
    Recording(std::unique_ptr<SequentialFile> file, ReadPlaces& log)
        : file_(std::move(file)), log_(log) {}
    std::size_t Read(char* into, std::size_t size) override {
      log_.Places.push_back(into);
      log_.MostAsked = std::max(log_.MostAsked, size);
      return file_->Read(into, size);
    }

   private:
    std::unique_ptr<SequentialFile> file_;
    ReadPlaces& log_;
  };
};

// One small buffer serves every piece of every file, whatever the files' sizes: a run holds
// no more of a file than one piece. A hole costs nothing either: it is read as zeros, piece
// by piece, and a tag after it is found.
TEST_F(WholeFileReadTest, OnePieceBufferServesEveryFileWhateverItsSize) {
  TempFolder folder;
  constexpr std::size_t kMiB = 1024 * 1024;
  const std::string huge = folder.PathOf("huge.jpg");
  folder.WriteFile("huge.jpg", "");
  CutTo(huge, 200 * kMiB);  // a hole, read as zeros
  Append(huge, "TimeDate:946720800\r");
  ReadPlaces places(folder.Path());
  for (const std::size_t size : {std::size_t{100}, 3 * kMiB + 5, std::size_t{7}}) {
    folder.WriteFile("a.jpg", PictureBytes(size));
    EXPECT_EQ(ReadCaptureTime(places, "a.jpg").BytesRead, size);
  }
  const CaptureTime hugeTime = ReadCaptureTime(places, "huge.jpg");
  EXPECT_EQ(hugeTime.Source, TimeSource::FromTag);
  EXPECT_EQ(hugeTime.BytesRead, 200 * kMiB + 19);
  ASSERT_FALSE(places.Places.empty());
  for (const char* place : places.Places) ASSERT_EQ(place, places.Places.front());
  EXPECT_LE(places.MostAsked, kPiece);
}

}  // namespace
}  // namespace hizuke

// SPDX-License-Identifier: MIT
// A file is read whole into its stream, piece by piece. A file that changes while it is read
// gives the bytes it held at the open, or the read error when it can no longer give them all;
// a read that fails partway is the read error too, and no descriptor is left open.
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
#include "platform/runtime/posix/PosixTestHooks.h"
#include "tests/support/Opened.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::Opened;
using test::TempFolder;
using testing::ThrowsMessage;

constexpr std::size_t kPiece = posix::ReadPieceSize;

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

// Runs `action` once, when the read has shown at least `shown` bytes (to `forwardTo` first,
// if any): 1 for the first piece, the file's size for the last.
class OnceShown final : public ReadObserver {
 public:
  OnceShown(std::size_t shown, std::function<void()> action, ReadObserver* forwardTo = nullptr)
      : shown_(shown), action_(std::move(action)), forwardTo_(forwardTo) {}
  void Arrived(std::string_view filled) override {
    if (forwardTo_ != nullptr) forwardTo_->Arrived(filled);
    if (action_ && filled.size() >= shown_) std::exchange(action_, nullptr)();
  }

 private:
  std::size_t shown_;
  std::function<void()> action_;
  ReadObserver* forwardTo_;
};

// What a read showed: the size of every piece as it arrived.
class PieceSizes final : public ReadObserver {
 public:
  void Arrived(std::string_view filled) override { Sizes.push_back(filled.size()); }
  std::vector<std::size_t> Sizes;
};

const std::string kReadError = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";

TEST(WholeFileReadTest, AFileCutShortWhileItIsReadIsTheReadError) {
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
    OnceShown cutter(1, [&] { CutTo(path, cut.To); });
    EXPECT_THAT([&] { Opened(folder.Path())->ReadWholeFileObserved("a.jpg", cutter); },
                ThrowsMessage<EReadError>(kReadError))
        << cut.Size << " cut to " << cut.To;
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

// Reads through the real layer, changing the file (`change` on its path) when the engine's
// observer has seen the first piece or the last, or when the read has returned and before
// the engine looks at the bytes.
class ChangingFolder final : public FolderWrapper {
 public:
  enum class When { AfterTheFirstPiece, AfterTheLastPiece, AfterTheRead };
  ChangingFolder(const std::string& folder, When when,
                 std::function<void(const std::string&)> change)
      : FolderWrapper(Opened(folder)), when_(when), change_(std::move(change)) {}

  TMemoryStream ReadWholeFileObserved(const std::string& name, ReadObserver& observer) override {
    const std::string path = Path() + name;
    const std::size_t size = std::filesystem::file_size(path);
    OnceShown changer(
        when_ == When::AfterTheFirstPiece ? 1 : size,
        when_ == When::AfterTheRead ? std::function<void()>() : [&] { change_(path); }, &observer);
    TMemoryStream stream = Target().ReadWholeFileObserved(name, changer);
    if (when_ == When::AfterTheRead) change_(path);
    return stream;
  }

 private:
  When when_;
  std::function<void(const std::string&)> change_;
};

// What the file held at the open is read, and nothing that was written after: a tag in the
// bytes written while it was read is not the file's.
TEST(WholeFileReadTest, AFileThatGrowsWhileItIsReadIsReadToItsSizeAtTheOpen) {
  TempFolder folder;
  const std::string path = folder.PathOf("a.jpg");
  for (const std::size_t size : {std::size_t{100}, kPiece, 3 * kPiece + 17}) {
    const std::string bytes = PictureBytes(size);
    folder.WriteFile("a.jpg", bytes);
    OnceShown grower(1, [&] { Append(path, std::string(kPiece, 'g') + "TimeDate:946720800\r"); });
    EXPECT_EQ(Opened(folder.Path())->ReadWholeFileObserved("a.jpg", grower).View(), bytes) << size;
    folder.WriteFile("a.jpg", bytes);
    ChangingFolder tagger(folder.Path(), ChangingFolder::When::AfterTheFirstPiece,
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
    posix::SetReadCall(&Read);
  }
  ~FailingReads() { posix::SetReadCall(nullptr); }

 private:
  static ssize_t Read(int fd, char* into, std::size_t size) {
    if (readSoFar >= failAt) {
      errno = EIO;
      return -1;
    }
    const ssize_t got = read(fd, into, std::min(size, failAt - readSoFar));
    if (got > 0) readSoFar += static_cast<std::size_t>(got);
    return got;
  }
  static inline std::size_t failAt = 0;
  static inline std::size_t readSoFar = 0;
};

TEST(WholeFileReadTest, AReadThatFailsPartwayIsTheReadError) {
  TempFolder folder;
  const std::string tag = "TimeDate:946720800\r";
  std::string bytes = PictureBytes(3 * kPiece + 5);
  bytes.replace(100, tag.size(), tag);
  folder.WriteFile("a.jpg", bytes);
  const int descriptors = test::OpenDescriptorCount();
  // In the first piece, at a piece's edge, in the last piece; observed and not. The tag is
  // found before the failure: it must not win over the error.
  for (const std::size_t at : {std::size_t{0}, std::size_t{4096}, kPiece, 3 * kPiece + 4}) {
    {
      const FailingReads failing(at);
      EXPECT_THAT([&] { Opened(folder.Path())->ReadWholeFile("a.jpg"); },
                  ThrowsMessage<EReadError>(kReadError))
          << at;
    }
    const FailingReads failing(at);
    EXPECT_THAT([&] { ReadCaptureTime(*Opened(folder.Path()), "a.jpg"); },
                ThrowsMessage<EReadError>(kReadError))
        << at;
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
  EXPECT_EQ(ReadCaptureTime(*Opened(folder.Path()), "a.jpg").Source, TimeSource::FromTag);
}

// A read interrupted by a signal before it read anything is tried again.
TEST(WholeFileReadTest, AnInterruptedReadIsTriedAgain) {
  TempFolder folder;
  const std::string bytes = PictureBytes(2 * kPiece + 3);
  folder.WriteFile("a.jpg", bytes);
  static int calls = 0;
  posix::SetReadCall([](int fd, char* into, std::size_t size) -> ssize_t {
    if (calls++ % 2 == 0) {
      errno = EINTR;
      return -1;
    }
    return read(fd, into, size);
  });
  PieceSizes pieces;
  const TMemoryStream stream = Opened(folder.Path())->ReadWholeFileObserved("a.jpg", pieces);
  posix::SetReadCall(nullptr);
  EXPECT_EQ(stream.View(), bytes);
  EXPECT_EQ(pieces.Sizes, (std::vector<std::size_t>{kPiece, 2 * kPiece, bytes.size()}));
  EXPECT_EQ(calls, 6);
}

// A file cut before all its bytes were read gives the read error, even when its tag was
// found in the bytes read before the cut. Once every byte has been read, the bytes are the
// stream's own: a cut after that changes nothing that was read.
TEST(WholeFileReadTest, ACaptureTimeFromAFileCutWhileItIsReadIsTheReadError) {
  TempFolder folder;
  using When = ChangingFolder::When;
  struct Case {
    std::size_t Size, TagAt;
    When Cut;
    std::size_t To;
    bool ReadError;
    const char* What;
  };
  const std::size_t lateTag = 2 * kPiece + 100;
  for (const Case& c : {
           Case{3 * kPiece, 100, When::AfterTheFirstPiece, kPiece, true, "first piece, to a piece"},
           Case{3 * kPiece, 100, When::AfterTheFirstPiece, 0, true, "first piece, to nothing"},
           Case{3 * kPiece, lateTag, When::AfterTheFirstPiece, lateTag + 4096, true,
                "first piece, to past the tag"},
           Case{3 * kPiece, 100, When::AfterTheLastPiece, kPiece, false, "last piece, to a piece"},
           Case{3 * kPiece, 100, When::AfterTheRead, 0, false, "after the read"},
       }) {
    std::string bytes = PictureBytes(c.Size);
    bytes.replace(c.TagAt, 20, "TimeDate:946720800\r");
    folder.WriteFile("a.jpg", bytes);
    // Uncut, the same file gives its tag's time.
    ASSERT_EQ(ReadCaptureTime(*Opened(folder.Path()), "a.jpg").Source, TimeSource::FromTag)
        << c.What;
    ChangingFolder cutting(folder.Path(), c.Cut, [&](const std::string& cut) { CutTo(cut, c.To); });
    if (c.ReadError) {
      EXPECT_THAT([&] { ReadCaptureTime(cutting, "a.jpg"); }, ThrowsMessage<EReadError>(kReadError))
          << c.What;
    } else {
      EXPECT_EQ(ReadCaptureTime(cutting, "a.jpg").Source, TimeSource::FromTag) << c.What;
    }
  }
}

// One buffer serves file after file: it grows to the largest file read so far and serves the
// smaller ones after it, so that a run holds no more than the largest file. A file too large
// to be kept between files has memory of its own, given back when its stream ends.
TEST(WholeFileReadTest, OneBufferGrowsToTheLargestFileAndServesTheSmallerOnes) {
  TempFolder folder;
  constexpr std::size_t kMiB = 1024 * 1024;
  const std::vector<std::size_t> sizes = {100, 3 * kMiB + 5, 200, 5 * kMiB + 3, kPiece, 7};
  std::vector<const char*> buffers;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::string bytes = PictureBytes(sizes[i]);
    folder.WriteFile("a.jpg", bytes);
    const TMemoryStream stream = Opened(folder.Path())->ReadWholeFile("a.jpg");
    EXPECT_EQ(stream.View(), bytes) << sizes[i];
    buffers.push_back(stream.View().data());
  }
  EXPECT_EQ(buffers[2], buffers[1]) << "a smaller file after a larger one";
  EXPECT_EQ(buffers[4], buffers[3]);
  EXPECT_EQ(buffers[5], buffers[3]);

  const std::string huge = folder.PathOf("huge.jpg");
  folder.WriteFile("huge.jpg", "");
  CutTo(huge, TMemoryStream::ReusedBufferLimit + 1);  // a hole reads as zeros
  {
    const TMemoryStream stream = Opened(folder.Path())->ReadWholeFile("huge.jpg");
    EXPECT_EQ(stream.View(), std::string(TMemoryStream::ReusedBufferLimit + 1, '\0'));
    EXPECT_NE(stream.View().data(), buffers[3]);
    // The shared buffer is not held by the huge file's stream.
    EXPECT_EQ(Opened(folder.Path())->ReadWholeFile("a.jpg").View().data(), buffers[3]);
  }
  EXPECT_EQ(Opened(folder.Path())->ReadWholeFile("a.jpg").View().data(), buffers[3]);
}

}  // namespace
}  // namespace hizuke

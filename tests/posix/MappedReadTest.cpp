// SPDX-License-Identifier: MIT
// Files too large for the reused buffer are mapped, not copied. A mapped file that is cut
// short under the reader must give the read error, as a short read does, and never SIGBUS.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
#include "tests/support/ExifJpeg.h"
#include "tests/support/Opened.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::Opened;
using test::TempFolder;
using testing::ThrowsMessage;

constexpr std::size_t kPiece = posix::ReadPieceSize;
constexpr std::size_t kMapped = TMemoryStream::ReusedBufferSize + 1;  // the smallest mapped

// Bytes like a picture's, with no tag unless one is planted.
std::string PictureBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 12));
  return bytes;
}

void CutTo(const std::string& path, std::size_t size) {
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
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
  std::size_t BytesRead() const override {
    return forwardTo_ != nullptr ? forwardTo_->BytesRead() : 0;
  }

 private:
  std::size_t shown_;
  std::function<void()> action_;
  ReadObserver* forwardTo_;
};

const std::string kReadError = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";

TEST(MappedReadTest, AFileCutShortWhileItIsReadIsTheReadError) {
  TempFolder folder;
  const std::string path = folder.PathOf("a.jpg");
  const int descriptors = test::OpenDescriptorCount();
  struct Cut {
    std::size_t Size, To;
  };
  // Cut to nothing, inside the first piece (its pages already read), inside a later piece, and
  // by the last byte alone.
  for (const Cut cut : {Cut{3 * kPiece, 0}, Cut{3 * kPiece, kPiece / 2},
                        Cut{3 * kPiece + 100, 2 * kPiece + 4097}, Cut{kMapped, kMapped - 1}}) {
    folder.WriteFile("a.jpg", PictureBytes(cut.Size));
    OnceShown cutter(1, [&] { CutTo(path, cut.To); });
    EXPECT_THAT([&] { Opened(folder.Path())->ReadWholeFileObserved("a.jpg", cutter); },
                ThrowsMessage<EReadError>(kReadError))
        << cut.Size << " cut to " << cut.To;
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

TEST(MappedReadTest, BytesCutAwayAfterTheReadAreNeverTrusted) {
  TempFolder folder;
  const std::string bytes = PictureBytes(2 * kPiece + 5);
  folder.WriteFile("a.jpg", bytes);
  folder.WriteFile("b.jpg", bytes);
  const auto held = Opened(folder.Path());
  const TMemoryStream kept = held->ReadWholeFile("a.jpg");
  const TMemoryStream cut = held->ReadWholeFile("b.jpg");
  CutTo(folder.PathOf("b.jpg"), 0);
  // Looking at the bytes the file no longer has must not end the program.
  EXPECT_EQ(std::string(cut.View()), std::string(bytes.size(), '\0'));
  EXPECT_THAT([&] { cut.CheckStayedReadable(); }, ThrowsMessage<EReadError>(kReadError));
  EXPECT_EQ(kept.View(), bytes);
  EXPECT_NO_THROW(kept.CheckStayedReadable());
}

TEST(MappedReadTest, EverySizeAroundTheMappingsEdgeReadsWhole) {
  TempFolder folder;
  const int descriptors = test::OpenDescriptorCount();
  for (const std::size_t size :
       {kMapped - 1, kMapped, kMapped + 4095, 4 * kPiece, 4 * kPiece + 1}) {
    const std::string bytes = PictureBytes(size);
    folder.WriteFile("a.jpg", bytes);
    const TMemoryStream stream = Opened(folder.Path())->ReadWholeFile("a.jpg");
    EXPECT_EQ(stream.View(), bytes) << size;
    EXPECT_NO_THROW(stream.CheckStayedReadable());
  }
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

// Reads through the real layer, cutting the file when the engine's observer has seen the first
// piece or the last, or when the read has returned and before the engine looks at the bytes.
class CuttingFolder final : public FolderWrapper {
 public:
  enum class When { AfterTheFirstPiece, AfterTheLastPiece, AfterTheRead };
  CuttingFolder(const std::string& path, When when, std::size_t to)
      : FolderWrapper(Opened(path)), when_(when), to_(to) {}

  TMemoryStream ReadWholeFileObserved(const std::string& name, ReadObserver& observer) override {
    const std::string path = Path() + name;
    const std::size_t size = std::filesystem::file_size(path);
    OnceShown cutter(
        when_ == When::AfterTheFirstPiece ? 1 : size,
        when_ == When::AfterTheRead ? std::function<void()>() : [&] { CutTo(path, to_); },
        &observer);
    TMemoryStream stream = Target().ReadWholeFileObserved(name, cutter);
    if (when_ == When::AfterTheRead) CutTo(path, to_);
    return stream;
  }

 private:
  When when_;
  std::size_t to_;
};

TEST(MappedReadTest, ACaptureTimeFromACutFileIsTheReadError) {
  TempFolder folder;
  using When = CuttingFolder::When;
  constexpr std::size_t kNoTag = std::string::npos;
  struct Case {
    std::size_t Size, TagAt;
    When Cut;
    std::size_t To;
    ExifUse Exif;
    const char* What;
  };
  // The tag is found before the cut: it must not win over the error. A tag near the end
  // leaves the scan only the last few pages it did not read. Without a tag, the camera's time
  // read from bytes cut away is no better, nor the last-write time the file would fall back
  // to when those bytes seem to hold none.
  const std::size_t lateTag = 2 * kPiece + 100;
  for (const Case& c : {
           Case{3 * kPiece, 100, When::AfterTheFirstPiece, kPiece, ExifUse::Ignore,
                "first piece, to a piece"},
           Case{3 * kPiece, 100, When::AfterTheFirstPiece, 0, ExifUse::Ignore,
                "first piece, to nothing"},
           Case{3 * kPiece, 100, When::AfterTheLastPiece, kPiece, ExifUse::Ignore,
                "last piece, to a piece"},
           Case{2 * kPiece + 5 * 4096, lateTag, When::AfterTheLastPiece, lateTag + 4096,
                ExifUse::Ignore, "last piece, its last pages, the tag near the end"},
           Case{3 * kPiece, 100, When::AfterTheRead, 0, ExifUse::Ignore, "after the read"},
           Case{3 * kPiece, kNoTag, When::AfterTheRead, 0, ExifUse::Read,
                "after the read, EXIF asked for"},
       }) {
    std::string bytes = PictureBytes(c.Size);
    const std::string exif = test::JpegWith({test::ExifSegment(
        test::TiffBlock(false, {}, {test::DateTimeOriginal("2004:05:06 07:08:09")}))});
    bytes.replace(0, exif.size() - 2, exif.substr(0, exif.size() - 2));  // its EOI left out
    if (c.TagAt != kNoTag) bytes.replace(c.TagAt, 20, "TimeDate:946720800\r");
    folder.WriteFile("a.jpg", bytes);
    // Uncut, the same file gives its tag's time, or its camera's.
    const TimeSource uncut = c.TagAt != kNoTag         ? TimeSource::FromTag
                             : c.Exif == ExifUse::Read ? TimeSource::FromExif
                                                       : TimeSource::FromLastWrite;
    ASSERT_EQ(ReadCaptureTime(*Opened(folder.Path()), "a.jpg", c.Exif).Source, uncut) << c.What;
    CuttingFolder cutting(folder.Path(), c.Cut, c.To);
    EXPECT_THAT([&] { ReadCaptureTime(cutting, "a.jpg", c.Exif); },
                ThrowsMessage<EReadError>(kReadError))
        << c.What;
  }
}

// Whether a file is mapped into this process, by its path.
bool IsMapped(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.size() >= path.size() &&
        line.compare(line.size() - path.size(), path.size(), path) == 0)
      return true;
  }
  return false;
}

// What a read showed: the size of every piece as it arrived.
class PieceSizes final : public ReadObserver {
 public:
  void Arrived(std::string_view filled) override { Sizes.push_back(filled.size()); }
  std::vector<std::size_t> Sizes;
};

// Where no mapping can be had (here: every guard is taken by mappings held at once), a large
// file is copied, piece by piece as they arrive, and one cut short during the copy is the
// read error too.
TEST(MappedReadTest, AFileThatCannotBeMappedIsCopiedPieceByPiece) {
  TempFolder folder;
  std::vector<TMemoryStream> held;
  for (int i = 0; i < 16; ++i) {
    const std::string name = "held" + std::to_string(i) + ".jpg";
    folder.WriteFile(name, PictureBytes(kMapped));
    held.push_back(Opened(folder.Path())->ReadWholeFile(name));
    ASSERT_TRUE(IsMapped(folder.PathOf(name))) << name;
  }
  const std::string path = folder.PathOf("a.jpg");
  const std::string bytes = PictureBytes(3 * kPiece + 17);
  folder.WriteFile("a.jpg", bytes);
  const auto opened = Opened(folder.Path());
  const int descriptors = test::OpenDescriptorCount();
  PieceSizes pieces;
  const TMemoryStream copied = opened->ReadWholeFileObserved("a.jpg", pieces);
  EXPECT_FALSE(IsMapped(path));
  EXPECT_EQ(copied.View(), bytes);
  EXPECT_EQ(pieces.Sizes, (std::vector<std::size_t>{kPiece, 2 * kPiece, 3 * kPiece, bytes.size()}));
  OnceShown cutter(1, [&] { CutTo(path, kPiece + 1); });
  EXPECT_THAT([&] { opened->ReadWholeFileObserved("a.jpg", cutter); },
              ThrowsMessage<EReadError>(kReadError));
  EXPECT_EQ(test::OpenDescriptorCount(), descriptors);
}

// The guard catches faults in its own mappings only: any other SIGBUS still ends the program.
TEST(MappedReadDeathTest, ABusErrorElsewhereStillEndsTheProgram) {
  TempFolder folder;
  folder.WriteFile("a.jpg", PictureBytes(kMapped));
  folder.WriteFile("b.jpg", PictureBytes(kMapped));
  EXPECT_EXIT(
      {
        static_cast<void>(Opened(folder.Path())->ReadWholeFile("a.jpg"));  // guard installed
        const int fd = open(folder.PathOf("b.jpg").c_str(), O_RDWR | O_CLOEXEC);
        auto* const map =
            static_cast<volatile char*>(mmap(nullptr, kMapped, PROT_READ, MAP_SHARED, fd, 0));
        if (map == MAP_FAILED || ftruncate(fd, 0) != 0) _exit(3);
        static_cast<void>(map[kMapped - 1]);
        _exit(0);
      },
#if defined(HIZUKE_UNDER_ASAN)
      // The sanitizer's handler was there first: it reports the fault, then aborts or exits
      // as its options say.
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) == 1; },
      "AddressSanitizer: BUS");
#else
      testing::KilledBySignal(SIGBUS), "");
#endif
}

}  // namespace
}  // namespace hizuke

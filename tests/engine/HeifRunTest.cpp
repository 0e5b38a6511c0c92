// SPDX-License-Identifier: MIT
// HEIF and HEIC pictures in a run, through the real run-time layer: dated from the EXIF time
// of their Exif item, read at offsets a few kilobytes at a time, else from their last-write
// time; never searched for a time tag; taken by the command line's options and never by the
// window's. The same statements hold on Linux and under Wine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/CaptureTime.h"
#include "engine/RenameRun.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/FaultyRunTime.h"
#include "tests/support/HeifFile.h"
#include "tests/support/Opened.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::HeifFile;
using test::HeifItem;
using test::HeifLayout;
using test::Opened;
using test::TempFolder;
using testing::ElementsAre;
using testing::ThrowsMessage;
using Names = std::vector<std::string>;

const std::string kWhen = "2024:06:15 14:32:10";
const std::string kMinute = "2024-06-15 14;32";

std::string Tiff(const std::string& when, bool digitized = false) {
  const auto entry = digitized ? test::DateTimeDigitized(when) : test::DateTimeOriginal(when);
  return test::TiffBlock(false, {}, {entry});
}

std::string Heic(const std::string& tiff = Tiff(kWhen), const HeifLayout& layout = {}) {
  return HeifFile(test::PictureWithExif(tiff), layout);
}

std::string Minute(TDateTime time) { return FormatDateTime("yyyy-mm-dd hh;nn", time); }

// The real layer, with what a run does to each file written down: how it opens it, what it
// hints, how many bytes it reads at offsets and whether it ever asks for one outside the file.
class WatchedFolder final : public FolderWrapper {
 public:
  explicit WatchedFolder(const std::string& path) : FolderWrapper(Opened(path)) {}

  std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) override {
    ReadWhole.push_back(name);
    return Target().OpenSequential(name);
  }
  std::unique_ptr<RandomAccessFile> OpenRandomAccess(const std::string& name) override {
    return std::make_unique<Counted>(Target().OpenRandomAccess(name), *this);
  }
  void WillRead(const std::string& name) override {
    Hinted.push_back(name);
    Target().WillRead(name);
  }

  Names ReadWhole;
  Names Hinted;
  std::uint64_t BytesReadAt = 0;
  int OutsideAsks = 0;

 private:
  class Counted final : public RandomAccessFile {
   public:
    Counted(std::unique_ptr<RandomAccessFile> file, WatchedFolder& log)
        : file_(std::move(file)), log_(log) {}
    std::uint64_t Size() const override { return file_->Size(); }
    std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
      if (size == 0 || offset >= Size() || size > Size() - offset) ++log_.OutsideAsks;
      const std::size_t got = file_->ReadAt(offset, into, size);
      log_.BytesReadAt += got;
      return got;
    }
    std::optional<std::uint32_t> LastWriteDosTime() const override {
      return file_->LastWriteDosTime();
    }

   private:
    std::unique_ptr<RandomAccessFile> file_;
    WatchedFolder& log_;
  };
};

// `ftyp` and a `meta` with no item information in it.
std::string MetaWithoutItems() {
  return test::Box("ftyp", "heic" + std::string(4, '\0') + "mif1heic") +
         test::FullBox("meta", 0, test::Box("free", "nothing"));
}

// What the file says, or its last-write time ("") when it says nothing usable; each case once
// with EXIF asked for and once without, when nothing at all is read.
TEST(HeifCaptureTimeTest, TheExifItemsTimeElseTheLastWriteTime) {
  HeifItem inIdat = test::ExifItem(2, Tiff(kWhen), {1});
  inIdat.Method = 1;
  HeifLayout tagged;
  tagged.MdatStart = "TimeDate:0\r";
  HeifLayout overrun;
  overrun.TopLevelBefore = test::BigEndian(0x7FFFFFFF, 4) + "free";
  HeifItem notTiff = test::ExifItem(2, "", {1});
  notTiff.Data = test::ExifItemData("JUNKJUNKJUNK");
  const std::string whole = Heic();
  const struct {
    const char* What;
    std::string Bytes;
    std::string Minute;
  } cases[] = {
      {"DateTimeOriginal", whole, kMinute},
      {"DateTimeDigitized alone", Heic(Tiff("2019:01:02 03:04:05", true)), "2019-01-02 03;04"},
      {"the item in idat", HeifFile({test::PictureItem(1), inIdat}), kMinute},
      {"a time tag is no HEIF file's time", Heic(Tiff(kWhen), tagged), kMinute},
      {"no Exif item, a time tag", HeifFile({test::PictureItem(1)}, tagged), ""},
      {"no Exif item", HeifFile({test::PictureItem(1)}), ""},
      {"cut short", whole.substr(0, whole.size() - 20), ""},
      {"a box that runs past the file", Heic(Tiff(kWhen), overrun), ""},
      {"an Exif item that is no TIFF", HeifFile({test::PictureItem(1), notTiff}), ""},
      {"a meta without iinf", MetaWithoutItems(), ""},
      {"a JPEG's bytes", test::JpegWith({test::ExifSegment(Tiff(kWhen))}), ""},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TempFolder folder;
    folder.WriteFile("IMG_1.HEIC", c.Bytes);
    WatchedFolder watched(folder.Path());
    const auto lastWrite = watched.LastWriteDosTime("IMG_1.HEIC");
    ASSERT_TRUE(lastWrite);
    const CaptureTime read = ReadHeifCaptureTime(watched, "IMG_1.HEIC", ExifUse::Read);
    if (c.Minute.empty()) {
      EXPECT_EQ(read.Source, TimeSource::FromLastWrite);
      EXPECT_EQ(read.Time, FileDateToDateTime(*lastWrite));
    } else {
      EXPECT_EQ(read.Source, TimeSource::FromExif);
      EXPECT_EQ(Minute(read.Time), c.Minute);
    }
    EXPECT_EQ(read.BytesRead, watched.BytesReadAt);
    EXPECT_LE(read.BytesRead, 64u << 10);
    EXPECT_EQ(watched.OutsideAsks, 0);
    const CaptureTime ignored = ReadHeifCaptureTime(watched, "IMG_1.HEIC", ExifUse::Ignore);
    EXPECT_EQ(ignored.Source, TimeSource::FromLastWrite);
    EXPECT_EQ(ignored.Time, FileDateToDateTime(*lastWrite));
    EXPECT_EQ(ignored.BytesRead, 0u);
    EXPECT_EQ(watched.BytesReadAt, read.BytesRead);
    EXPECT_THAT(watched.ReadWhole, ElementsAre());
  }
}

// A phone's picture is megabytes of compressed picture around a few kilobytes of EXIF: only
// the boxes on the way to the Exif item and the item are read, wherever they lie.
TEST(HeifCaptureTimeTest, ReadsAFewKilobytesOfAFileOfMegabytes) {
  const std::string picture(3 << 20, 'p');
  HeifLayout exifLast;
  exifLast.MdatStart = picture;
  HeifLayout metaLast = exifLast;
  metaLast.MetaAfterMdat = true;
  for (const HeifLayout& layout : {exifLast, metaLast}) {
    const TempFolder folder;
    folder.WriteFile("IMG_1.HEIC", Heic(Tiff(kWhen), layout));
    WatchedFolder watched(folder.Path());
    const CaptureTime read = ReadHeifCaptureTime(watched, "IMG_1.HEIC", ExifUse::Read);
    EXPECT_EQ(Minute(read.Time), kMinute);
    EXPECT_EQ(read.BytesRead, watched.BytesReadAt);
    EXPECT_GT(read.BytesRead, 0u);
    EXPECT_LE(read.BytesRead, 64u << 10) << "of " << picture.size();
    EXPECT_EQ(watched.OutsideAsks, 0);
  }
}

// A file that cannot be opened, or read where the reader asks, is the run-time layer's error,
// as for a JPEG; so is a file without a usable time whose last-write time has no packed form.
TEST(HeifCaptureTimeTest, FailuresAreTheRunTimeLayersErrors) {
  TempFolder folder;
  folder.MakeFolder("folder.heic");
  folder.WriteFile("IMG_1.HEIC", Heic());
  folder.WriteFile("IMG_2.HEIC", HeifFile({test::PictureItem(1)}));
  folder.SetLastWrite("IMG_1.HEIC", test::UtcTime(1975, 6, 1, 12, 0, 0));
  folder.SetLastWrite("IMG_2.HEIC", test::UtcTime(1975, 6, 1, 12, 0, 0));
  const auto held = Opened(folder.Path());
  for (const char* name : {"folder.heic", "gone.heic"}) {
    for (const ExifUse exif : {ExifUse::Read, ExifUse::Ignore}) {
      EXPECT_THAT([&] { ReadHeifCaptureTime(*held, name, exif); },
                  ThrowsMessage<EFOpenError>(FileOpenMessage(folder.PathOf(name))))
          << name;
    }
  }
  // The EXIF time needs no last-write time; without one, the date error.
  EXPECT_EQ(ReadHeifCaptureTime(*held, "IMG_1.HEIC", ExifUse::Read).Source, TimeSource::FromExif);
  EXPECT_THAT([&] { ReadHeifCaptureTime(*held, "IMG_2.HEIC", ExifUse::Read); },
              ThrowsMessage<EConvertError>(DateEncodeMessage()));
  test::FaultyRunTime faulty;
  faulty.FailReads.insert(folder.PathOf("IMG_1.HEIC"));
  const auto failing = Opened(folder.Path(), faulty);
  EXPECT_THAT([&] { ReadHeifCaptureTime(*failing, "IMG_1.HEIC", ExifUse::Read); },
              ThrowsMessage<EReadError>(StreamReadMessage()));
}

// The command line's options: the window's, with HEIF pictures dated from their Exif item.
RunOptions WithHeif() {
  RunOptions options;
  AddHeifPictures(options);
  options.Exif = ExifUse::Read;
  return options;
}

TEST(HeifRunTest, TheCommandLinesOptionsTakeHeifPicturesAndTheWindowsDoNot) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  folder.WriteFile("IMG_1.HEIC", Heic());
  folder.WriteFile("IMG_2.heif", HeifFile({test::PictureItem(1)}));
  folder.WriteFile("img_3.HeIc", Heic(Tiff("2019:01:02 03:04:05", true)));
  folder.WriteFile("IMG_0004.HEIC", Heic());  // 13 bytes: too long, as for a JPEG
  folder.WriteFile("IMG_1.MOV", "a live photo's video");
  folder.WriteFile("x.heics", Heic());
  const Names others = {"IMG_0004.HEIC", "IMG_1.MOV", "x.heics"};
  const std::string lastWrite =
      Minute(FileDateToDateTime(*Opened(folder.Path())->LastWriteDosTime("IMG_2.heif")));

  // The window's run: "Short to Long" as its button starts it.
  test::RecordingHost window(folder.Path());
  RunShortToLong(RunTime::Default(), window);
  Names expected = {"1970-01-01 00;00 a.jpg", "IMG_1.HEIC", "IMG_2.heif", "img_3.HeIc"};
  expected.insert(expected.end(), others.begin(), others.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);

  WatchedFolder watched(folder.Path());
  test::RecordingHost host(folder.Path());
  hizuke::Run(watched, host, RunKind::ShortToLong, WithHeif());
  expected = {"1970-01-01 00;00 a.jpg", "2019-01-02 03;04 img_3.HeIc", kMinute + " IMG_1.HEIC",
              lastWrite + "_IMG_2.heif"};
  expected.insert(expected.end(), others.begin(), others.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
  EXPECT_THAT(host.PassedOverNames, ElementsAre("1970-01-01 00;00 a.jpg", "IMG_0004.HEIC"));
  // Nothing of a HEIF file is read whole or fetched ahead.
  EXPECT_THAT(watched.ReadWhole, ElementsAre());
  EXPECT_THAT(watched.Hinted, ElementsAre());
  std::map<std::string, TimeSource> sources;
  for (const FileOutcome& outcome : host.Outcomes) sources[outcome.OldName] = *outcome.Source;
  EXPECT_EQ(sources, (std::map<std::string, TimeSource>{{"IMG_1.HEIC", TimeSource::FromExif},
                                                        {"IMG_2.heif", TimeSource::FromLastWrite},
                                                        {"img_3.HeIc", TimeSource::FromExif}}));

  test::RecordingHost back(folder.Path());
  hizuke::Run(*Opened(folder.Path()), back, RunKind::LongToShort, WithHeif());
  expected = {"IMG_1.HEIC", "IMG_2.heif", "a.jpg", "img_3.HeIc"};
  expected.insert(expected.end(), others.begin(), others.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
}

}  // namespace
}  // namespace hizuke

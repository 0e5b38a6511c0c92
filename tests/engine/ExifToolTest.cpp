// SPDX-License-Identifier: MIT
// The EXIF reader against exiftool, on real JPEGs made here by ImageMagick and given their
// EXIF by exiftool itself, or by hand where a camera's oddities or a broken file are wanted.
// Both must find the same capture time, or both none.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ExifTime.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using namespace std::string_literals;
using test::IfdEntry;
using test::TempFolder;
using Words = std::vector<std::string>;

std::string RunTool(const Words& argv, const std::string& folder) {
  const auto result = test::RunProgram(argv, folder);
  EXPECT_EQ(result.ExitCode, 0) << argv[0] << " " << argv.back() << ": " << result.Err;
  return result.Out;
}

std::string Shown(const std::optional<TDateTime>& time) {
  return time ? FormatDateTime("yyyy-mm-dd hh:nn:ss", *time) : "none";
}

// The EXIF capture time as exiftool reads it: its DateTimeOriginal, else its CreateDate
// (tag 0x9004), both from the Exif IFD alone, each taken only when it is a usable time.
std::string ExiftoolTime(const std::string& exiftool, const std::string& file) {
  std::istringstream lines(RunTool(
      {exiftool, "-s3", "-f", "-ExifIFD:DateTimeOriginal", "-ExifIFD:CreateDate", file}, "/"));
  for (std::string line; std::getline(lines, line);) {
    if (const auto time = ParseExifDateTime(line)) return Shown(time);
  }
  return "none";
}

// `jpeg` with `segment` put right after its SOI, in front of everything else.
std::string WithSegmentFirst(const std::string& jpeg, const std::string& segment) {
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// `jpeg`'s segments after SOI with the XMP APP1 moved in front of the Exif one.
std::string XmpFirst(const std::string& jpeg) {
  std::size_t at = 2;
  std::string exif;
  std::string others;
  std::string xmp;
  while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at + 1]) != 0xDA) {
    const std::size_t length =
        static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]);
    const std::string segment = jpeg.substr(at, length + 2);
    if (segment.compare(4, 4, "Exif") == 0) {
      exif = segment;
    } else if (segment.compare(4, 4, "http") == 0) {
      xmp = segment;
    } else {
      others += segment;
    }
    at += length + 2;
  }
  return jpeg.substr(0, 2) + others + xmp + exif + jpeg.substr(at);
}

class ExifToolTest : public testing::Test {
 protected:
  void SetUp() override {
    exiftool_ = test::FindOnPath("exiftool");
    convert_ = test::FindOnPath("convert");
    if (exiftool_.empty() || convert_.empty()) {
      GTEST_SKIP() << "exiftool or ImageMagick's convert is not installed "
                      "(apt-get install libimage-exiftool-perl imagemagick)";
    }
    RunTool({convert_, "-size", "64x48", "gradient:skyblue-navy", "base.jpg"}, folder_.Path());
    RunTool({convert_, "-size", "16x12", "xc:red", "thumb.jpg"}, folder_.Path());
    base_ = folder_.ReadFile("base.jpg");
  }

  // base.jpg with exiftool's writing of `arguments`.
  std::string Written(const std::string& name, Words arguments) {
    folder_.WriteFile(name, base_);
    Words argv = {exiftool_, "-q", "-overwrite_original"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(name);
    RunTool(argv, folder_.Path());
    return folder_.ReadFile(name);
  }

  TempFolder folder_;
  std::string exiftool_;
  std::string convert_;
  std::string base_;
};

std::string ByHand(bool big, const std::vector<IfdEntry>& ifd0, const std::vector<IfdEntry>& exif) {
  return test::ExifSegment(test::TiffBlock(big, ifd0, exif));
}

std::string WithByteAt(std::string bytes, std::size_t at, char value) {
  bytes.replace(at, 1, 1, value);
  return bytes;
}

TEST_F(ExifToolTest, BothFindTheSameTime) {
  const std::string dto = "-ExifIFD:DateTimeOriginal=2024:06:15 14:32:10";
  const std::string dtd = "-ExifIFD:CreateDate=2023:01:02 03:04:05";
  // A maker note as Nikon writes it: its own TIFF header, offsets of its own, and a time.
  const std::string makerNote =
      "Nikon\0\2\x10\0\0"s + test::TiffBlock(true, {test::Ifd0DateTime("2011:11:11 11:11:11")}, {});
  const std::string good = ByHand(false, {}, {test::DateTimeOriginal("2024:06:15 14:32:10")});
  const std::size_t tiffAt = 4 + 6;  // segment head, "Exif\0\0"
  const std::vector<std::pair<std::string, std::string>> files = {
      {"le-original.jpg", Written("le-original.jpg", {"-ExifByteOrder=II", dto})},
      {"be-original.jpg", Written("be-original.jpg", {"-ExifByteOrder=MM", dto})},
      {"digitized.jpg", Written("digitized.jpg", {dtd})},
      {"both.jpg", Written("both.jpg", {"-ExifByteOrder=MM", dto, dtd})},
      {"ifd0-only.jpg", Written("ifd0-only.jpg", {"-IFD0:ModifyDate=2022:02:02 02:02:02"})},
      {"thumbnail.jpg", Written("thumbnail.jpg", {dto, "-ThumbnailImage<=thumb.jpg"})},
      {"xmp-only.jpg", Written("xmp-only.jpg", {"-XMP-exif:DateTimeOriginal=2020:01:01 00:00:00"})},
      {"xmp-first.jpg",
       XmpFirst(Written("xmp-first.jpg", {"-XMP-exif:DateTimeOriginal=2020:01:01 00:00:00", dtd}))},
      {"zero.jpg", Written("zero.jpg", {"-ExifIFD:DateTimeOriginal#=0000:00:00 00:00:00"})},
      {"zero-then-digitized.jpg",
       Written("zero-then-digitized.jpg", {"-ExifIFD:DateTimeOriginal#=0000:00:00 00:00:00", dtd})},
      {"blank.jpg", Written("blank.jpg", {"-ExifIFD:DateTimeOriginal#=    :  :     :  :  "})},
      {"1979.jpg", Written("1979.jpg", {"-ExifIFD:DateTimeOriginal=1979:12:31 23:59:59"})},
      {"maker-note.jpg",
       WithSegmentFirst(base_, ByHand(false, {},
                                      {test::DateTimeDigitized("2019:09:09 09:09:09"),
                                       {0x927C, 7, makerNote, 0}}))},
      {"no-exif.jpg", base_},
      {"exif-ifd-past-the-end.jpg",
       WithSegmentFirst(base_, WithByteAt(good, tiffAt + 8 + 2 + 8 + 3, '\x7F'))},
      {"value-past-the-end.jpg",
       WithSegmentFirst(base_, ByHand(true, {}, {{0x9003, 2, "2024:06:15 14:32:10\0"s, 0x7FFF}}))},
      {"ifd0-past-the-end.jpg", WithSegmentFirst(base_, WithByteAt(good, tiffAt + 7, '\x40'))},
  };
  for (const auto& [name, bytes] : files) {
    folder_.WriteFile(name, bytes);
    const std::string ours = Shown(ExifCaptureTime(bytes));
    EXPECT_EQ(ours, ExiftoolTime(exiftool_, folder_.PathOf(name))) << name;
    std::printf("  %-28s %s\n", name.c_str(), ours.c_str());
  }
}

}  // namespace
}  // namespace hizuke

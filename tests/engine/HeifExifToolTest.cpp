// SPDX-License-Identifier: MIT
// The HEIF reader against exiftool: on the HEIC and HEIF files scripts/make-heif-corpus makes
// with heif-enc and exiftool, and on files built box by box in the forms heif-enc does not
// write. Both must find the same capture time of the picture the file shows, or both none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/ExifTime.h"
#include "engine/HeifTime.h"
#include "tests/support/ByteSources.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/HeifCorpus.h"
#include "tests/support/HeifFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::HeifFile;
using test::HeifItem;
using test::HeifLayout;
using test::TempFolder;

std::string Shown(const std::optional<TDateTime>& time) {
  return time ? FormatDateTime("yyyy-mm-dd hh:nn:ss", *time) : "none";
}

struct Comparison {
  int Files = 0;
  int Differ = 0;
  int Dated = 0;
  std::uint64_t MostBytesRead = 0;
};

// Our reader's answer for each file of `names` beside exiftool's, one line a file.
Comparison Compare(const TempFolder& folder, const std::vector<std::string>& names,
                   const std::string& exiftool) {
  const auto theirs = test::ExiftoolHeifTimes(exiftool, folder.Path());
  Comparison comparison;
  for (const std::string& name : names) {
    test::FileBytes file(folder.PathOf(name));
    test::WatchedSource watched(file);
    const std::string ours = Shown(HeifCaptureTime(watched));
    EXPECT_EQ(watched.OutsideAsks, 0) << name;
    const auto their = theirs.find(name);
    const std::string exiftoolTime = their != theirs.end() ? Shown(their->second) : "not read";
    EXPECT_EQ(ours, exiftoolTime) << name;
    ++comparison.Files;
    comparison.Differ += ours != exiftoolTime;
    comparison.Dated += ours != "none";
    comparison.MostBytesRead = std::max(comparison.MostBytesRead, watched.BytesRead);
    std::printf("  %-36s %-19s %6llu bytes read of %llu\n", name.c_str(), ours.c_str(),
                static_cast<unsigned long long>(watched.BytesRead),
                static_cast<unsigned long long>(file.Size()));
  }
  std::printf("%d files, %d differ from exiftool, %d dated, at most %llu bytes read of one\n",
              comparison.Files, comparison.Differ, comparison.Dated,
              static_cast<unsigned long long>(comparison.MostBytesRead));
  return comparison;
}

class HeifExifToolTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = test::MissingHeifTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    exiftool_ = test::FindOnPath("exiftool");
  }

  TempFolder folder_;
  std::string exiftool_;
};

TEST_F(HeifExifToolTest, OnPicturesHeifEncMade) {
  const auto made = test::RunProgram(
      {HIZUKE_SOURCE_DIR "/scripts/make-heif-corpus", folder_.Path()}, "/", {.Seconds = 120});
  ASSERT_EQ(made.ExitCode, 0) << made.Err;
  std::vector<std::string> names = folder_.Names();
  std::erase_if(names, [](const std::string& name) { return !test::IsHeifName(name); });
  const Comparison comparison = Compare(folder_, names, exiftool_);
  EXPECT_GE(comparison.Files, 50);
  // Both kinds, so that neither answer could pass for all.
  EXPECT_GE(comparison.Dated, 30);
  EXPECT_GE(comparison.Files - comparison.Dated, 20);
  EXPECT_LE(comparison.MostBytesRead, 64u << 10);
}

std::string Tiff(const std::string& when, bool digitized = false) {
  const auto entry = digitized ? test::DateTimeDigitized(when) : test::DateTimeOriginal(when);
  return test::TiffBlock(false, {}, {entry});
}

HeifItem ExifAbout(std::uint32_t id, const std::string& when, std::vector<std::uint32_t> about) {
  return test::ExifItem(id, Tiff(when), std::move(about));
}

// The forms of the reader's own tests that exiftool reads too: its reading is the check that
// the builder writes what the standard says. Left out: items in `idat`, which exiftool does
// not read, and two faults it passes over where the reader takes no time: an extent that
// runs past the end of the file (a file cut short), and a file type box with no HEIF brand.
TEST_F(HeifExifToolTest, OnFilesBuiltBoxByBox) {
  const std::string when = "2024:06:15 14:32:10";
  const auto file = [&](const std::function<void(HeifLayout&)>& change,
                        const std::vector<HeifItem>& items) {
    HeifLayout layout;
    change(layout);
    return HeifFile(items, layout);
  };
  const auto laid = [&](const std::function<void(HeifLayout&)>& change) {
    return file(change, test::PictureWithExif(Tiff(when)));
  };
  const auto itemed = [&](const std::function<void(HeifItem&)>& change) {
    std::vector<HeifItem> items = test::PictureWithExif(Tiff(when));
    change(items[1]);
    return HeifFile(items);
  };
  const std::vector<std::pair<std::string, std::string>> files = {
      {"iloc-v0.heic", laid([](auto& l) { l.IlocVersion = 0; })},
      {"iloc-v2-64-bit.heic", laid([](auto& l) {
         l.IlocVersion = 2;
         l.OffsetSize = l.LengthSize = 8;
       })},
      {"base-offsets.heic", laid([](auto& l) {
         l.BaseOffsetSize = 8;
         l.OffsetSize = 0;
       })},
      {"extent-indexes.heic", laid([](auto& l) { l.IndexSize = 4; })},
      {"three-extents.heic", itemed([](auto& i) { i.Extents = 3; })},
      {"large-mdat.heic", laid([](auto& l) { l.LargeMdat = true; })},
      {"meta-last.heif", laid([](auto& l) { l.MetaAfterMdat = true; })},
      {"wide-ids.heic", file(
                            [](auto& l) {
                              l.Primary = 70000;
                              l.PitmVersion = l.IrefVersion = l.IinfVersion = 1;
                              l.InfeVersion = 3;
                              l.IlocVersion = 2;
                            },
                            {test::PictureItem(70000), ExifAbout(70001, when, {70000})})},
      {"no-primary.heic", laid([](auto& l) { l.Primary.reset(); })},
      {"primary-exif-second.heic",
       file([](auto&) {}, {test::PictureItem(1), test::PictureItem(2),
                           ExifAbout(3, "2001:01:01 01:01:01", {2}), ExifAbout(4, when, {1})})},
      {"describes-nothing.heic", itemed([](auto& i) { i.Describes = {}; })},
      {"digitized-only.heif", file([](auto&) {}, test::PictureWithExif(Tiff(when, true)))},
      {"tiff-right-after-offset.heic",
       itemed([&](auto& i) { i.Data = test::BigEndian(0, 4) + Tiff(when); })},
      {"no-offset.heic", itemed([&](auto& i) { i.Data = Tiff(when); })},
      {"picture-bytes-first.heic", laid([](auto& l) { l.MdatStart = std::string(3 << 20, 'p'); })},
      {"offset-past-item.heic",
       itemed([&](auto& i) { i.Data = test::BigEndian(1000, 4) + Tiff(when); })},
      {"not-tiff.heic", itemed([](auto& i) { i.Data = test::ExifItemData("JUNKJUNKJUNK"); })},
      {"in-another-file.heic", itemed([](auto& i) { i.DataReference = 1; })},
      {"protected.heic", itemed([](auto& i) { i.Protection = 1; })},
  };
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) {
    folder_.WriteFile(name, bytes);
    names.push_back(name);
  }
  const Comparison comparison = Compare(folder_, names, exiftool_);
  EXPECT_GE(comparison.Dated, 10);
}

}  // namespace
}  // namespace hizuke

// SPDX-License-Identifier: MIT
// A file is read in pieces, and its tag may be cut by a piece boundary anywhere: in its
// letters, at the skipped byte, in its value, at the value's end, or where the file itself
// ends. Whatever the cut, the capture time, or the error and its message, is what one look at
// the whole file gives. Both OSes' trees build this suite.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/CaptureTime.h"
#include "engine/TimeTag.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/StrToInt.h"
#include "tests/support/Opened.h"
#include "tests/support/ReadWhole.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using namespace std::string_literals;
using test::TempFolder;

// What one look at the whole file gives: the tag's time, or the error for its value, or the
// last-write time's source when there is no tag.
struct Outcome {
  TimeSource Source = TimeSource::FromLastWrite;
  TDateTime Time = 0;
  std::string Error;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << static_cast<int>(outcome.Source) << " " << outcome.Time << " '" << outcome.Error << "'";
}

Outcome FromTheWholeFile(const std::string& bytes, CharWidthRule width) {
  const auto value = TimeTagValue(bytes);
  if (!value) return {};
  if (const auto seconds = TryStrToInt(*value)) {
    return {TimeSource::FromTag, TagSecondsToDateTime(*seconds), ""};
  }
  return {TimeSource::FromTag, 0, InvalidIntegerMessage(QuotedTagValue(*value, width))};
}

Outcome FromThePieces(Folder& folder) {
  try {
    const CaptureTime capture = ReadCaptureTime(folder, "a.jpg");
    if (capture.Source == TimeSource::FromLastWrite) return {};
    return {capture.Source, capture.Time, ""};
  } catch (const EConvertError& e) {
    return {TimeSource::FromTag, 0, e.Message()};
  }
}

// a.jpg with these bytes, in place of the one before (which a file's creation on Windows
// would not replace).
void WriteOver(const TempFolder& folder, const std::string& bytes) {
  std::remove(folder.PathOf("a.jpg").c_str());
  folder.WriteFile("a.jpg", bytes);
}

// Near misses of the letters, so that the scan has something to reject up to the cut.
std::string Filler(std::size_t size) {
  std::string filler;
  while (filler.size() < size) filler += "TimeDat_timedate\xFF\xD8";
  filler.resize(size);
  return filler;
}

// Each tag text stands with its offset `cut` on a piece boundary, for every offset from its
// first byte to just past its last. Those that end the file end it there.
TEST(TagAcrossPiecesTest, ATagCutAtEveryOffsetReadsAsTheWholeFile) {
  const struct {
    std::string tag;
    bool endsTheFile;
  } cases[] = {
      {"TimeDate:946720800\r", false},
      {"TimeDate:946720800\0"s, false},
      {"TimeDate\r-86400\r", false},
      {"TimeDate:946720800", true},  // the value runs to the end of the file
      {"TimeDate:", true},           // no byte of value
      {"TimeDate", true},            // not even the skipped byte
      {"TimeDate:   $0000FFFFFFFF\r", false},
      {"TimeDate:12x4\r", false},
      {"TimeDate:" + std::string(100, '7') + "\r", false},  // quoted by its start
      {"TimeTimeDate:5\r", false},
      {"TimeDat", true},  // no tag
  };
  TempFolder folder;
  // The engine's own pieces, and pieces as a file system that hands out short reads makes
  // them.
  for (const std::size_t piece : {ReadPieceSize, std::size_t{4099}}) {
    std::unique_ptr<Folder> opened = test::Opened(folder.Path());
    if (piece != ReadPieceSize) {
      opened = std::make_unique<test::ShortReadsFolder>(std::move(opened), piece);
    }
    for (const auto& c : cases) {
      for (std::size_t cut = 0; cut <= c.tag.size(); ++cut) {
        const std::string bytes = Filler(2 * piece - cut) + c.tag + (c.endsTheFile ? "" : "after");
        WriteOver(folder, bytes);
        ASSERT_EQ(FromThePieces(*opened), FromTheWholeFile(bytes, opened->CharWidth()))
            << piece << " " << testing::PrintToString(c.tag) << " cut at " << cut;
      }
    }
  }
}

// The file ends at a piece boundary, in the tag's letters, right after them, after the
// skipped byte and in the value; and the first of two tags is the one cut.
TEST(TagAcrossPiecesTest, TheFileEndsAtAPieceBoundary) {
  const std::string tag = "TimeDate:946720800\rTimeDate:5\r";
  TempFolder folder;
  const auto opened = test::Opened(folder.Path());
  for (std::size_t end = 1; end <= tag.size(); ++end) {
    const std::string bytes = Filler(ReadPieceSize - end) + tag.substr(0, end);
    ASSERT_EQ(bytes.size(), ReadPieceSize);
    WriteOver(folder, bytes);
    ASSERT_EQ(FromThePieces(*opened), FromTheWholeFile(bytes, opened->CharWidth())) << end;
  }
}

}  // namespace
}  // namespace hizuke

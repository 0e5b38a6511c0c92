// SPDX-License-Identifier: MIT
// One libFuzzer target over the engine's parsers: the tag scan and its value, the
// text-to-number rules, the dated-name round trip, and the EXIF and HEIF readers. Any broken
// property aborts; a read outside the input is the sanitizer's to catch. Run with --heif
// (scripts/fuzz SECONDS heif), it looks at the HEIF reader alone.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CaptureTime.h"
#include "engine/DatedName.h"
#include "engine/ExifTime.h"
#include "engine/HeifTime.h"
#include "engine/TimeTag.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/StrToInt.h"
#include "tests/support/TagInPieces.h"

namespace hizuke {
namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

std::size_t PlainScan(std::string_view bytes) {
  for (std::size_t p = 0; p + TimeTagLetters.size() <= bytes.size(); ++p) {
    if (bytes.substr(p, TimeTagLetters.size()) == TimeTagLetters) return p;
  }
  return std::string_view::npos;
}

// The search a reader feeds piece by piece finds what one look at the whole finds, however
// the pieces fall: here they take their sizes from the bytes themselves.
bool StreamedAsWhole(std::string_view bytes) {
  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 8); ++i) {
    sizes.push_back(static_cast<unsigned char>(bytes[i]) % 97);
  }
  sizes.push_back(1);
  return test::TagInPieces(bytes, sizes) == test::TagInWhole(bytes);
}

// The EXIF walk fed in pieces, their sizes taken from the bytes, finds what it finds in the
// whole.
void CheckExifInPieces(std::string_view bytes) {
  ExifStream stream;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t piece = 1 + static_cast<unsigned char>(bytes[at]) % 61;
    stream.Feed(bytes.substr(at, piece));
    at += piece;
  }
  Require(stream.CaptureTime() == ExifCaptureTime(bytes));
}

void CheckTagScan(std::string_view bytes) {
  const std::size_t expected = PlainScan(bytes);
  for (const auto& [name, scan] : detail::TimeTagScans()) Require(scan(bytes) == expected);
  Require(FindTimeTag(bytes) == expected);
  Require(StreamedAsWhole(bytes));
}

// A whole number printed back in decimal reads as the same number, but for -2^31, which only
// the "$" form can give.
void CheckNumber(std::string_view text) {
  const auto value = TryStrToInt(text);
  if (!value) {
    try {
      StrToInt(text);
      std::abort();
    } catch (const EConvertError& e) {
      // No language is chosen here: the English text.
      Require(e.Message() == "'" + std::string(text) + "' is not a whole number");
    }
    return;
  }
  if (*value == INT32_MIN) {
    Require(text.find('$') != std::string_view::npos);
    return;
  }
  Require(TryStrToInt(std::to_string(*value)) == value);
}

void CheckRoundTrip(TDateTime time, TimeSource source, std::string_view shortName) {
  const std::string dated = ComposeDatedName(time, source, shortName);
  Require(dated.size() == shortName.size() + 17);
  Require(IsDatedName(dated));
  Require(ShortNameOf(dated) == shortName);
  Require(dated[16] == (source == TimeSource::FromLastWrite ? '_' : ' '));
}

// A time the reader finds is a real one in 1980 to 2107, and gives a dated name.
void CheckExifTime(std::optional<TDateTime> time, std::string_view shortName = "a.jpg") {
  if (!time) return;
  const DateTimeFields fields = DecodeDateTime(*time);
  Require(fields.Year >= 1980 && fields.Year <= 2107 && fields.MilliSecond == 0);
  CheckRoundTrip(*time, TimeSource::FromExif, shortName);
}

// The quote is printable text, shown again as it is, with no control byte left in it; it is
// the value, or its first whole characters within the cap, with the bytes that are no text
// escaped.
void CheckQuotedValue(std::string_view value) {
  for (const CharWidthRule width : {Utf8CharWidth, ShiftJisCharWidth}) {
    const std::string quoted = QuotedTagValue(value, width);
    Require(Printable(quoted) == quoted);
    for (const char c : quoted) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    if (value.size() <= MaxQuotedTagValue) {
      Require(quoted == Printable(value));
      continue;
    }
    // A character is at most four bytes, so the cut falls in the last four.
    Require(quoted.size() >= 3 && quoted.ends_with("..."));
    const std::string_view shown = std::string_view(quoted).substr(0, quoted.size() - 3);
    bool found = false;
    for (std::size_t cut = MaxQuotedTagValue - 3; cut <= MaxQuotedTagValue; ++cut) {
      found = found || Printable(value.substr(0, cut)) == shown;
    }
    Require(found);
  }
}

void CheckTagValue(std::string_view bytes, std::string_view shortName, TimeSource source) {
  const auto value = TimeTagValue(bytes);
  if (!value) return;
  Require(value->find('\r') == std::string_view::npos);
  Require(value->find('\0') == std::string_view::npos);
  CheckNumber(*value);
  CheckQuotedValue(*value);
  if (const auto seconds = TryStrToInt(*value)) {
    CheckRoundTrip(TagSecondsToDateTime(*seconds), source, shortName);
  }
}

// The input as a file, read through a source that aborts on any ask for bytes outside it and
// gives at most `piece` bytes a read, as a source may.
class CheckedSource final : public ByteSource {
 public:
  CheckedSource(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}

  std::uint64_t Size() const override { return bytes_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t size) override {
    Require(size > 0 && offset < bytes_.Size() && size <= bytes_.Size() - offset);
    ++Reads;
    return bytes_.ReadAt(offset, into, std::min(size, piece_));
  }

  int Reads = 0;

 private:
  BytesInMemory bytes_;
  std::size_t piece_;
};

// The reader asks only for bytes inside the file, finds the same time however the source
// cuts its reads, and a time it finds is a real one.
void CheckHeifTime(std::string_view bytes) {
  CheckedSource whole(bytes, bytes.size() + 1);
  const auto time = HeifCaptureTime(whole);
  const std::size_t piece = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 13;
  CheckedSource pieces(bytes, piece);
  Require(HeifCaptureTime(pieces) == time);
  // Below a block of read-ahead, the file is read once.
  Require(bytes.size() > 4096 || whole.Reads <= 1);
  CheckExifTime(time);
}

bool heifOnly = false;

}  // namespace
}  // namespace hizuke

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::string_view((*argv)[i]) == "--heif") hizuke::heifOnly = true;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hizuke;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckHeifTime(bytes);
  if (heifOnly) return 0;
  CheckTagScan(bytes);
  CheckNumber(bytes);
  CheckExifTime(ExifCaptureTime(bytes));
  CheckExifInPieces(bytes);
  CheckExifTime(ParseExifDateTime(bytes));

  // The first bytes choose a short name of 4 to 12 bytes, a source and a date-time.
  if (size < 10) return 0;
  const std::size_t nameLength = 4 + data[0] % 9;
  const TimeSource source = data[1] % 2 == 0 ? TimeSource::FromTag : TimeSource::FromLastWrite;
  std::uint64_t bits;
  std::memcpy(&bits, data + 2, sizeof bits);
  // Any instant in years 1 to 9999 has a four-digit year and so a dated name.
  const TDateTime time =
      -693593.0 + static_cast<double>(bits % (3'652'059ull * 86'400'000)) / 86'400'000.0;
  const std::string_view rest = bytes.substr(10);
  if (rest.size() >= nameLength) CheckRoundTrip(time, source, rest.substr(0, nameLength));
  if (rest.size() >= nameLength) CheckTagValue(rest, rest.substr(0, nameLength), source);
  return 0;
}

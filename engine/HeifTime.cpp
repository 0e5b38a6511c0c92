// SPDX-License-Identifier: MIT
#include "engine/HeifTime.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/ExifTime.h"
#include "engine/HeifBoxes.h"
#include "engine/HeifItems.h"

namespace hizuke {
namespace {

using namespace heif;
using namespace std::string_view_literals;

// The brands of HEIF files and their image sequences, HEVC- or AV1-coded (ISO/IEC 23008-12,
// and the AV1 image format that uses the same container).
constexpr FourCc kHeifBrands[] = {Type("heic"), Type("heix"), Type("heim"), Type("heis"),
                                  Type("hevc"), Type("hevx"), Type("mif1"), Type("msf1"),
                                  Type("mif2"), Type("avif"), Type("avis")};

bool IsHeifBrand(FourCc brand) {
  return std::find(std::begin(kHeifBrands), std::end(kHeifBrands), brand) != std::end(kHeifBrands);
}

// A file type box lists a few brands; a thousand of them is no picture's.
constexpr std::uint64_t kMaxFileTypeSize = 4096;
// `iloc` takes a few kilobytes in a phone's picture of a hundred tiles.
constexpr std::uint64_t kMaxLocationTableSize = 1 << 20;

// Where the boxes after the first start, when that is a file type box naming a HEIF brand
// as the major brand or a compatible one.
std::optional<std::uint64_t> AfterHeifFileType(BoxFile& file) {
  const auto ftyp = BoxAt(file, 0, file.Size());
  if (!ftyp || ftyp->Type != Type("ftyp")) return std::nullopt;
  const auto payload = PayloadOf(file, *ftyp, kMaxFileTypeSize);
  if (!payload || payload->size() < 8) return std::nullopt;
  Cursor brands(*payload);
  bool heif = IsHeifBrand(brands.U32());
  brands.Skip(4);  // the minor version
  while (brands.Left() >= 4) heif = IsHeifBrand(brands.U32()) || heif;
  if (!heif) return std::nullopt;
  return ftyp->End;
}

std::optional<Box> TopLevelBox(BoxFile& file, std::uint64_t from, FourCc type) {
  std::optional<Box> found;
  const bool whole = WalkBoxes(file, from, file.Size(), [&](const Box& box) {
    if (box.Type == type) found = box;
    return !found;
  });
  if (!whole) return std::nullopt;
  return found;
}

// The Exif item of the primary picture, from the tables of `meta`.
std::optional<std::string> ExifItemBytes(BoxFile& file, const Box& meta) {
  const auto boxes = ChildrenOfMeta(file, meta);
  if (!boxes || !boxes->Iinf || !boxes->Iloc) return std::nullopt;
  auto items = ExifItems(file, *boxes->Iinf);
  if (!items || items->empty()) return std::nullopt;
  std::optional<std::uint32_t> primary;
  if (boxes->Pitm) {
    primary = PrimaryItem(file, *boxes->Pitm);
    if (!primary) return std::nullopt;
  }
  if (boxes->Iref && !ReadDescriptions(file, *boxes->Iref, primary, *items)) return std::nullopt;
  const auto iloc = PayloadOf(file, *boxes->Iloc, kMaxLocationTableSize);
  if (!iloc) return std::nullopt;
  const auto location = LocationOf(*iloc, ChosenExifItem(*items));
  if (!location) return std::nullopt;
  return ItemBytes(file, *location, boxes->Idat, MaxExifItemSize);
}

// The TIFF block in an Exif item, after the 4-byte offset to its header. Some writers leave
// the offset out, or write "Exif\0\0" in its place; exiftool reads both, and neither can be
// taken for an offset that fits in the item.
std::optional<std::string_view> TiffInExifItem(std::string_view item) {
  if (item.starts_with("MM\0*"sv) || item.starts_with("II*\0"sv)) return item;
  if (item.starts_with("Exif\0\0"sv)) return item.substr(6);
  Cursor read(item);
  const std::uint64_t offset = read.U32();
  if (!read.Ok() || offset > read.Left()) return std::nullopt;
  return item.substr(4 + offset);
}

}  // namespace

std::optional<TDateTime> HeifCaptureTime(ByteSource& source) {
  BoxFile file(source);
  const auto afterType = AfterHeifFileType(file);
  if (!afterType) return std::nullopt;
  const auto meta = TopLevelBox(file, *afterType, Type("meta"));
  if (!meta) return std::nullopt;
  const auto item = ExifItemBytes(file, *meta);
  if (!item) return std::nullopt;
  const auto tiff = TiffInExifItem(*item);
  if (!tiff) return std::nullopt;
  return TiffCaptureTime(*tiff);
}

}  // namespace hizuke

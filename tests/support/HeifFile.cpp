// SPDX-License-Identifier: MIT
#include "tests/support/HeifFile.h"

#include <utility>

namespace hizuke::test {
namespace {

// Version 0 of `pitm`, `iinf` and `iref` has 16-bit fields here, later versions 32-bit ones.
// `infe` and `iloc` change width at other versions and do not use this.
std::size_t IdWidth(unsigned version) { return version == 0 ? 2 : 4; }

std::string FileType(const HeifLayout& layout) {
  std::string payload = layout.MajorBrand + layout.MinorVersion;
  for (const std::string& brand : layout.Brands) payload += brand;
  return Box("ftyp", payload);
}

std::string Handler() {
  // Four zero bytes, the handler type, twelve reserved bytes, and the NUL of an empty name.
  return FullBox("hdlr", 0, BigEndian(0, 4) + "pict" + std::string(12, '\0') + '\0');
}

std::string PrimaryItem(const HeifLayout& layout) {
  if (!layout.Primary) return "";
  return FullBox("pitm", layout.PitmVersion,
                 BigEndian(*layout.Primary, IdWidth(layout.PitmVersion)));
}

std::string ItemInfo(const std::vector<HeifItem>& items, const HeifLayout& layout) {
  std::string entries;
  for (const HeifItem& item : items) {
    // The last NUL ends an empty item name. Ids have 16 bits in version 2 of `infe` and 32 in the
    // others.
    entries += FullBox("infe", layout.InfeVersion,
                       BigEndian(item.Id, layout.InfeVersion == 2 ? 2 : 4) +
                           BigEndian(item.Protection, 2) + item.Type + '\0');
  }
  return FullBox(
      "iinf", layout.IinfVersion,
      BigEndian(layout.EntryCount.value_or(items.size()), IdWidth(layout.IinfVersion)) + entries);
}

std::string References(const std::vector<HeifItem>& items, const HeifLayout& layout) {
  const std::size_t width = IdWidth(layout.IrefVersion);
  std::string references = layout.MoreReferences;
  for (const HeifItem& item : items) {
    if (item.Describes.empty()) continue;
    // The item's own id, the number of targets, then their ids. Item 2 describing item 1 in
    // version 0 gives 00 02 00 01 00 01.
    std::string payload = BigEndian(item.Id, width) + BigEndian(item.Describes.size(), 2);
    for (const std::uint32_t to : item.Describes) payload += BigEndian(to, width);
    references += Box("cdsc", payload);
  }
  // With no reference at all the box is left out, not written empty.
  return references.empty() ? "" : FullBox("iref", layout.IrefVersion, references);
}

// The item's entry in `iloc`, its data starting at `start` (in the file, or in `idat`).
std::string Location(const HeifItem& item, const HeifLayout& layout, std::uint64_t start) {
  const unsigned version = layout.IlocVersion;
  std::string entry = BigEndian(item.Id, version < 2 ? 2 : 4);
  if (version >= 1) entry += BigEndian(item.Method, 2);
  entry += BigEndian(item.DataReference, 2);
  // With a base field the whole start goes into it by default and the extents count from 0;
  // without one the extents hold the full offsets. For data at 500 that is base 500 and extent 0,
  // or base 0 and extent 500.
  const std::uint64_t base = item.Base.value_or(layout.BaseOffsetSize != 0 ? start : 0);
  entry += BigEndian(base, layout.BaseOffsetSize);
  entry += BigEndian(item.ExtentCount.value_or(item.Extents + (item.EmptyExtentAfter ? 1 : 0)), 2);
  // The last extent takes the remainder: 10 bytes in 3 extents are 3, 3 and 4. Extents must be at
  // least 1, as it divides here.
  const std::size_t piece = item.Data.size() / item.Extents;
  std::uint64_t at = start - base;  // wraps round for a base past the data, as a file may
  for (std::size_t e = 0; e < item.Extents; ++e) {
    const std::size_t length = e + 1 < item.Extents ? piece : item.Data.size() - e * piece;
    // A width of 0 writes nothing, which is how the index disappears in version 0 or with an
    // IndexSize of 0.
    entry += BigEndian(1, version >= 1 ? layout.IndexSize : 0);
    entry +=
        BigEndian(at, layout.OffsetSize) +
        BigEndian(e + 1 < item.Extents ? length : item.Length.value_or(length), layout.LengthSize);
    at += length;
  }
  // An extent of length 0 just past the data, already included in the extent count above.
  if (item.EmptyExtentAfter) {
    entry += BigEndian(1, version >= 1 ? layout.IndexSize : 0);
    entry += BigEndian(at, layout.OffsetSize) + BigEndian(0, layout.LengthSize);
  }
  return entry;
}

// `starts` holds where each item's data begins.
std::string Locations(const std::vector<HeifItem>& items, const HeifLayout& layout,
                      const std::vector<std::uint64_t>& starts) {
  const unsigned version = layout.IlocVersion;
  std::string entries;
  std::size_t count = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // An item without a location gets no entry and is not counted. `starts` still has a place for
    // it, so `i` runs over all items.
    if (!items[i].Located) continue;
    entries += Location(items[i], layout, starts[i]);
    ++count;
  }
  return FullBox(
      "iloc", version,
      BigEndian(layout.OffsetSize << 4 | layout.LengthSize, 1) +
          BigEndian(layout.BaseOffsetSize << 4 | (version >= 1 ? layout.IndexSize : 0), 1) +
          BigEndian(layout.ItemCount.value_or(count), version < 2 ? 2 : 4) + entries);
}

std::string Meta(const std::vector<HeifItem>& items, const HeifLayout& layout,
                 const std::vector<std::uint64_t>& starts) {
  // The `idat` data is joined in item order, the order in which HeifFile counts its offsets; the
  // two must stay alike.
  std::string data;
  for (const HeifItem& item : items) {
    if (item.Method == 1) data += item.Data;
  }
  return FullBox("meta", 0,
                 Handler() + layout.MetaBefore + PrimaryItem(layout) + ItemInfo(items, layout) +
                     References(items, layout) + Locations(items, layout, starts) +
                     (data.empty() ? "" : Box("idat", data)));
}

}  // namespace

std::string BigEndian(std::uint64_t value, std::size_t width) {
  std::string bytes(width, '\0');
  for (std::size_t i = 0; i < width; ++i) {
    // Fills from the last byte backwards: 6 in a width of 4 gives 00 00 00 06. Higher bytes that
    // do not fit are dropped, and the width may not pass 8, the size of the value.
    bytes[width - 1 - i] = static_cast<char>(value >> (8 * i) & 0xFF);
  }
  return bytes;
}

std::string Box(const std::string& type, const std::string& payload) {
  // The size includes the 8 bytes of size and type, so the type must have exactly four characters.
  return BigEndian(8 + payload.size(), 4) + type + payload;
}

std::string LargeBox(const std::string& type, const std::string& payload) {
  // A 32-bit size of 1 says that the real size follows the type in 64 bits, which makes the header
  // 16 bytes.
  return BigEndian(1, 4) + type + BigEndian(16 + payload.size(), 8) + payload;
}

std::string FullBox(const std::string& type, unsigned version, const std::string& payload) {
  // One version byte, then three bytes of flags, all zero.
  return Box(type, BigEndian(version, 1) + BigEndian(0, 3) + payload);
}

std::string HeifFile(const std::vector<HeifItem>& items, const HeifLayout& layout) {
  const std::string fileType = FileType(layout);
  std::string mdatData = layout.MdatStart;
  for (const HeifItem& item : items) {
    if (item.Method != 1) mdatData += item.Data;
  }
  // Every field has its width whatever its value, so the offsets do not change the size.
  const std::size_t metaSize = Meta(items, layout, std::vector<std::uint64_t>(items.size())).size();
  // Where the first item's data begins in the file: after all that precedes `mdat`, its header of
  // 16 or 8 bytes, and MdatStart.
  std::uint64_t inMdat = fileType.size() + layout.TopLevelBefore.size() +
                         (layout.MetaAfterMdat ? 0 : metaSize) + (layout.LargeMdat ? 16 : 8) +
                         layout.MdatStart.size();
  std::uint64_t inIdat = 0;
  std::vector<std::uint64_t> starts;
  for (const HeifItem& item : items) {
    // Offsets of items with method 1 count from the start of the `idat` data, the others from the
    // start of the file. Each area keeps its own position.
    std::uint64_t& at = item.Method == 1 ? inIdat : inMdat;
    starts.push_back(at);
    at += item.Data.size();
  }
  const std::string meta = Meta(items, layout, starts);
  const std::string mdat = layout.LargeMdat ? LargeBox("mdat", mdatData) : Box("mdat", mdatData);
  return fileType + layout.TopLevelBefore + (layout.MetaAfterMdat ? mdat + meta : meta + mdat);
}

std::string ExifItemData(const std::string& tiff) {
  // The leading number is how many bytes lie between it and the TIFF header: 6, for "Exif" and its
  // two NULs.
  return BigEndian(6, 4) + std::string("Exif\0\0", 6) + tiff;
}

// The text holds the id, so the data of two pictures can be told apart.
HeifItem PictureItem(std::uint32_t id) { return {id, "hvc1", "picture " + std::to_string(id), {}}; }

HeifItem ExifItem(std::uint32_t id, const std::string& tiff, std::vector<std::uint32_t> about) {
  return {id, "Exif", ExifItemData(tiff), std::move(about)};
}

std::vector<HeifItem> PictureWithExif(const std::string& tiff) {
  // The Exif item, 2, refers to picture 1, which becomes a `cdsc` reference from 2 to 1.
  return {PictureItem(1), ExifItem(2, tiff, {1})};
}

}  // namespace hizuke::test

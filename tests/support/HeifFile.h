// SPDX-License-Identifier: MIT
// HEIF files built box by box, for the reader's tests and the fuzzer's seeds: every table in
// any of the forms the standard allows, so that each case changes one thing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hizuke::test {

std::string BigEndian(std::uint64_t value, std::size_t width);

// A box with a 32-bit size; LargeBox writes the size 1 and a 64-bit size after the type.
std::string Box(const std::string& type, const std::string& payload);
std::string LargeBox(const std::string& type, const std::string& payload);
// A box whose payload starts with a version and three bytes of flags (0).
std::string FullBox(const std::string& type, unsigned version, const std::string& payload);

struct HeifItem {
  std::uint32_t Id = 0;
  std::string Type = "hvc1";
  std::string Data;                      // the item's bytes
  std::vector<std::uint32_t> Describes;  // the items its "cdsc" reference names
  unsigned Method = 0;                   // 1: the data in `meta`'s `idat`; else in `mdat`
  std::size_t Extents = 1;               // the data in this many pieces
  std::uint16_t Protection = 0;
  std::uint16_t DataReference = 0;  // not 0: in another file
  bool Located = true;              // listed in `iloc`
  // What `iloc` says, where a case wants it to say something else than the truth.
  std::optional<std::uint64_t> Length = std::nullopt;       // the last extent's length
  std::optional<std::uint64_t> Base = std::nullopt;         // the base offset
  std::optional<std::uint16_t> ExtentCount = std::nullopt;  // how many extents follow
  bool EmptyExtentAfter = false;  // one more extent of length 0 after the data's
};

// How the boxes and tables are written.
struct HeifLayout {
  std::string MajorBrand = "heic";
  std::string MinorVersion = std::string(4, '\0');
  std::vector<std::string> Brands = {"mif1", "heic"};
  std::optional<std::uint32_t> Primary = 1;  // `pitm`, or none
  unsigned PitmVersion = 0;
  unsigned IinfVersion = 0;
  unsigned InfeVersion = 2;
  unsigned IrefVersion = 0;
  std::string MoreReferences;  // boxes in `iref` after the "cdsc" ones
  unsigned IlocVersion = 1;
  unsigned OffsetSize = 4;
  unsigned LengthSize = 4;
  unsigned BaseOffsetSize = 0;  // when not 0, each item's offsets count from its data's start
  unsigned IndexSize = 0;
  std::optional<std::uint64_t> ItemCount;   // what `iloc` says, if not the truth
  std::optional<std::uint64_t> EntryCount;  // what `iinf` says, if not the truth
  bool LargeMdat = false;                   // `mdat` with a 64-bit size
  bool MetaAfterMdat = false;
  std::string TopLevelBefore;  // boxes between `ftyp` and the others
  std::string MetaBefore;      // boxes in `meta` in front of its tables
  std::string MdatStart;       // bytes in `mdat` in front of the items' data: a picture's
};

// `ftyp`, `meta` (hdlr, pitm, iinf, iref, iloc, idat) and `mdat` with the items' data.
std::string HeifFile(const std::vector<HeifItem>& items, const HeifLayout& layout = {});

// An Exif item's bytes: the 4-byte offset to the TIFF header, "Exif\0\0", the TIFF block.
std::string ExifItemData(const std::string& tiff);

// A picture item of type "hvc1", and an Exif item holding `tiff` that describes `about`.
HeifItem PictureItem(std::uint32_t id);
HeifItem ExifItem(std::uint32_t id, const std::string& tiff, std::vector<std::uint32_t> about);

// Item 1, a picture (the primary), and item 2, the Exif item that describes it.
std::vector<HeifItem> PictureWithExif(const std::string& tiff);

}  // namespace hizuke::test

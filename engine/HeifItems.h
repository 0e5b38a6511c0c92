// SPDX-License-Identifier: MIT
// The item tables of a HEIF file's `meta` box, read as far as finding one Exif item needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HeifBoxes.h"

namespace hizuke::heif {

// The first of each of the children of `meta` that lead to an item's bytes.
struct MetaBoxes {
  std::optional<Box> Pitm;  // the primary item
  std::optional<Box> Iinf;  // item information: each item's ID and type
  std::optional<Box> Iloc;  // item locations
  std::optional<Box> Iref;  // item references
  std::optional<Box> Idat;  // data that items may lie in
};
std::optional<MetaBoxes> ChildrenOfMeta(BoxFile& file, const Box& meta);

struct ExifItem {
  std::uint32_t Id = 0;
  bool DescribesSomething = false;  // it has a "cdsc" reference
  bool DescribesPrimary = false;    // ... to the primary item
};

// The unprotected items of type "Exif" in `iinf`, in order of their IDs.
std::optional<std::vector<ExifItem>> ExifItems(BoxFile& file, const Box& iinf);

// The primary item's ID from `pitm`.
std::optional<std::uint32_t> PrimaryItem(BoxFile& file, const Box& pitm);

// Marks which items each Exif item describes, from the "cdsc" references in `iref`. False
// when `iref` is broken.
bool ReadDescriptions(BoxFile& file, const Box& iref, std::optional<std::uint32_t> primary,
                      std::vector<ExifItem>& items);

// The Exif item about the picture the file shows (see HeifCaptureTime); `items` is not empty.
std::uint32_t ChosenExifItem(const std::vector<ExifItem>& items);

struct Extent {
  std::uint64_t Offset = 0;
  std::uint64_t Length = 0;
};

struct ItemLocation {
  unsigned Method = 0;  // 0: offsets in the file; 1: in `idat`; 2: in another item
  std::uint64_t Base = 0;
  std::vector<Extent> Extents;
};

// Where `item` lies, from the payload of `iloc` (versions 0 to 2, fields of 0, 4 or 8 bytes).
// Nothing for an item that is not there, lies in another file, or a table that is broken.
std::optional<ItemLocation> LocationOf(std::string_view iloc, std::uint32_t item);

// The item's bytes, its extents one after the other, at most `cap` of them in all; nothing
// when an extent is empty or lies outside the file or `idat`, or the method is another.
std::optional<std::string> ItemBytes(BoxFile& file, const ItemLocation& location,
                                     const std::optional<Box>& idat, std::uint64_t cap);

}  // namespace hizuke::heif

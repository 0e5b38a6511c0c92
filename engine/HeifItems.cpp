// SPDX-License-Identifier: MIT
#include "engine/HeifItems.h"

#include <algorithm>

namespace hizuke::heif {
namespace {

// A version and flags: the first four bytes of a full box.
struct FullBoxHead {
  unsigned Version = 0;
  std::uint64_t Next = 0;  // where the rest of the payload starts
};

std::optional<FullBoxHead> FullBoxHeadOf(BoxFile& file, const Box& box) {
  std::string head;
  if (box.PayloadSize() < 4 || !file.Read(box.Payload, 1, head)) return std::nullopt;
  return FullBoxHead{static_cast<unsigned char>(head[0]), box.Payload + 4};
}

// The first bytes of a box's payload: as many as `count`, fewer when the payload is shorter.
std::optional<std::string> PayloadStart(BoxFile& file, const Box& box, std::uint64_t count) {
  std::string bytes;
  if (!file.Read(box.Payload, std::min(count, box.PayloadSize()), bytes)) return std::nullopt;
  return bytes;
}

// An item ID as the box's version writes it: 16 bits in version 0, 32 in version 1 (`pitm`,
// `iref`; `iinf` counts its entries so too); 0 for a version the standard does not have.
std::size_t IdWidth(unsigned version) { return version == 0 ? 2 : version == 1 ? 4 : 0; }

// Item information entries of versions 2 and 3 carry the item's type; older ones do not.
std::optional<ExifItem> ExifItemOf(BoxFile& file, const Box& infe, bool& broken) {
  const auto entry = PayloadStart(file, infe, 14);
  if (!entry) {
    broken = true;
    return std::nullopt;
  }
  Cursor read(*entry);
  const auto version = read.Number(1);
  read.Skip(3);
  if (version < 2 || version > 3) return std::nullopt;
  const auto id = static_cast<std::uint32_t>(read.Number(version == 2 ? 2 : 4));
  const std::uint16_t protection = read.U16();
  const FourCc type = read.U32();
  broken = !read.Ok();
  if (broken || type != Type("Exif") || protection != 0) return std::nullopt;
  return ExifItem{id};
}

}  // namespace

std::optional<MetaBoxes> ChildrenOfMeta(BoxFile& file, const Box& meta) {
  static constexpr struct {
    FourCc Type;
    std::optional<Box> MetaBoxes::*Slot;
  } kWanted[] = {{Type("pitm"), &MetaBoxes::Pitm},
                 {Type("iinf"), &MetaBoxes::Iinf},
                 {Type("iloc"), &MetaBoxes::Iloc},
                 {Type("iref"), &MetaBoxes::Iref},
                 {Type("idat"), &MetaBoxes::Idat}};
  const auto head = FullBoxHeadOf(file, meta);
  if (!head) return std::nullopt;
  MetaBoxes found;
  const bool whole = WalkBoxes(file, head->Next, meta.End, [&](const Box& box) {
    for (const auto& wanted : kWanted) {
      if (box.Type == wanted.Type && !(found.*wanted.Slot)) found.*wanted.Slot = box;
    }
    return true;
  });
  if (!whole) return std::nullopt;
  return found;
}

std::optional<std::vector<ExifItem>> ExifItems(BoxFile& file, const Box& iinf) {
  const auto head = FullBoxHeadOf(file, iinf);
  if (!head) return std::nullopt;
  const std::size_t countWidth = IdWidth(head->Version);
  std::string countBytes;
  if (countWidth == 0 || iinf.End - head->Next < countWidth ||
      !file.Read(head->Next, countWidth, countBytes)) {
    return std::nullopt;
  }
  const std::uint64_t count = Cursor(countBytes).Number(countWidth);
  std::vector<ExifItem> items;
  std::uint64_t seen = 0;
  bool broken = false;
  const bool whole = WalkBoxes(file, head->Next + countWidth, iinf.End, [&](const Box& box) {
    if (seen++ == count) return false;
    if (box.Type != Type("infe")) return true;
    if (const auto item = ExifItemOf(file, box, broken)) items.push_back(*item);
    return !broken;
  });
  if (!whole || broken) return std::nullopt;
  std::stable_sort(items.begin(), items.end(),
                   [](const ExifItem& a, const ExifItem& b) { return a.Id < b.Id; });
  return items;
}

std::optional<std::uint32_t> PrimaryItem(BoxFile& file, const Box& pitm) {
  const auto payload = PayloadStart(file, pitm, 8);
  if (!payload) return std::nullopt;
  Cursor read(*payload);
  const std::size_t width = IdWidth(static_cast<unsigned>(read.Number(1)));
  read.Skip(3);
  const auto id = static_cast<std::uint32_t>(read.Number(width));
  if (width == 0 || !read.Ok()) return std::nullopt;
  return id;
}

namespace {

// Marks the Exif items a "cdsc" reference leads from: its payload is the item's ID, a count,
// and the IDs of the items it describes. Without a primary item every item is the picture.
bool MarkDescribed(std::string_view reference, std::size_t idWidth,
                   std::optional<std::uint32_t> primary, std::vector<ExifItem>& items) {
  Cursor read(reference);
  const auto from = static_cast<std::uint32_t>(read.Number(idWidth));
  const std::uint16_t count = read.U16();
  bool toPrimary = !primary;
  for (std::uint16_t i = 0; i < count && read.Ok(); ++i) {
    toPrimary = toPrimary || read.Number(idWidth) == primary;
  }
  if (!read.Ok()) return false;
  const auto [first, last] =
      std::equal_range(items.begin(), items.end(), ExifItem{from},
                       [](const ExifItem& a, const ExifItem& b) { return a.Id < b.Id; });
  for (auto item = first; item != last; ++item) {
    item->DescribesSomething = true;
    item->DescribesPrimary = item->DescribesPrimary || toPrimary;
  }
  return true;
}

// A "cdsc" reference lists at most 65535 items.
constexpr std::uint64_t kMaxReferenceSize = 4 + 2 + 65535 * 4;

}  // namespace

bool ReadDescriptions(BoxFile& file, const Box& iref, std::optional<std::uint32_t> primary,
                      std::vector<ExifItem>& items) {
  const auto head = FullBoxHeadOf(file, iref);
  if (!head || IdWidth(head->Version) == 0) return false;
  bool broken = false;
  const bool whole = WalkBoxes(file, head->Next, iref.End, [&](const Box& box) {
    if (box.Type != Type("cdsc")) return true;
    const auto reference = PayloadOf(file, box, kMaxReferenceSize);
    broken = !reference || !MarkDescribed(*reference, IdWidth(head->Version), primary, items);
    return !broken;
  });
  return whole && !broken;
}

std::uint32_t ChosenExifItem(const std::vector<ExifItem>& items) {
  const auto main = std::find_if(items.begin(), items.end(), [](const ExifItem& item) {
    return !item.DescribesSomething || item.DescribesPrimary;
  });
  return main != items.end() ? main->Id : items.front().Id;
}

std::optional<ItemLocation> LocationOf(std::string_view iloc, std::uint32_t item) {
  Cursor read(iloc);
  const auto version = static_cast<unsigned>(read.Number(1));
  read.Skip(3);
  const auto sizes = read.U16();
  const std::size_t offsetSize = sizes >> 12;
  const std::size_t lengthSize = sizes >> 8 & 0xF;
  const std::size_t baseSize = sizes >> 4 & 0xF;
  const std::size_t indexSize = version >= 1 ? sizes & 0xF : 0;
  for (const std::size_t size : {offsetSize, lengthSize, baseSize, indexSize}) {
    if (size != 0 && size != 4 && size != 8) return std::nullopt;
  }
  if (version > 2) return std::nullopt;
  const std::uint64_t count = read.Number(version < 2 ? 2 : 4);
  const std::uint64_t extentSize = indexSize + offsetSize + lengthSize;
  // Each entry takes six bytes at least, so a count larger than the table ends the loop
  // once the cursor runs out.
  for (std::uint64_t i = 0; i < count && read.Ok(); ++i) {
    const auto id = read.Number(version < 2 ? 2 : 4);
    ItemLocation location;
    location.Method = version >= 1 ? read.U16() & 0xF : 0;
    const std::uint16_t dataReference = read.U16();
    location.Base = read.Number(baseSize);
    const std::uint16_t extents = read.U16();
    if (id != item) {
      read.Skip(extents * extentSize);
      continue;
    }
    for (std::uint16_t e = 0; e < extents && read.Ok(); ++e) {
      read.Skip(indexSize);
      const std::uint64_t offset = read.Number(offsetSize);
      location.Extents.push_back({offset, read.Number(lengthSize)});
    }
    // A data reference other than 0 names another file.
    if (!read.Ok() || dataReference != 0) return std::nullopt;
    return location;
  }
  return std::nullopt;
}

std::optional<std::string> ItemBytes(BoxFile& file, const ItemLocation& location,
                                     const std::optional<Box>& idat, std::uint64_t cap) {
  std::uint64_t regionAt = 0;
  std::uint64_t regionSize = file.Size();
  if (location.Method == 1 && idat) {
    regionAt = idat->Payload;
    regionSize = idat->PayloadSize();
  } else if (location.Method != 0) {
    return std::nullopt;
  }
  std::string bytes;
  for (const Extent& extent : location.Extents) {
    // A length of 0 would mean "to the end of the file": never an Exif item's own size.
    if (extent.Length == 0 || extent.Length > cap - bytes.size()) return std::nullopt;
    if (location.Base > regionSize || extent.Offset > regionSize - location.Base) {
      return std::nullopt;
    }
    const std::uint64_t offset = location.Base + extent.Offset;
    if (extent.Length > regionSize - offset) return std::nullopt;
    if (!file.Read(regionAt + offset, extent.Length, bytes)) return std::nullopt;
  }
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

}  // namespace hizuke::heif

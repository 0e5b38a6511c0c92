// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "engine/ByteSource.h"
#include "platform/runtime/DateTime.h"

namespace hizuke {

// The camera's record of when a HEIF (HEIC) picture was taken: DateTimeOriginal, else
// DateTimeDigitized, from the TIFF structure of the file's Exif item, with the same rules as
// ExifCaptureTime for a JPEG. No time tag is looked for.
//
// The path to it: the first box is `ftyp` and names a HEIF brand; the top-level `meta` box's
// `iinf` lists the items of type "Exif"; `pitm` names the primary item (the picture the file
// shows) and `iref`'s "cdsc" references say which item each Exif item describes; `iloc` says
// where the chosen item's bytes are (in the file, or in the `idat` box of `meta`); the item's
// first four bytes give the offset of its TIFF header. Of several Exif items the first by
// item ID that describes the primary item, or nothing in particular, is taken; where each
// describes some other item, the first by item ID.
//
// Only those boxes and the item are read, a few kilobytes of a file of megabytes. Nothing
// when the file holds no usable time or anything on that path is broken: a size or offset
// outside its box or the file, an `iloc` version or construction method other than those of
// the standard's files (versions 0 to 2; the file's own offsets or `idat`), an item in
// another file, an Exif item larger than MaxExifItemSize. Raises what `file` raises when a
// read fails.
std::optional<TDateTime> HeifCaptureTime(ByteSource& file);

// A camera's Exif item takes a few kilobytes, some tens with a thumbnail in it.
inline constexpr std::uint64_t MaxExifItemSize = 4 << 20;

}  // namespace hizuke

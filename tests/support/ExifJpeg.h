// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hizuke::test {

// One IFD entry; values of more than four bytes go to the data area after the IFDs.
struct IfdEntry {
  std::uint16_t Tag = 0;
  std::uint16_t Type = 2;   // ASCII
  std::string Value;        // the bytes, a NUL included where the format wants one
  std::uint32_t Count = 0;  // 0: the value's size
};

// A TIFF block as EXIF stores it: IFD0 (with a pointer to the Exif IFD when `exif` is not
// empty, of type `pointerType`: LONG, 4, as most cameras write it, or IFD, 13), then the Exif
// IFD, then the values, in the byte order asked for.
std::string TiffBlock(bool bigEndian, const std::vector<IfdEntry>& ifd0,
                      const std::vector<IfdEntry>& exif, std::uint16_t pointerType = 4);

// A JPEG segment: marker, big-endian length, payload.
std::string Segment(std::uint8_t marker, const std::string& payload);
std::string ExifSegment(const std::string& tiff);

// SOI, the segments, a minimal frame and scan, EOI.
std::string JpegWith(const std::vector<std::string>& segments);

// "YYYY:MM:DD HH:MM:SS" with its NUL, as a DateTimeOriginal entry (0x9003) and so on.
IfdEntry DateTimeOriginal(const std::string& value);
IfdEntry DateTimeDigitized(const std::string& value);
IfdEntry Ifd0DateTime(const std::string& value);

// A camera's JPEG: an EXIF segment (little-endian) with only DateTimeOriginal, "YYYY:MM:DD
// HH:MM:SS", and no time tag.
std::string CameraJpeg(const std::string& original);

}  // namespace hizuke::test

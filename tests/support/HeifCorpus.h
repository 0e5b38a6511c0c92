// SPDX-License-Identifier: MIT
// What the HEIF differential tests share: the tools scripts/make-heif-corpus needs, the
// files it makes, and what exiftool says of them.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/runtime/DateTime.h"

namespace hizuke::test {

// Why the corpus cannot be made here (a tool that is not installed), or "" when it can.
std::string MissingHeifTools();

// Whether a name ends in .heic or .heif, in any case.
bool IsHeifName(const std::string& name);

// exiftool's capture time of each HEIC and HEIF file in `folder`, by name: DateTimeOriginal,
// else CreateDate (tag 0x9004), from the Exif IFD of the main document, each taken only when
// it is a usable time (ParseExifDateTime); nothing for a file with neither. The main document
// is the primary picture's: exiftool gives every other picture of a file a document of its
// own, and would take a tag from one of those where the primary's Exif lacks it. XMP is no
// EXIF and is not asked for. The test fails when exiftool does.
std::map<std::string, std::optional<TDateTime>> ExiftoolHeifTimes(const std::string& exiftool,
                                                                  const std::string& folder);

}  // namespace hizuke::test

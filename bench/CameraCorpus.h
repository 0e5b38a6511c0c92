// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/Corpus.h"

namespace hizuke::bench {

// `count` camera-sized JPEG files in `folder`: real pictures (noise at quality 90, made
// once with ImageMagick, with EXIF dates written by exiftool, kept in `sourceFolder`), from
// 200 KB to 8 MB, every tenth with a time tag in a comment segment after the EXIF one.
// The folder is written anew at every call.
Corpus MakeCameraCorpus(const std::string& sourceFolder, const std::string& folder,
                        std::size_t count, std::uint32_t seed);

}  // namespace hizuke::bench

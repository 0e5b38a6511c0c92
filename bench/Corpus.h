// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hizuke::bench {

struct CorpusFile {
  std::string Name;
  std::uint64_t Size = 0;
  bool HasTag = false;
};

struct Corpus {
  std::string Folder;
  std::vector<CorpusFile> Files;
  std::vector<std::string> Companions = {};  // the RAWs beside the pictures, if any
  std::uint64_t TotalBytes() const;
  std::uint64_t LargestFile() const;
};

// Writes `count` well-formed JPEG files into `folder` (created, and emptied first): SOI, an
// APP1 segment (every tenth one holding a time tag), SOS, entropy-coded filler free of 0xFF,
// EOI. Sizes follow a fixed-seed spread from 50 KB to 8 MB; last-write times are set. With
// `withExif`, every other file without a tag also has an EXIF segment, as cameras write it.
// With `withRaw`, a RAW of 16 KB of filler is beside each picture, named after it (P0000001.ARW).
Corpus MakeCorpus(const std::string& folder, std::size_t count, std::uint32_t seed,
                  bool withExif = false, bool withRaw = false);

// True when the folder holds exactly the corpus's short names again, its companions'
// included.
bool HoldsShortNames(const Corpus& corpus);

// How many entries of the folder have a dated name's shape (another tool's included).
std::size_t CountDatedNames(const Corpus& corpus);

// Renames every dated entry back to the corpus name it was made from, whatever case the
// tool that dated it gave its extension.
void RestoreShortNames(const Corpus& corpus);

}  // namespace hizuke::bench

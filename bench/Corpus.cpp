// SPDX-License-Identifier: MIT
#include "bench/Corpus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>

namespace hizuke::bench {
namespace {

// Builds a folder of synthetic JPEG files from a seed and later checks or undoes the renaming a
// timed program did to it. MakeCorpus composes a header for each file, pads it with slices of one
// shared random filler up to the drawn size, and sets the file times last. The Corpus it returns
// is the record of the short names, which HoldsShortNames and RestoreShortNames compare with what
// is on disk. Both rely on a dated name being a 17-character prefix followed by the short name.
constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMinSize = 50 * kKiB;
constexpr std::uint64_t kMaxSize = 8 * kKiB * kKiB;

// Most pictures are phone-sized; one in fifty is a large camera original.
std::uint64_t DrawSize(std::mt19937_64& random) {
  double size;
  if (std::uniform_int_distribution<int>(0, 49)(random) == 0) {
    size = std::uniform_real_distribution<double>(2.0 * kKiB * kKiB, kMaxSize)(random);
  } else {
    size = std::lognormal_distribution<double>(std::log(160.0 * kKiB), 0.6)(random);
  }
  // The lower bound also protects WritePicture, which subtracts the header's length from this size
  // without a check. The longest header MakeCorpus asks for is 167 bytes, far below 51200.
  return std::clamp<std::uint64_t>(static_cast<std::uint64_t>(size), kMinSize, kMaxSize);
}

// The length field is big-endian and counts its own two bytes but not the marker. A 70-byte
// payload gives 72, so the segment starts FF E1 00 48. A payload over 65533 bytes would not fit
// the field.
std::string Segment(unsigned char marker, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  std::string segment = {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                         static_cast<char>(length & 0xFF)};
  return segment + payload;
}

void PutLittle(std::string& to, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) to += static_cast<char>(value >> (8 * i) & 0xFF);
}

// "Exif\0\0", a little-endian TIFF header, IFD0 with the Exif IFD pointer and the Exif IFD
// with DateTimeOriginal: what a camera writes, without the rest of its tags.
std::string ExifSegment(std::int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm fields{};
  gmtime_r(&when, &fields);
  char value[20];
  std::strftime(value, sizeof value, "%Y:%m:%d %H:%M:%S", &fields);
  // Offsets count from the start of the TIFF header: 8 bytes of header, then an IFD of a 2-byte
  // count, one 12-byte entry and a 4-byte next pointer. The Exif IFD is therefore at 26 and the
  // date text at 44. Another entry in either IFD moves both or the latter.
  constexpr std::uint32_t kExifIfd = 8 + 2 + 12 + 4;
  constexpr std::uint32_t kValue = kExifIfd + 2 + 12 + 4;
  std::string tiff = std::string("II*\0", 4);
  PutLittle(tiff, 8, 4);
  PutLittle(tiff, 1, 2);
  PutLittle(tiff, 0x8769, 2), PutLittle(tiff, 4, 2), PutLittle(tiff, 1, 4);
  PutLittle(tiff, kExifIfd, 4), PutLittle(tiff, 0, 4);
  PutLittle(tiff, 1, 2);
  PutLittle(tiff, 0x9003, 2), PutLittle(tiff, 2, 2), PutLittle(tiff, 20, 4);
  PutLittle(tiff, kValue, 4), PutLittle(tiff, 0, 4);
  // Nineteen characters and the terminating NUL, matching the count of 20 in the entry.
  tiff.append(value, 20);
  return Segment(0xE1, std::string("Exif\0\0", 6) + tiff);
}

std::string Header(bool withTag, bool withExif, std::int64_t seconds) {
  // The 13th byte is the literal's own NUL, which ends the identifier.
  std::string app1 = std::string("hizuke-bench", 13);
  if (withTag) app1 += "TimeDate:" + std::to_string(seconds) + "\r";
  app1 += std::string(64, ' ');
  const std::string sos = {1, 1, 0, 0, 63, 0};  // one component, full spectral range
  const std::string exif = withExif ? ExifSegment(seconds) : std::string();
  return "\xFF\xD8" + exif + Segment(0xE1, app1) + Segment(0xDA, sos);
}

// write() may take only part of the bytes, so the rest is offered again. A return of 0 counts as a
// failure, since retrying it could loop forever.
void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = write(fd, bytes, size);
    if (wrote <= 0) throw std::runtime_error("write failed");
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
}

void WritePicture(const std::string& path, const std::string& header, std::uint64_t size,
                  const std::string& filler, std::size_t fillerStart) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  WriteAll(fd, header.data(), header.size());
  // The header and the two-byte EOI are part of the size, so the file ends up exactly `size` bytes
  // long.
  std::uint64_t left = size - header.size() - 2;
  std::size_t at = fillerStart;
  while (left > 0) {
    const std::size_t chunk =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, filler.size() - at));
    WriteAll(fd, filler.data() + at, chunk);
    left -= chunk;
    // Only the first slice starts at `fillerStart`; if the filler runs out, it is reused from its
    // beginning.
    at = 0;
  }
  WriteAll(fd, "\xFF\xD9", 2);
  close(fd);
}

constexpr std::size_t kRawSize = 16 * kKiB;

// Bytes of no picture's: hizuke never reads a companion.
void WriteRaw(const std::string& path, const std::string& filler) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  WriteAll(fd, filler.data(), kRawSize);
  close(fd);
}

// The key under which names differing only in case meet. The cast to unsigned char is needed
// because tolower is undefined for negative values other than EOF.
std::string Folded(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

std::uint64_t Corpus::TotalBytes() const {
  std::uint64_t total = 0;
  for (const CorpusFile& file : Files) total += file.Size;
  return total;
}

std::uint64_t Corpus::LargestFile() const {
  std::uint64_t largest = 0;
  for (const CorpusFile& file : Files) largest = std::max(largest, file.Size);
  return largest;
}

// The seed fixes everything: the filler is drawn first, then size, time and filler start for each
// file. The two flags draw nothing, so the same seed gives the same pictures' names, sizes and
// times with or without them. A new draw in between would change every later file.
Corpus MakeCorpus(const std::string& folder, std::size_t count, std::uint32_t seed, bool withExif,
                  bool withRaw) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::mt19937_64 random(seed);
  // Entropy-coded data never holds 0xFF unstuffed; 0xFE keeps it simple.
  std::string filler(kMaxSize + 4096, '\0');
  for (char& byte : filler) byte = static_cast<char>(random() % 0xFF);

  Corpus corpus{folder, {}};
  const std::int64_t base = 1'420'070'400;  // 2015-01-01
  for (std::size_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "P%07zu.JPG", i + 1);
    CorpusFile file{name, DrawSize(random), i % 10 == 0};
    const std::int64_t when = base + static_cast<std::int64_t>(random() % (10ull * 365 * 86400));
    const std::string path = folder + "/" + file.Name;
    // Tagged files have an even index, so of each ten files one has a tag, five have EXIF and four
    // have neither.
    const bool exif = withExif && !file.HasTag && i % 2 == 1;
    WritePicture(path, Header(file.HasTag, exif, when), file.Size, filler, random() % 4096);
    // Access time first, then the last-write time, one hour after the time in the tag or EXIF, so
    // the two sources give different names. This has to follow the writing, which would set the
    // time anew.
    const timespec times[2] = {{when, 0}, {when + 3600, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    if (withRaw) {
      const std::string raw = file.Name.substr(0, file.Name.rfind('.')) + ".ARW";
      WriteRaw(folder + "/" + raw, filler);
      corpus.Companions.push_back(raw);
    }
    corpus.Files.push_back(std::move(file));
  }
  return corpus;
}

bool HoldsShortNames(const Corpus& corpus) {
  std::size_t found = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus.Folder)) {
    if (entry.path().filename().string()[0] != '.') ++found;
  }
  // An equal count rules out extra entries, and the checks below rule out missing ones. One file
  // left dated keeps the count right but fails the second test.
  if (found != corpus.Files.size() + corpus.Companions.size()) return false;
  const auto there = [&](const std::string& name) {
    return std::filesystem::exists(corpus.Folder + "/" + name);
  };
  return std::all_of(corpus.Files.begin(), corpus.Files.end(),
                     [&](const CorpusFile& file) { return there(file.Name); }) &&
         std::all_of(corpus.Companions.begin(), corpus.Companions.end(), there);
}

std::size_t CountDatedNames(const Corpus& corpus) {
  std::size_t dated = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus.Folder)) {
    const std::string name = entry.path().filename().string();
    // Sixteen characters of date and time, as in "2020-01-01 00;00", put the separator at index
    // 16. Only length and separator are looked at, not the digits.
    if (name.size() >= 21 && (name[16] == ' ' || name[16] == '_')) ++dated;
  }
  return dated;
}

void RestoreShortNames(const Corpus& corpus) {
  std::map<std::string, std::string> byFoldedName;
  for (const CorpusFile& file : corpus.Files) byFoldedName[Folded(file.Name)] = file.Name;
  for (const auto& entry : std::filesystem::directory_iterator(corpus.Folder)) {
    const std::string name = entry.path().filename().string();
    // Also passes over entries already renamed, should the listing return them again: a short name
    // such as P0000001.JPG has 12 characters.
    if (name.size() < 21) continue;
    // "2020-01-01 00;00 P0000001.jpg" loses its first 17 characters, is found as "p0000001.jpg"
    // and becomes P0000001.JPG.
    const auto shortName = byFoldedName.find(Folded(name.substr(17)));
    if (shortName == byFoldedName.end()) continue;
    std::filesystem::rename(entry.path(), corpus.Folder + "/" + shortName->second);
  }
}

}  // namespace hizuke::bench

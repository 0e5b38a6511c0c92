// SPDX-License-Identifier: MIT
#include "bench/CameraCorpus.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

#include "bench/Spawn.h"

namespace hizuke::bench {
namespace {

// Builds a folder of large JPEG files out of a small set of noise pictures. The sources are made
// with external tools when absent, kept on disk, and loaded whole into memory; each output file is
// a copy of one of them, some with a comment segment spliced in. The random draws are all made
// first, into a plan that matches the file list index by index, and the writing loop then follows
// that plan.
constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kSources = 12;
constexpr double kSmallest = 0.2 * kMiB;
constexpr double kLargest = 7.8 * kMiB;
// Noise at quality 90 takes about this many bytes per pixel.
constexpr double kBytesPerPixel = 1.67;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

void RunTool(const std::vector<std::string>& argv) {
  const SpawnResult result = Spawn(argv);
  if (result.ExitCode != 0) throw std::runtime_error(argv[0] + " failed:\n" + result.Out);
}

// Called only when a source has to be made, so a complete source folder needs neither tool
// installed.
std::string Tool(const char* name) {
  const std::string path = FindOnPath(name);
  if (path.empty()) {
    throw std::runtime_error(std::string("--camera needs ") + name +
                             " (apt-get install imagemagick libimage-exiftool-perl)");
  }
  return path;
}

// Source i is about kSmallest * (kLargest / kSmallest)^(i / (kSources - 1)) bytes.
std::vector<std::string> MakeSources(const std::string& sourceFolder) {
  std::filesystem::create_directories(sourceFolder);
  std::vector<std::string> sources;
  for (int i = 0; i < kSources; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "source%02d.jpg", i);
    const std::string path = sourceFolder + "/" + name;
    sources.push_back(path);
    // A file under its final name is complete, because it gets that name only by the rename below.
    // An interrupted run leaves at most partial.jpg, which the next one overwrites.
    if (std::filesystem::exists(path)) continue;
    const double bytes = kSmallest * std::pow(kLargest / kSmallest, i / (kSources - 1.0));
    // Solves width * height = bytes / kBytesPerPixel for a 4:3 picture. For i = 0, 209715 bytes
    // give 125578 pixels and a height of 306, so the size is 408x306.
    const auto height = static_cast<int>(std::sqrt(bytes / kBytesPerPixel * 3 / 4));
    const std::string size = std::to_string(height * 4 / 3) + "x" + std::to_string(height);
    const std::string partial = sourceFolder + "/partial.jpg";
    RunTool({Tool("convert"), "-size", size, "xc:", "+noise", "Random", "-quality", "90", partial});
    char when[64];
    // The source number serves as month, day and minute: source 11 gets 2019:12:12 10:11:00. The
    // day stays valid only while kSources is small.
    std::snprintf(when, sizeof when, "-DateTimeOriginal=2019:%02d:%02d 10:%02d:00", 1 + i % 12,
                  1 + i, i);
    RunTool({Tool("exiftool"), "-q", "-overwrite_original", when, "-Make=hizuke-bench",
             "-Model=noise", partial});
    std::filesystem::rename(partial, path);
  }
  return sources;
}

// A comment segment holding the tag, after the application segments (JFIF, EXIF) that
// follow SOI.
std::string WithTimeTag(const std::string& picture, std::int64_t seconds) {
  // Unsigned, since a plain char holding 0xFF may be negative and would not equal 0xFF. at()
  // throws on a truncated picture instead of reading past its end.
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(picture.at(at)); };
  std::size_t at = 2;
  bool exif = false;
  while (byte(at) == 0xFF && (byte(at + 1) & 0xF0) == 0xE0) {
    exif = exif || byte(at + 1) == 0xE1;
    // The stored length counts its own two bytes but not the two marker bytes: a segment of length
    // 16 at offset 2 puts the next one at 20.
    at += 2 + (byte(at + 2) << 8 | byte(at + 3));
  }
  if (!exif) throw std::runtime_error("a source picture has no EXIF segment");
  const std::string text = "TimeDate:" + std::to_string(seconds) + "\r";
  // A ten-digit time makes 20 bytes of text, so the length is 22 and the segment starts FF FE 00
  // 16.
  const std::size_t length = text.size() + 2;
  const std::string comment = std::string{'\xFF', '\xFE', static_cast<char>(length >> 8),
                                          static_cast<char>(length & 0xFF)} +
                              text;
  return picture.substr(0, at) + comment + picture.substr(at);
}

}  // namespace

Corpus MakeCameraCorpus(const std::string& sourceFolder, const std::string& folder,
                        std::size_t count, std::uint32_t seed) {
  const std::vector<std::string> sourcePaths = MakeSources(sourceFolder);
  std::vector<std::string> sources;
  for (const std::string& path : sourcePaths) sources.push_back(ReadAll(path));

  // One seed gives one plan. Each file takes two draws, source then time, so adding or reordering
  // draws changes the corpus for existing seeds.
  std::mt19937_64 random(seed);
  Corpus corpus{folder, {}};
  const std::int64_t base = 1'420'070'400;  // 2015-01-01
  struct Plan {
    std::size_t Source;
    std::int64_t When;
  };
  std::vector<Plan> plans;
  for (std::size_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "c%07zu.jpg", i + 1);
    const std::size_t source = random() % sources.size();
    const std::int64_t when = base + static_cast<std::int64_t>(random() % (10ull * 365 * 86400));
    const bool tagged = i % 10 == 0;
    // The size is a placeholder until the file is written: a tag makes the file longer than its
    // source.
    corpus.Files.push_back({name, 0, tagged});
    plans.push_back({source, when});
  }
  // Written at every run, as the default corpus is: how its pages came into the cache
  // changes what reading them costs, and a corpus kept between runs would be timed as
  // whatever read it last left it.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (std::size_t i = 0; i < count; ++i) {
    CorpusFile& file = corpus.Files[i];
    const std::string path = folder + "/" + file.Name;
    const std::string& picture = sources[plans[i].Source];
    WriteAll(path, file.HasTag ? WithTimeTag(picture, plans[i].When) : picture);
    // Access time first, then last-write time, an hour after the planned time that a tag would
    // hold. This has to follow the writing, which sets the last-write time itself.
    const timespec times[2] = {{plans[i].When, 0}, {plans[i].When + 3600, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    file.Size = std::filesystem::file_size(path);
  }
  return corpus;
}

}  // namespace hizuke::bench

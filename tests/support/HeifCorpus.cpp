// SPDX-License-Identifier: MIT
#include "tests/support/HeifCorpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/ExifTime.h"
#include "tests/support/RunProgram.h"

namespace hizuke::test {

std::string MissingHeifTools() {
  // Stops at the first tool not found, so the message names one tool but the packages for all
  // three.
  for (const char* tool : {"exiftool", "heif-enc", "convert"}) {
    if (FindOnPath(tool).empty()) {
      return std::string(tool) +
             " is not installed (apt-get install libimage-exiftool-perl libheif-examples "
             "imagemagick)";
    }
  }
  return "";
}

bool IsHeifName(const std::string& name) {
  std::string lower = name;
  // Lowers only A to Z, whatever the locale; the unsigned char keeps bytes above 127 from turning
  // negative.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return lower.ends_with(".heic") || lower.ends_with(".heif");
}

std::map<std::string, std::optional<TDateTime>> ExiftoolHeifTimes(const std::string& exiftool,
                                                                  const std::string& folder) {
  const auto result =
      RunProgram({exiftool, "-T", "-f", "-FileName", "-Main:ExifIFD:DateTimeOriginal",
                  "-Main:ExifIFD:CreateDate", "-ext", "heic", "-ext", "heif", "."},
                 folder);
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  std::map<std::string, std::optional<TDateTime>> times;
  std::istringstream lines(result.Out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name, original, created;
    std::getline(fields, name, '\t');
    std::getline(fields, original, '\t');
    std::getline(fields, created, '\t');
    const auto time = ParseExifDateTime(original);
    // A missing or unusable DateTimeOriginal falls back to CreateDate. A file with neither still
    // gets its key, with an empty time, so it differs from a file exiftool did not list.
    times[name] = time ? time : ParseExifDateTime(created);
  }
  return times;
}

}  // namespace hizuke::test

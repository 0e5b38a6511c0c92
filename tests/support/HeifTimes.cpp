// SPDX-License-Identifier: MIT
// heif-times FILE...: for each file, the capture time hizuke's HEIF reader finds (or "none")
// and how many bytes it read, then the file's name. The Windows build's copy runs under Wine
// on the same files as the Linux build's, so that the two can be compared line by line.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/HeifTime.h"
#include "tests/support/ByteSources.h"

int main(int argc, char** argv) {
  using namespace hizuke;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    try {
      test::FileBytes file(path);
      test::WatchedSource watched(file);
      const auto time = HeifCaptureTime(watched);
      const std::string shown = time ? FormatDateTime("yyyy-mm-dd hh:nn:ss", *time) : "none";
      std::printf("%s\t%llu\t%s\n", shown.c_str(),
                  static_cast<unsigned long long>(watched.BytesRead), name.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
      status = 1;
    }
  }
  return status;
}

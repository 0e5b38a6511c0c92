// SPDX-License-Identifier: MIT
// Paths on Windows: "\" delimits, a drive letter and its colon start a path on that drive,
// and a path that starts with "\" or "/" starts at a root. Every walk goes by the active code
// page's characters: the trail byte 0x5C of a double-byte character is no delimiter.
#include <cctype>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/win32/Win32Parts.h"

namespace hizuke {
namespace {

constexpr char kDelimiter = '\\';

bool StartsWithDriveLetter(std::string_view path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
         path[1] == ':';
}

bool EndsWithDelimiter(std::string_view path) {
  return LastCharIs(path, kDelimiter, win32::AnsiCharWidth);
}

}  // namespace

std::string PathRoot(std::string_view path) {
  if (!StartsWithDriveLetter(path) || path.size() < 3 || path[2] != kDelimiter) return {};
  return std::string{static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), ':',
                     kDelimiter};
}

// A first byte is never a trail byte, so it can be looked at alone.
bool IsAbsolute(std::string_view path) {
  return path.starts_with(kDelimiter) || path.starts_with('/') || StartsWithDriveLetter(path);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!EndsWithDelimiter(path)) path.push_back(kDelimiter);
  path.append(name);
  return path;
}

std::string WithoutTrailingDelimiter(std::string path) {
  const std::size_t root = PathRoot(path).size();
  while (path.size() > root && EndsWithDelimiter(path)) path.pop_back();
  return path;
}

}  // namespace hizuke

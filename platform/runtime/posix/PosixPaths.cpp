// SPDX-License-Identifier: MIT
// Paths on POSIX: one delimiter, "/", and one root. UTF-8 has no trail byte that equals "/",
// so the last byte of a path is its last character's.
#include "platform/runtime/Paths.h"

namespace hizuke {
namespace {

constexpr char kDelimiter = '/';

}  // namespace

std::string PathRoot(std::string_view) { return std::string(1, kDelimiter); }

bool IsAbsolute(std::string_view path) { return path.starts_with(kDelimiter); }

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != kDelimiter) path.push_back(kDelimiter);
  path.append(name);
  return path;
}

std::string WithoutTrailingDelimiter(std::string path) {
  while (path.size() > 1 && path.back() == kDelimiter) path.pop_back();
  return path;
}

}  // namespace hizuke

// SPDX-License-Identifier: MIT
#include "packaging/windows/PathEntry.h"

#include <windows.h>

namespace hizuke::setup {
namespace {

std::wstring_view WithoutTrailingBackslash(std::wstring_view entry) {
  if (entry.size() > 1 && entry.back() == L'\\') entry.remove_suffix(1);
  return entry;
}

// As Windows compares names: without regard to case, by its own table, not a language's.
bool SameFolder(std::wstring_view a, std::wstring_view b) {
  a = WithoutTrailingBackslash(a);
  b = WithoutTrailingBackslash(b);
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Where the first entry naming that folder starts and ends, if one does.
std::optional<std::pair<std::size_t, std::size_t>> Find(std::wstring_view path,
                                                        std::wstring_view entry) {
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring_view::npos) end = path.size();
    if (SameFolder(path.substr(start, end - start), entry)) return std::pair{start, end};
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::wstring> WithEntry(std::wstring_view path, std::wstring_view entry) {
  if (Find(path, entry)) return std::nullopt;
  // After the last entry: before a separator that ends the value, which keeps its place.
  std::wstring with(path);
  if (with.empty()) return std::wstring(entry);
  if (with.back() == L';') return with.append(entry).append(1, L';');
  return with.append(1, L';').append(entry);
}

std::optional<std::wstring> WithoutEntry(std::wstring_view path, std::wstring_view entry) {
  const auto found = Find(path, entry);
  if (!found) return std::nullopt;
  auto [start, end] = *found;
  // The separator after it, as WithEntry put it before one that ended the value; for the last
  // entry, the one before.
  if (end < path.size()) {
    ++end;
  } else if (start > 0) {
    --start;
  }
  std::wstring without(path.substr(0, start));
  without += path.substr(end);
  return without;
}

}  // namespace hizuke::setup

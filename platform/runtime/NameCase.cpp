// SPDX-License-Identifier: MIT
#include "platform/runtime/NameCase.h"

#include <algorithm>
#include <unordered_set>

namespace hizuke {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A name of ASCII bytes alone, one of them a letter: in a code page with double-byte
// characters a trail byte may look like a letter, and must not be flipped.
bool CanBeFlipped(const std::string& name) {
  return std::any_of(name.begin(), name.end(), IsAsciiLetter) &&
         std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string FlippedCase(std::string_view name) {
  std::string flipped(name);
  for (char& c : flipped) {
    if (IsAsciiLetter(c)) c = static_cast<char>(c ^ 0x20);
  }
  return flipped;
}

bool IgnoresCase(Folder& folder) {
  std::unordered_set<std::string> names;
  std::string sample;
  const auto search = folder.FindFirst("*", faAnyFile);
  for (std::string name; search->Next(name);) {
    if (sample.empty() && CanBeFlipped(name)) sample = name;
    names.insert(std::move(name));
  }
  if (sample.empty()) return false;
  const std::string flipped = FlippedCase(sample);
  return names.count(flipped) == 0 && folder.Questions().EntryExists(flipped);
}

}  // namespace hizuke

// SPDX-License-Identifier: MIT
#include "platform/runtime/posix/PosixMounts.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace hizuke::posix {
namespace {

// One line of mountinfo: "36 35 98:0 /root /point options [optional...] - type source ...".
struct MountLine {
  long Id = 0;
  long Parent = 0;
  MountEntry Entry;
};

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0; at <= line.size();) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return fields;
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The table writes a space, tab, newline or backslash in a path as "\" and three octal
// digits ("\040" for a space).
std::string Unescaped(std::string_view field) {
  std::string text;
  for (std::size_t at = 0; at < field.size(); ++at) {
    if (field[at] == '\\' && at + 3 < field.size() && IsOctalDigit(field[at + 1]) &&
        IsOctalDigit(field[at + 2]) && IsOctalDigit(field[at + 3])) {
      text.push_back(static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 +
                                       (field[at + 3] - '0')));
      at += 3;
    } else {
      text.push_back(field[at]);
    }
  }
  return text;
}

std::optional<long> Number(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<MountLine> ParseLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() < 10) return std::nullopt;
  // Optional fields ("shared:1", "master:2") come between the options and a lone "-".
  std::size_t separator = 6;
  while (separator < fields.size() && fields[separator] != "-") ++separator;
  if (separator + 2 >= fields.size()) return std::nullopt;
  const std::optional<long> id = Number(fields[0]);
  const std::optional<long> parent = Number(fields[1]);
  const std::string point = Unescaped(fields[4]);
  if (!id || !parent || *id < 0 || point.empty() || point.front() != '/') return std::nullopt;
  return MountLine{
      *id, *parent, {point, std::string(fields[separator + 1]), Unescaped(fields[separator + 2])}};
}

constexpr long kNoMount = -1;

// What a lookup of a mount's point meets instead of the mount: a sibling (a mount on the same
// parent) on a folder above that point, or a mount stacked on the mount's own root.
struct Cover {
  bool BySibling = false;
  long StackedBy = kNoMount;
};

std::vector<Cover> CoversOf(const std::vector<MountLine>& lines) {
  std::vector<Cover> covers(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const MountLine& mount = lines[i];
    for (const MountLine& other : lines) {
      if (other.Id == mount.Id) continue;
      if (other.Parent == mount.Id && other.Entry.Point == mount.Entry.Point) {
        covers[i].StackedBy = other.Id;
      } else if (other.Parent == mount.Parent && other.Entry.Point != mount.Entry.Point &&
                 IsWithin(other.Entry.Point, mount.Entry.Point)) {
        covers[i].BySibling = true;
      }
    }
  }
  return covers;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

}  // namespace

bool IsWithin(std::string_view folder, std::string_view path) {
  if (folder.empty() || path.substr(0, folder.size()) != folder) return false;
  return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

std::vector<MountEntry> ReachableMounts(std::string_view mountInfo) {
  std::vector<MountLine> lines;
  for (std::size_t at = 0; at < mountInfo.size();) {
    const std::size_t end = std::min(mountInfo.find('\n', at), mountInfo.size());
    if (auto line = ParseLine(mountInfo.substr(at, end - at))) lines.push_back(std::move(*line));
    at = end + 1;
  }
  const std::vector<Cover> covers = CoversOf(lines);
  std::map<long, std::size_t> indexOf;
  for (std::size_t i = 0; i < lines.size(); ++i) indexOf.emplace(lines[i].Id, i);
  std::vector<MountEntry> reachable;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Up the parents to the namespace's root, whose parent is not in the table: on the way,
    // a lookup enters every mount but through the one stacked on it, which must be the one
    // it came from. The walk is bounded, whatever the table says.
    bool reached = true;
    long from = kNoMount;
    for (std::size_t at = i, step = 0; reached && step <= lines.size(); ++step) {
      const Cover& cover = covers[at];
      reached = !cover.BySibling && (cover.StackedBy == kNoMount || cover.StackedBy == from);
      from = lines[at].Id;
      const auto parent = indexOf.find(lines[at].Parent);
      if (parent == indexOf.end()) break;
      at = parent->second;
      reached = reached && step < lines.size();
    }
    if (reached) reachable.push_back(lines[i].Entry);
  }
  return reachable;
}

std::string ReadMountTable() {
  std::ifstream table("/proc/self/mountinfo", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>());
}

std::string LabelFromLinkName(std::string_view name) {
  std::string label;
  for (std::size_t at = 0; at < name.size(); ++at) {
    if (name.substr(at, 2) == "\\x" && at + 3 < name.size() && IsHexDigit(name[at + 2]) &&
        IsHexDigit(name[at + 3])) {
      label.push_back(static_cast<char>(HexValue(name[at + 2]) * 16 + HexValue(name[at + 3])));
      at += 3;
    } else {
      label.push_back(name[at]);
    }
  }
  return label;
}

const MountEntry* MountHolding(const std::vector<MountEntry>& mounts, std::string_view path) {
  const MountEntry* holding = nullptr;
  for (const MountEntry& mount : mounts) {
    if (IsWithin(mount.Point, path) &&
        (holding == nullptr || mount.Point.size() >= holding->Point.size())) {
      holding = &mount;
    }
  }
  return holding;
}

}  // namespace hizuke::posix

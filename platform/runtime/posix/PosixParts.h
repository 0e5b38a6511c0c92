// SPDX-License-Identifier: MIT
#pragma once

// The pieces the POSIX run-time is assembled from; separate so that each can be tested on
// its own, the rename's fallback in particular.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/MemoryStream.h"
#include "platform/runtime/RunTime.h"

namespace hizuke::posix {

std::unique_ptr<FolderSearch> OpenFolderSearch(const std::string& pattern, int attributes);

// renameat2 with RENAME_NOREPLACE; where the file system refuses that flag, RenameByLink.
bool RenameNoReplace(const std::string& from, const std::string& to);

// link() fails when the target exists, so link-then-unlink never replaces anything. It
// cannot move a folder, or anything on a file system without hard links: those are refused.
bool RenameByLink(const std::string& from, const std::string& to);

// How much of a file is read before the observer sees it: small enough to stay in the core's
// cache until the observer has looked at it.
inline constexpr std::size_t ReadPieceSize = 256 * 1024;

// The whole file; with an observer, read in pieces of ReadPieceSize, each shown to it.
TMemoryStream ReadWholeFile(const std::string& path, ReadObserver* observer = nullptr);

std::optional<std::uint32_t> LastWriteDosTime(const std::string& path);

// Asks the kernel to start reading files the run will read soon, when they are not cached.
// Holds no descriptor between calls.
class ReadAhead {
 public:
  void Hint(const std::string& path);

 private:
  void Probed(bool cached);
  unsigned cachedInARow_ = 0;
  unsigned skip_ = 0;  // hints to pass over before the next look
};

}  // namespace hizuke::posix

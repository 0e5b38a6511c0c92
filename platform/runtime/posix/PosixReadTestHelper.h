// SPDX-License-Identifier: MIT
#pragma once

// The read's seam, for the tests that make a read fail partway through a file or be
// interrupted, as a failing device or a signal does. Only the friends named here reach it;
// the programs' folders read with read(2) itself, given them when they are opened.

#include <memory>
#include <string>

#include "platform/runtime/RunTime.h"
#include "platform/runtime/posix/PosixParts.h"

namespace hizuke {

class WholeFileReadTest;

namespace posix {

class PosixReadTestHelper {
 private:
  friend class hizuke::WholeFileReadTest;

  // The folder at `runFolder` (with its trailing delimiter) opened as a run opens it, whose
  // files are read with `read` instead of read(2); nothing when it cannot be opened.
  static std::unique_ptr<Folder> OpenFolderReadingWith(const std::string& runFolder,
                                                       ReadCall read) {
    return OpenRunFolder(runFolder, nullptr, read);
  }
};

}  // namespace posix
}  // namespace hizuke

// SPDX-License-Identifier: MIT
#pragma once

// The read's seam for tests: the programs never call it. (The renames' seams are in
// PosixTestHelper.h.)

#include <sys/types.h>

#include <cstddef>

namespace hizuke::posix {

// The call that reads a file's bytes, read() while none is set, so that a test can make a
// read fail partway through a file, as a failing device does.
using ReadCall = ssize_t (*)(int fd, char* into, std::size_t size);
void SetReadCall(ReadCall call);

}  // namespace hizuke::posix

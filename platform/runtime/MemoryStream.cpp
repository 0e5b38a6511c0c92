// SPDX-License-Identifier: MIT
#include "MemoryStream.h"

#include <new>

#include "Exceptions.h"
#include "Messages.h"

namespace hizuke {

TMemoryStream::TMemoryStream(std::size_t size) : size_(size) {
  if (size == 0) return;
  data_.reset(new (std::nothrow) char[size]);
  if (!data_) throw EOutOfMemory(OutOfMemoryMessage());
}

}  // namespace hizuke

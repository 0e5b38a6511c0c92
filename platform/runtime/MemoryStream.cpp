// SPDX-License-Identifier: MIT
#include "platform/runtime/MemoryStream.h"

#include <new>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"

namespace hizuke {

TMemoryStream::TMemoryStream(std::size_t size) : size_(size) {
  if (size == 0) return;
  data_.reset(new (std::nothrow) char[size]);
  if (!data_) throw EOutOfMemory(OutOfMemoryMessage());
}

}  // namespace hizuke

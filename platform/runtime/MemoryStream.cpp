// SPDX-License-Identifier: MIT
#include "platform/runtime/MemoryStream.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Messages.h"

namespace hizuke {
namespace {

// The C library puts a large block 16 bytes past a page boundary, and on some processors
// (AMD Zen) the kernel's copy of a file into memory runs at two thirds of its speed there.
// A cache line's alignment takes that away.
constexpr std::align_val_t BufferAlignment{64};

// Grown in whole steps, so that files of nearly one size do not make it grow one by one.
constexpr std::size_t GrowthStep = 1024 * 1024;

char* AllocateAligned(std::size_t size) {
  return static_cast<char*>(operator new[](size, BufferAlignment, std::nothrow));
}

void FreeAligned(char* data) { operator delete[](data, BufferAlignment); }

static_assert(TMemoryStream::ReusedBufferLimit % GrowthStep == 0);

// Taken by one stream at a time; only the stream that took it changes its size.
struct ReusedBuffer {
  std::atomic<bool> Taken{false};
  std::atomic<char*> Data{nullptr};  // compared by every stream that ends, on any thread
  std::size_t Capacity = 0;

  // The buffer with room for `size` bytes, or nothing when it is held or cannot grow.
  char* Take(std::size_t size) {
    bool untaken = false;
    if (size > TMemoryStream::ReusedBufferLimit || !Taken.compare_exchange_strong(untaken, true)) {
      return nullptr;
    }
    if (size > Capacity) {
      // The old bytes are not needed: freed first, so that the two are never held at once.
      FreeAligned(Data);
      Capacity = std::max(TMemoryStream::ReusedBufferSize,
                          (size + GrowthStep - 1) / GrowthStep * GrowthStep);
      Data = AllocateAligned(Capacity);
      if (Data == nullptr) {
        Capacity = 0;
        Taken.store(false);
        return nullptr;
      }
    }
    return Data;
  }
};

ReusedBuffer reused;

}  // namespace

void TMemoryStream::Release::operator()(char* data) const {
  if (data == reused.Data) {
    reused.Taken.store(false);
  } else {
    FreeAligned(data);
  }
}

TMemoryStream::TMemoryStream(std::size_t size) : size_(size) {
  if (size == 0) return;
  char* data = reused.Take(size);
  if (data == nullptr) data = AllocateAligned(size);
  if (data == nullptr) throw EOutOfMemory(OutOfMemoryMessage());
  data_.reset(data);
}

TMemoryStream::TMemoryStream(TMemoryStream&& other) noexcept
    : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}

TMemoryStream& TMemoryStream::operator=(TMemoryStream&& other) noexcept {
  data_ = std::move(other.data_);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

TMemoryStream::~TMemoryStream() = default;

}  // namespace hizuke

// SPDX-License-Identifier: MIT
#include "platform/runtime/MemoryStream.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

// The reused buffer grows in steps of a huge page, at a huge page's alignment, so that where
// the kernel gives huge pages it can fill the buffer with them: a few faults instead of one for
// every 4 KiB when the buffer grows (3,300 of them in a run over 600 camera pictures, 3 to 5%
// of its time), and fewer misses of the translation cache while the file is copied in.
constexpr std::size_t GrowthStep = 2 * 1024 * 1024;
constexpr std::align_val_t ReusedAlignment{GrowthStep};

char* AllocateAligned(std::size_t size, std::align_val_t alignment = BufferAlignment) {
  return static_cast<char*>(operator new[](size, alignment, std::nothrow));
}

void FreeAligned(char* data, std::align_val_t alignment = BufferAlignment) {
  operator delete[](data, alignment);
}

char* AllocateReused(std::size_t size) {
  char* const data = AllocateAligned(size, ReusedAlignment);
#if defined(__linux__)
  if (data != nullptr) madvise(data, size, MADV_HUGEPAGE);
#endif
  return data;
}

static_assert(TMemoryStream::ReusedBufferLimit % GrowthStep == 0);
static_assert(TMemoryStream::ReusedBufferSize <= GrowthStep);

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
      FreeAligned(Data, ReusedAlignment);
      Capacity = (size + GrowthStep - 1) / GrowthStep * GrowthStep;
      Data = AllocateReused(Capacity);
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
  if (data == reused.Data.load(std::memory_order_relaxed)) {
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

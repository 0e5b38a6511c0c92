// SPDX-License-Identifier: MIT
#include "platform/runtime/MemoryStream.h"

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

alignas(64) char reusedBuffer[TMemoryStream::ReusedBufferSize];
std::atomic<bool> reusedBufferTaken{false};

char* Allocate(std::size_t size) {
  bool untaken = false;
  if (size <= TMemoryStream::ReusedBufferSize &&
      reusedBufferTaken.compare_exchange_strong(untaken, true)) {
    return reusedBuffer;
  }
  return static_cast<char*>(operator new[](size, BufferAlignment, std::nothrow));
}

}  // namespace

void TMemoryStream::Release::operator()(char* data) const {
  if (data == reusedBuffer) {
    reusedBufferTaken.store(false);
  } else {
    operator delete[](data, BufferAlignment);
  }
}

TMemoryStream::TMemoryStream(std::size_t size) : size_(size) {
  if (size == 0) return;
  data_.reset(Allocate(size));
  if (!data_) throw EOutOfMemory(OutOfMemoryMessage());
  bytes_ = data_.get();
}

TMemoryStream::TMemoryStream(std::string_view bytes, std::unique_ptr<Holder> holder)
    : holder_(std::move(holder)), bytes_(bytes.data()), size_(bytes.size()) {}

TMemoryStream::TMemoryStream(TMemoryStream&& other) noexcept
    : data_(std::move(other.data_)),
      holder_(std::move(other.holder_)),
      bytes_(std::exchange(other.bytes_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

TMemoryStream& TMemoryStream::operator=(TMemoryStream&& other) noexcept {
  data_ = std::move(other.data_);
  holder_ = std::move(other.holder_);
  bytes_ = std::exchange(other.bytes_, nullptr);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

TMemoryStream::~TMemoryStream() = default;

void TMemoryStream::CheckStayedReadable() const {
  if (holder_ && !holder_->StayedReadable()) throw EReadError(StreamReadMessage());
}

}  // namespace hizuke

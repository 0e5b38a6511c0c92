// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/RunTime.h"

namespace hizuke::test {

// Every byte of the entry `name` of `folder`, read through its SequentialFile in pieces of at
// most `piece` bytes, as a run reads it. Raises what the open and the reads raise.
inline std::string ReadWholeFile(Folder& folder, const std::string& name,
                                 std::size_t piece = 64 * 1024) {
  const std::unique_ptr<SequentialFile> file = folder.OpenSequential(name);
  std::vector<char> buffer(piece);
  std::string bytes;
  for (std::size_t got; (got = file->Read(buffer.data(), piece)) > 0;) {
    bytes.append(buffer.data(), got);
  }
  return bytes;
}

// A file whose reads come back at most `most` bytes at a time, as some file systems give them:
// for piece boundaries at any offset.
class ShortReads final : public SequentialFile {
 public:
  ShortReads(std::unique_ptr<SequentialFile> file, std::size_t most)
      : file_(std::move(file)), most_(most) {}
  std::size_t Read(char* into, std::size_t size) override {
    return file_->Read(into, size < most_ ? size : most_);
  }
  std::optional<std::uint32_t> LastWriteDosTime() const override {
    return file_->LastWriteDosTime();
  }

 private:
  std::unique_ptr<SequentialFile> file_;
  std::size_t most_;
};

// The folder whose files are read ShortReads of `most` bytes.
class ShortReadsFolder final : public FolderWrapper {
 public:
  ShortReadsFolder(std::unique_ptr<Folder> folder, std::size_t most)
      : FolderWrapper(std::move(folder)), most_(most) {}
  std::unique_ptr<SequentialFile> OpenSequential(const std::string& name) override {
    return std::make_unique<ShortReads>(FolderWrapper::OpenSequential(name), most_);
  }

 private:
  std::size_t most_;
};

}  // namespace hizuke::test

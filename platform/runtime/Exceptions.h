// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>

namespace hizuke {

// Every failure the run-time layer reports is one of these; the message is text in the
// platform's code page, ready to be shown to the user as it stands.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class EFOpenError : public Exception {
  using Exception::Exception;
};

class EReadError : public Exception {
  using Exception::Exception;
};

class EOutOfMemory : public Exception {
  using Exception::Exception;
};

class EConvertError : public Exception {
  using Exception::Exception;
};

// The run's folder is no longer the one it opened: its path now leads to another folder, and
// the file system answers the run's calls from there. It ends the run whatever the host says
// of other errors, since every call after it would reach that other folder.
class EFolderChanged : public Exception {
  using Exception::Exception;
};

// A drive or folder that could not be read: a volume that did not answer in time.
class EInOutError : public Exception {
  using Exception::Exception;
};

}  // namespace hizuke

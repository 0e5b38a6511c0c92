// SPDX-License-Identifier: MIT
#include "platform/runtime/Messages.h"

#include <cstdio>

#include "platform/runtime/Language.h"

namespace hizuke {
namespace {

// The Japanese texts, which a Japanese system shows, are in po/ja.po.
constexpr const char* kFileOpen = MessageId("Cannot open file %s");
constexpr const char* kInvalidInteger = MessageId("'%s' is not a whole number");
constexpr const char* kDateEncode = MessageId("The value cannot be converted to a date");
constexpr const char* kStreamRead = MessageId("Error reading from the stream");
constexpr const char* kOutOfMemory = MessageId("Out of memory while expanding the memory stream");
constexpr const char* kFolderChanged =
    MessageId("Folder %s was replaced by another folder while the run worked in it");
constexpr const char* kInOut = MessageId("I/O error %s");
// The OS's code for a drive that is not ready.
constexpr const char* kNotReady = "21";

// The argument is spliced in as raw bytes, after the pattern's translation: a path or a tag
// value is shown exactly as it stands in the file system or the file, whatever its encoding.
std::string WithArgument(const char* source, std::string_view argument) {
  return FormatText(Translated(source), {argument});
}

}  // namespace

std::string FileOpenMessage(std::string_view path) { return WithArgument(kFileOpen, path); }

std::string InvalidIntegerMessage(std::string_view text) {
  return WithArgument(kInvalidInteger, text);
}

std::string DateEncodeMessage() { return Translated(kDateEncode); }

std::string StreamReadMessage() { return Translated(kStreamRead); }

std::string OutOfMemoryMessage() { return Translated(kOutOfMemory); }

std::string FolderChangedMessage(std::string_view folder) {
  return WithArgument(kFolderChanged, folder);
}

std::string DriveNotReadyMessage() { return WithArgument(kInOut, kNotReady); }

std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t width = PrintableCharWidth(text.substr(at));
    if (width > 0) {
      shown.append(text, at, width);
      at += width;
      continue;
    }
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[at]));
    shown.append(escape, 4);
    ++at;
  }
  return shown;
}

}  // namespace hizuke

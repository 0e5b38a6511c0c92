// SPDX-License-Identifier: MIT
#include "platform/runtime/Messages.h"

namespace hizuke {
namespace {

constexpr std::string_view kFileOpen = "ﾌｧｲﾙ %s は開けません";
constexpr std::string_view kInvalidInteger = "'%s' は整数ではありません";
constexpr std::string_view kDateEncode = "日付に変換できない値が渡されました";
constexpr std::string_view kStreamRead = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";
constexpr std::string_view kOutOfMemory = "ﾒﾓﾘｽﾄﾘｰﾑの拡大中にﾒﾓﾘが足りなくなりました";

// The argument is spliced in as raw bytes, after the pattern's conversion: a path or a tag
// value is shown exactly as it stands in the file system or the file, whatever its encoding.
std::string WithArgument(std::string_view source, std::string_view argument) {
  const std::string pattern = InPlatformCodePage(source);
  const std::size_t at = pattern.find("%s");
  std::string text;
  text.reserve(pattern.size() + argument.size());
  text.append(pattern, 0, at);
  text.append(argument);
  text.append(pattern, at + 2);
  return text;
}

}  // namespace

std::string FileOpenMessage(std::string_view path) { return WithArgument(kFileOpen, path); }

std::string InvalidIntegerMessage(std::string_view text) {
  return WithArgument(kInvalidInteger, text);
}

std::string DateEncodeMessage() { return InPlatformCodePage(kDateEncode); }

std::string StreamReadMessage() { return InPlatformCodePage(kStreamRead); }

std::string OutOfMemoryMessage() { return InPlatformCodePage(kOutOfMemory); }

}  // namespace hizuke

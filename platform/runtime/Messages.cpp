#include "Messages.h"

namespace hizuke {
namespace {

constexpr std::string_view kFileOpen = "ﾌｧｲﾙ %s は開けません";
constexpr std::string_view kInvalidInteger = "'%s' は整数ではありません";
constexpr std::string_view kDateEncode = "日付に変換できない値が渡されました";
constexpr std::string_view kStreamRead = "ｽﾄﾘｰﾑからの読み込みｴﾗｰ";
constexpr std::string_view kOutOfMemory = "ﾒﾓﾘｽﾄﾘｰﾑの拡大中にﾒﾓﾘが足りなくなりました";

// The argument is spliced in as raw bytes: a path or a tag value is shown exactly as it
// stands in the file system or the file, whatever its encoding.
std::string WithArgument(std::string_view pattern, std::string_view argument) {
  const std::size_t at = pattern.find("%s");
  std::string text;
  text.reserve(pattern.size() + argument.size());
  text.append(pattern.substr(0, at));
  text.append(argument);
  text.append(pattern.substr(at + 2));
  return text;
}

}  // namespace

std::string FileOpenMessage(std::string_view path) { return WithArgument(kFileOpen, path); }

std::string InvalidIntegerMessage(std::string_view text) {
  return WithArgument(kInvalidInteger, text);
}

std::string DateEncodeMessage() { return std::string(kDateEncode); }

std::string StreamReadMessage() { return std::string(kStreamRead); }

std::string OutOfMemoryMessage() { return std::string(kOutOfMemory); }

}  // namespace hizuke

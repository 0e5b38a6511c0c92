// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/RenameRun.h"

namespace hizuke {
namespace {

// The Windows rules on top of the real layer: backslash, Shift-JIS lead bytes, and a search
// that only writes down the pattern it was asked for.
class WindowsRules : public RunTimeWrapper {
 public:
  WindowsRules() : RunTimeWrapper(RunTime::Default()) {}
  char PathDelimiter() const override { return '\\'; }
  CharWidthRule CharWidth() const override { return ShiftJisCharWidth; }
  std::unique_ptr<FolderSearch> FindFirst(const std::string& pattern, int attributes) override {
    Patterns.push_back(pattern);
    Attributes = attributes;
    return RunTimeWrapper::FindFirst("/nonexistent-folder/*", attributes);
  }
  std::vector<std::string> Patterns;
  int Attributes = 0;
};

TEST(RunFolderTest, ExactlyOneTrailingDelimiter) {
  const WindowsRules windows;
  const struct {
    std::string folder;
    std::string runFolder;
  } windowsCases[] = {
      {"C:\\", "C:\\"},
      {"C:\\Photos", "C:\\Photos\\"},
      {"C:\\\x95\x5C", "C:\\\x95\x5C\\"},  // 表
      {"C:\\\x95\x5C\\", "C:\\\x95\x5C\\"},
  };
  for (const auto& c : windowsCases) EXPECT_EQ(MakeRunFolder(c.folder, windows), c.runFolder);

  const RunTime& posix = RunTime::Default();
  EXPECT_EQ(MakeRunFolder("/", posix), "/");
  EXPECT_EQ(MakeRunFolder("/home/me/写真", posix), "/home/me/写真/");
  EXPECT_EQ(MakeRunFolder("/home/me/写真/", posix), "/home/me/写真/");
}

TEST(RunFolderTest, SearchPatternAndMask) {
  WindowsRules windows;
  SelectNames(windows, MakeRunFolder("C:\\", windows), IsShortName);
  SelectNames(windows, MakeRunFolder("C:\\\x95\x5C", windows), IsShortName);
  EXPECT_EQ(windows.Patterns, (std::vector<std::string>{"C:\\*.jpg", "C:\\\x95\x5C\\*.jpg"}));
  EXPECT_EQ(windows.Attributes, 63);
}

}  // namespace
}  // namespace hizuke

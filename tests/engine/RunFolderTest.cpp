// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/RenameRun.h"
#include "tests/support/Opened.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

// The Windows rules on top of the real layer: backslash, Shift-JIS lead bytes, and folders
// that only write down the pattern each search was asked for: the folder's path and the mask.
class WindowsRules : public RunTimeWrapper {
 public:
  WindowsRules() : RunTimeWrapper(RunTime::Default()) {}
  char PathDelimiter() const override { return '\\'; }
  CharWidthRule CharWidth() const override { return ShiftJisCharWidth; }
  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return std::make_unique<PatternFolder>(test::Opened(empty_.Path()), runFolder, *this);
  }
  std::vector<std::string> Patterns;
  int Attributes = 0;

 private:
  // An empty folder under the path it was asked for: its searches find nothing, after they
  // are written down.
  class PatternFolder final : public FolderWrapper {
   public:
    PatternFolder(std::unique_ptr<Folder> empty, std::string path, WindowsRules& rules)
        : FolderWrapper(std::move(empty)), path_(std::move(path)), rules_(rules) {}
    const std::string& Path() const override { return path_; }
    std::unique_ptr<FolderSearch> FindFirst(const std::string& mask, int attributes) override {
      rules_.Patterns.push_back(path_ + mask);
      rules_.Attributes = attributes;
      return FolderWrapper::FindFirst(mask, attributes);
    }

   private:
    std::string path_;
    WindowsRules& rules_;
  };
  test::TempFolder empty_;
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
}

TEST(RunFolderTest, SearchPatternAndMask) {
  WindowsRules windows;
  for (const char* folder : {"C:\\", "C:\\\x95\x5C"}) {
    test::RecordingHost host(folder);
    RunShortToLong(windows, host);
  }
  EXPECT_EQ(windows.Patterns, (std::vector<std::string>{"C:\\*.jpg", "C:\\\x95\x5C\\*.jpg"}));
  EXPECT_EQ(windows.Attributes, 63);
}

}  // namespace
}  // namespace hizuke

// SPDX-License-Identifier: MIT
// The shape of paths on each OS: where a path starts, whether it needs the current folder,
// how a name is joined to its folder and a folder ends. One statement per helper, with the
// cases of the OS the suite is built for; on Windows in code page 932, where 表 is 0x95 0x5C
// and its second byte is no delimiter.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Paths.h"
#include "platform/runtime/RunTime.h"

namespace hizuke {
namespace {

RunTime& System() { return RunTime::Default(); }

struct Case {
  std::string Path;
  std::string Expected;
};

struct NameCase {
  std::string Folder;
  std::string Name;
  std::string Expected;
};

struct Verdict {
  std::string Path;
  bool Expected;
};

#ifdef _WIN32
const std::string kHyou = "\x95\x5C";  // 表
#endif

TEST(PathsContractTest, ARootIsWhereAPathStarts) {
#ifdef _WIN32
  const Case cases[] = {
      {"c:\\a", "C:\\"}, {"C:\\", "C:\\"}, {"C:a", ""}, {"\\\\server\\share\\a", ""}, {"a\\b", ""}};
#else
  const Case cases[] = {{"/a/b", "/"}, {"/", "/"}};
#endif
  for (const Case& c : cases) EXPECT_EQ(PathRoot(c.Path), c.Expected) << c.Path;
}

TEST(PathsContractTest, AnAbsolutePathNeedsNoCurrentFolder) {
#ifdef _WIN32
  const Verdict cases[] = {
      {"C:\\Photos", true},        {"c:Photos", true}, {"\\Photos", true},   {"/Photos", true},
      {"\\\\server\\share", true}, {"Photos", false},  {".\\Photos", false}, {"", false},
      {kHyou + "\\a", false},      {"1:a", false}};
#else
  const Verdict cases[] = {{"/", true},        {"/home/me", true}, {"写真", false},
                           {"./写真", false},  {"", false},        {"C:\\Photos", false},
                           {"\\Photos", false}};
#endif
  for (const Verdict& c : cases) EXPECT_EQ(IsAbsolute(c.Path), c.Expected) << c.Path;
}

TEST(PathsContractTest, ANameIsJoinedWithOneDelimiter) {
#ifdef _WIN32
  const NameCase cases[] = {{"C:\\" + kHyou, "a.jpg", "C:\\" + kHyou + "\\a.jpg"},
                            {"C:\\" + kHyou + "\\", "a.jpg", "C:\\" + kHyou + "\\a.jpg"},
                            {"C:\\", "*", "C:\\*"}};
#else
  const NameCase cases[] = {
      {"/a", "b.jpg", "/a/b.jpg"}, {"/a/", "b.jpg", "/a/b.jpg"}, {"/", "*", "/*"}};
#endif
  for (const NameCase& c : cases) EXPECT_EQ(JoinPath(c.Folder, c.Name), c.Expected) << c.Folder;
}

TEST(PathsContractTest, AFolderEndsWithoutDelimitersButARootKeepsItsOwn) {
#ifdef _WIN32
  const Case cases[] = {{"C:\\" + kHyou, "C:\\" + kHyou}, {"C:\\a\\\\", "C:\\a"}, {"C:\\", "C:\\"}};
#else
  const Case cases[] = {{"/a/b//", "/a/b"}, {"/a/b", "/a/b"}, {"//", "/"}, {"/", "/"}};
#endif
  for (const Case& c : cases) EXPECT_EQ(WithoutTrailingDelimiter(c.Path), c.Expected) << c.Path;
}

// A run's folder ends in the OS's delimiter: one is added unless its last character is one.
TEST(PathsContractTest, ARunFolderEndsInItsDelimiter) {
#ifdef _WIN32
  const Case cases[] = {{"C:\\", "C:\\"},
                        {"C:\\Photos", "C:\\Photos\\"},
                        {"C:\\" + kHyou, "C:\\" + kHyou + "\\"},
                        {"C:\\" + kHyou + "\\", "C:\\" + kHyou + "\\"}};
#else
  const Case cases[] = {
      {"/", "/"}, {"/home/me/写真", "/home/me/写真/"}, {"/home/me/写真/", "/home/me/写真/"}};
#endif
  for (const Case& c : cases) EXPECT_EQ(MakeRunFolder(c.Path, System()), c.Expected) << c.Path;
}

}  // namespace
}  // namespace hizuke

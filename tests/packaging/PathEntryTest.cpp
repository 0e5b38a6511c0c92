// SPDX-License-Identifier: MIT
// The setup program's edit of the user's PATH: the folder goes on as the last entry, and
// taking it off gives back every other byte, whatever entries were added after it.
#include "packaging/windows/PathEntry.h"

#include <gtest/gtest.h>

namespace hizuke::setup {
namespace {

constexpr wchar_t Folder[] = L"C:\\Users\\me\\AppData\\Local\\Programs\\hizuke";

TEST(PathEntryTest, TheFolderGoesOnLastAndComesOffLeavingTheRestAsItWas) {
  for (const std::wstring before :
       {L"", L"C:\\a", L"C:\\a;", L";", L"%USERPROFILE%\\bin;C:\\b", L"C:\\a;;C:\\b"}) {
    SCOPED_TRACE(testing::PrintToString(before));
    const std::optional<std::wstring> with = WithEntry(before, Folder);
    ASSERT_TRUE(with);
    // Before a separator that ends the value, which stays at the end.
    const std::wstring_view kept =
        std::wstring_view(before).substr(0, before.size() - (before.ends_with(L";") ? 1 : 0));
    EXPECT_TRUE(with->starts_with(kept));
    EXPECT_NE(with->find(Folder), std::wstring::npos);
    EXPECT_EQ(WithoutEntry(*with, Folder), before);
    // Entries the user adds afterwards stay, after what was there before.
    const std::wstring later = *with + (with->ends_with(L";") ? L"" : L";") + L"D:\\later";
    const std::optional<std::wstring> left = WithoutEntry(later, Folder);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->starts_with(before));
    EXPECT_TRUE(left->ends_with(L"D:\\later"));
  }
  EXPECT_EQ(WithEntry(L"C:\\a", Folder), std::wstring(L"C:\\a;") + Folder);
  EXPECT_EQ(WithEntry(L"C:\\a;", Folder), std::wstring(L"C:\\a;") + Folder + L";");
}

// The same folder in another case or with a trailing backslash is the folder already there:
// nothing is added, and what is not there is not taken off.
TEST(PathEntryTest, AFolderThereAlreadyIsLeftAlone) {
  const std::wstring there = L"C:\\a;c:\\users\\ME\\appdata\\local\\programs\\HIZUKE\\;C:\\b";
  EXPECT_EQ(WithEntry(there, Folder), std::nullopt);
  EXPECT_EQ(WithoutEntry(L"C:\\a;C:\\b", Folder), std::nullopt);
  EXPECT_EQ(WithoutEntry(L"", Folder), std::nullopt);
  // Part of an entry is not the entry.
  EXPECT_EQ(WithoutEntry(std::wstring(Folder) + L"-old;C:\\b", Folder), std::nullopt);
  EXPECT_EQ(WithoutEntry(there, Folder), std::wstring(L"C:\\a;C:\\b"));
}

}  // namespace
}  // namespace hizuke::setup

// SPDX-License-Identifier: MIT
// Names that have no exact form in code page 932, or whose best-fit form is path syntax, in
// both runs: nothing outside the run folder is read, renamed or created, no file is renamed
// onto another's name, and no picture is lost. The whole tree is hashed before and after.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/RenameRun.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::RecordingHost;
using test::TempFolder;

struct HostileName {
  std::wstring Name;
  // How the search hands it out: a "?" for each character with no plain form.
  std::string HandedOut;
};

void PrintTo(const HostileName& name, std::ostream* out) { *out << name.HandedOut; }

// Characters whose best fit in the code page is path syntax; ¥ (as the backslash) is one.
std::vector<wchar_t> BestFitPathSyntax(std::string_view syntax) {
  std::vector<wchar_t> found;
  for (unsigned code = 0x80; code < 0x10000; ++code) {
    if (code >= 0xD800 && code < 0xE000) continue;
    const wchar_t character = static_cast<wchar_t>(code);
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(CP_ACP, 0, &character, 1, bytes, sizeof bytes, nullptr, &usedDefault);
    if (size == 1 && !usedDefault && syntax.find(bytes[0]) != std::string_view::npos) {
      found.push_back(character);
    }
  }
  return found;
}

std::vector<HostileName> HostileNames() {
  std::vector<HostileName> names = {
      {L"¥..¥x.jpg", "?..?x.jpg"},      // best fit: \..\x.jpg, the parent's x.jpg
      {L"x¥y.jpg", "x?y.jpg"},          // best fit: x\y.jpg, a file in the subfolder x
      {L"..¥..¥x.jpg", "..?..?x.jpg"},  // best fit: two folders up
      {L"é.jpg", "?.jpg"},              // best fit: e.jpg, its neighbour
      {L"한국.jpg", "??.jpg"},          // no form at all
  };
  // Wine's table has none that ends a name in a wildcard; Windows' may.
  for (const wchar_t character : BestFitPathSyntax("*?")) {
    names.push_back({std::wstring(L"a.jpg") + character, "a.jpg?"});
  }
  return names;
}

const std::wstring kDate = L"2000-01-01 10;00 ";

// FNV-1a: the bytes of every file, so that a file moved, renamed or rewritten shows.
std::uint64_t Digest(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
  return hash;
}

std::string ReadWide(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(cannot be opened)";
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD got = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(file);
  return bytes;
}

// Every entry under `root`, by its path relative to it, with the digest of its bytes (0 for
// a folder).
using Tree = std::map<std::wstring, std::uint64_t>;

void AddTree(const std::wstring& root, const std::wstring& relative, Tree& tree) {
  WIN32_FIND_DATAW data;
  const HANDLE search = FindFirstFileW((root + relative + L"\\*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = relative + L"\\" + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      tree[path] = 0;
      AddTree(root, path, tree);
    } else {
      tree[path] = Digest(ReadWide(root + path));
    }
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

Tree TreeOf(const TempFolder& base) {
  Tree tree;
  AddTree(base.WidePath(), L"", tree);
  return tree;
}

const std::wstring kRun = L"\\a\\b";

bool IsInRunFolder(const std::wstring& path) {
  return path.rfind(kRun + L"\\", 0) == 0 &&
         path.find(L'\\', kRun.size() + 1) == std::wstring::npos;
}

Tree Outside(const Tree& tree) {
  Tree outside;
  for (const auto& [path, digest] : tree) {
    if (!IsInRunFolder(path)) outside[path] = digest;
  }
  return outside;
}

std::vector<std::uint64_t> InsideDigests(const Tree& tree) {
  std::vector<std::uint64_t> digests;
  for (const auto& [path, digest] : tree) {
    if (IsInRunFolder(path)) digests.push_back(digest);
  }
  std::sort(digests.begin(), digests.end());
  return digests;
}

// The parent and grandparent hold pictures a best-fit name would reach; the run folder holds
// the hostile entry, ordinary pictures and a subfolder x with a y.jpg of its own.
class HostileNamesTest : public testing::TestWithParam<HostileName> {
 protected:
  void MakeTree(const std::wstring& hostile, const std::wstring& datePrefix) {
    base_.WriteFile("x.jpg", "grandparent's x TimeDate:100\r");
    base_.MakeFolder("a");
    base_.WriteFile("a\\x.jpg", "parent's x TimeDate:101\r");
    base_.WriteFile("a\\y.jpg", "parent's y TimeDate:102\r");
    base_.MakeFolder("a\\b");
    base_.MakeFolder("a\\b\\x");
    base_.WriteFile("a\\b\\x\\y.jpg", "subfolder's y TimeDate:103\r");
    base_.WriteFile(L"a\\b\\" + datePrefix + L"e.jpg", "e TimeDate:104\r");
    base_.WriteFile(L"a\\b\\" + datePrefix + L"z.jpg", "z TimeDate:105\r");
    base_.WriteFile(L"a\\b\\" + datePrefix + hostile, "hostile TimeDate:106\r");
    hostile_ = base_.WidePath() + kRun + L"\\" + datePrefix + hostile;
    before_ = TreeOf(base_);
  }

  std::string RunFolder() const { return base_.PathOf("a\\b\\"); }

  // What holds after either run, whatever it did with the ordinary pictures.
  void ExpectNothingLostOrReached() {
    const Tree after = TreeOf(base_);
    EXPECT_EQ(Outside(after), Outside(before_)) << "an entry outside the run folder changed";
    EXPECT_EQ(InsideDigests(after), InsideDigests(before_)) << "a picture was lost or rewritten";
    EXPECT_EQ(ReadWide(hostile_), "hostile TimeDate:106\r") << "the hostile entry was renamed";
  }

  TempFolder base_;
  std::wstring hostile_;
  Tree before_;
};

// The run cannot name the entry, so it passes it over, as a name that fails its test, and
// dates the others: a file it cannot name never stops it.
TEST_P(HostileNamesTest, ShortToLongPassesItOverAndDatesTheOthers) {
  MakeTree(GetParam().Name, L"");
  RecordingHost host(base_.PathOf("a\\b"));
  EXPECT_NO_THROW(RunShortToLong(RunTime::Default(), host));
  ExpectNothingLostOrReached();
  std::map<std::string, bool> renamed;
  for (const FileOutcome& outcome : host.Outcomes) renamed[outcome.OldName] = outcome.Renamed();
  EXPECT_EQ(renamed, (std::map<std::string, bool>{{"e.jpg", true}, {"z.jpg", true}}));
  EXPECT_THAT(host.PassedOverNames, testing::ElementsAre(GetParam().HandedOut));
}

TEST_P(HostileNamesTest, LongToShortPassesItOverAndRestoresTheOthers) {
  MakeTree(GetParam().Name, kDate);
  RecordingHost host(base_.PathOf("a\\b"));
  EXPECT_NO_THROW(RunLongToShort(RunTime::Default(), host));
  ExpectNothingLostOrReached();
  std::map<std::string, bool> renamed;
  for (const FileOutcome& outcome : host.Outcomes) renamed[outcome.OldName] = outcome.Renamed();
  EXPECT_EQ(renamed, (std::map<std::string, bool>{{"2000-01-01 10;00 e.jpg", true},
                                                  {"2000-01-01 10;00 z.jpg", true}}));
  EXPECT_THAT(host.PassedOverNames,
              testing::ElementsAre("2000-01-01 10;00 " + GetParam().HandedOut));
  EXPECT_EQ(base_.ReadFile("a\\b\\e.jpg"), "e TimeDate:104\r");
  EXPECT_EQ(base_.ReadFile("a\\b\\z.jpg"), "z TimeDate:105\r");
}

TEST(BestFitTest, YenSignIsTheBackslashByBestFitAndNothingByStrictConversion) {
  ASSERT_EQ(GetACP(), 932u);
  EXPECT_THAT(BestFitPathSyntax("\\"), testing::Contains(L'¥'));
  const wchar_t yen = L'¥';
  BOOL usedDefault = FALSE;
  char byte = 0;
  EXPECT_EQ(
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &yen, 1, &byte, 1, nullptr, &usedDefault),
      1);
  EXPECT_TRUE(usedDefault);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileNamesTest, testing::ValuesIn(HostileNames()));

}  // namespace
}  // namespace hizuke

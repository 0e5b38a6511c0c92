// SPDX-License-Identifier: MIT
// Windows refuses to move a folder above one a run holds open; a Unix program under Wine is
// not held to that, and Wine renames by the path each handle was opened by. With the parents
// of the run's folder swapped from the Unix side for those of another folder with the same
// names, the run stops before it renames more than one picture of the other folder.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/DatedName.h"
#include "engine/RenameRun.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/Opened.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::TempFolder;

constexpr int kPictures = 300;
constexpr std::size_t kSwapAfter = 20;

// The Unix path Wine gives a Windows path; "" outside Wine.
std::string UnixPathOf(const std::string& path) {
  using UnixName = char* CDECL(const WCHAR*);
  const FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
  auto* unixName = reinterpret_cast<UnixName*>(reinterpret_cast<void*>(found));
  std::wstring wide(path.begin(), path.end());  // the test's paths are ASCII
  char* name = unixName != nullptr ? unixName(wide.c_str()) : nullptr;
  if (name == nullptr) return "";
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Starts `command` in a Unix shell in the Unix folder `where`, as a program on the Linux side
// would run it, and does not wait for it.
bool StartUnixShell(const std::string& where, const std::string& command) {
  const std::string line = "/bin/sh -c \"cd '" + where + "' && " + command + "\"";
  std::wstring wide(line.begin(), line.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// Whether `done` comes true within ten seconds.
template <class Condition>
bool WaitFor(Condition done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return false;
}

// "a\\run" and "b\\run", each with the same names p0.jpg ..., whose bytes tell the side.
void MakeTwoRunFolders(const TempFolder& base, int pictures) {
  for (const std::string side : {"a", "b"}) {
    base.MakeFolder(side);
    base.MakeFolder(side + "\\run");
    for (int i = 0; i < pictures; ++i) {
      base.WriteFile(side + "\\run\\" + test::NumberedName("p", i, ".jpg"),
                     "TimeDate:946720800\r " + side);
    }
  }
}

int DatedNamesIn(const TempFolder& base, const std::string& folder) {
  int dated = 0;
  WIN32_FIND_DATAA entry;
  const HANDLE search = FindFirstFileA(base.PathOf(folder + "\\*").c_str(), &entry);
  for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &entry)) {
    if (IsDatedName(entry.cFileName)) ++dated;
  }
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  return dated;
}

// Once the run has renamed some of its pictures, a Unix shell swaps the two parents, as a
// user's file manager or script on the Linux side may; the run goes on once it is done.
class SwappingHost final : public test::RecordingHost {
 public:
  SwappingHost(const TempFolder& base, std::string unixBase)
      : RecordingHost(base.PathOf("a\\run")), base_(base), unixBase_(std::move(unixBase)) {}
  void StepProgress(const FileOutcome& outcome) override {
    RecordingHost::StepProgress(outcome);
    if (Outcomes.size() == kSwapAfter) Swapped = SwapParents();
  }
  bool Swapped = false;

 private:
  bool SwapParents() const {
    if (!StartUnixShell(unixBase_, "mv a t && mv b a && mv t b")) return false;
    // A Unix process's handle does not tell its end: the swap is done once the run's own
    // marker is under "b".
    return WaitFor([&] { return base_.Exists("b\\run\\marker.txt") && base_.Exists("a\\run"); });
  }
  const TempFolder& base_;
  std::string unixBase_;
};

TEST(ParentSwapTest, ARunStopsBeforeItRenamesInTheFolderSwappedIn) {
  const TempFolder base;
  const std::string unixBase = UnixPathOf(base.Path());
  if (unixBase.empty()) GTEST_SKIP() << "not under Wine: Windows keeps the parents in place";
  MakeTwoRunFolders(base, kPictures);
  base.WriteFile("a\\run\\marker.txt", "the run's own folder");
  SwappingHost host(base, unixBase);
  EXPECT_THAT([&] { RunShortToLong(RunTime::Default(), host); },
              testing::ThrowsMessage<EFolderChanged>(testing::HasSubstr(base.PathOf("a\\run"))));
  ASSERT_TRUE(host.Swapped) << "the Unix shell did not swap the folders";
  // The run's own folder is under "b" now, the other one under "a".
  const int otherDated = DatedNamesIn(base, "a\\run");
  const int ownDated = DatedNamesIn(base, "b\\run");
  std::printf("  renamed after the swap: %d of the other folder's; %d of the run's own\n",
              otherDated, ownDated);
  EXPECT_LE(otherDated, 1);
  EXPECT_EQ(ownDated, static_cast<int>(kSwapAfter));
  EXPECT_EQ(host.Events.back(), "reread");
}

// With its parent moved away and nothing in its place, the folder's path leads nowhere, and
// Wine's renames by that path would all fail: the run stops there too, with the folder's error.
TEST(ParentSwapTest, ARunStopsWhenItsFolderIsMovedAwayFromUnix) {
  const TempFolder base;
  const std::string unixBase = UnixPathOf(base.Path());
  if (unixBase.empty()) GTEST_SKIP() << "not under Wine";
  base.MakeFolder("a");
  base.MakeFolder("a\\run");
  for (int i = 0; i < 3; ++i) {
    base.WriteFile("a\\run\\" + test::NumberedName("p", i, ".jpg"), "TimeDate:946720800\r");
  }
  struct MovingHost final : test::RecordingHost {
    MovingHost(const TempFolder& base, const std::string& unixBase)
        : RecordingHost(base.PathOf("a\\run")), base_(base), unixBase_(unixBase) {}
    void StepProgress(const FileOutcome& outcome) override {
      RecordingHost::StepProgress(outcome);
      if (Outcomes.size() == 1) {
        Moved = StartUnixShell(unixBase_, "mv a c") && WaitFor([&] { return base_.Exists("c"); });
      }
    }
    const TempFolder& base_;
    const std::string& unixBase_;
    bool Moved = false;
  } host(base, unixBase);
  EXPECT_THROW(RunShortToLong(RunTime::Default(), host), EFolderChanged);
  ASSERT_TRUE(host.Moved);
  EXPECT_EQ(host.Outcomes.size(), 1u);
  EXPECT_EQ(DatedNamesIn(base, "c\\run"), 1);
}

// A read made after the parents were swapped stops with the folder's error: the read would
// ask the folder's path what kind of entry it opens, and that path leads elsewhere now.
TEST(ParentSwapTest, AReadAfterTheSwapIsTheFolderError) {
  const TempFolder base;
  const std::string unixBase = UnixPathOf(base.Path());
  if (unixBase.empty()) GTEST_SKIP() << "not under Wine";
  MakeTwoRunFolders(base, 1);
  const std::unique_ptr<Folder> held = test::Opened(base.PathOf("a\\run"));
  ASSERT_TRUE(StartUnixShell(unixBase, "mv a t && mv b a && mv t b && touch swapped"));
  ASSERT_TRUE(WaitFor([&] { return base.Exists("swapped"); }));
  ASSERT_EQ(base.ReadFile("a\\run\\p0.jpg"), "TimeDate:946720800\r b");
  EXPECT_THROW(held->OpenSequential("p0.jpg"), EFolderChanged);
}

// A file cut short by a Unix program while it is read is the read error, at once: the read
// that finds nothing more is no progress.
TEST(ParentSwapTest, AFileCutShortWhileItIsReadIsTheReadError) {
  const TempFolder base;
  const std::string unixBase = UnixPathOf(base.Path());
  if (unixBase.empty()) GTEST_SKIP() << "not under Wine";
  base.WriteFile("p.jpg", std::string(64 * 1024, 'x'));
  const std::unique_ptr<SequentialFile> file = test::Opened(base.Path())->OpenSequential("p.jpg");
  std::string piece(4096, '\0');
  ASSERT_EQ(file->Read(piece.data(), piece.size()), piece.size());
  ASSERT_TRUE(StartUnixShell(unixBase, "truncate -s 4096 p.jpg && touch cut"));
  ASSERT_TRUE(WaitFor([&] { return base.Exists("cut"); }));
  EXPECT_THROW(file->Read(piece.data(), piece.size()), EReadError);
}

}  // namespace
}  // namespace hizuke

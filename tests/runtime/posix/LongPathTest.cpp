// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/DatedName.h"
#include "engine/RenameRun.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/Opened.h"
#include "tests/support/ReadWhole.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using test::RecordingHost;
using test::TempFolder;
using Names = std::vector<std::string>;

// Tests that renaming works in a folder whose path is about as long as, or longer than, one system
// call accepts. DeepFolder builds such a folder step by step through descriptors, and the fixture
// puts two files in it, one dated by its tag and one by its last write. The tests then rename
// there through the engine, through the command line given the path, and through the command line
// started inside the folder, and compare the sorted names. The last test asks the runtime's
// lookups directly. A failed setup call throws, which also works in constructors and in functions
// that return a value, where gtest's ASSERT macros do not compile.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + " failed");
}

// A chain of folders under a temporary folder whose full path is exactly `length` bytes;
// where that is more than the kernel takes in one call, only descriptors reach it.
class DeepFolder {
 public:
  explicit DeepFolder(std::size_t length) {
    std::string path = base_.Path();
    folders_.push_back(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    while (path.size() < length) {
      // The 1 is the slash before the name. With 256 bytes of room a 200-byte name is taken, and
      // the next round has 256 - 201 = 55 left, which the last name fills exactly.
      const std::size_t room = length - path.size() - 1;
      // No name longer than NAME_MAX, and none left over too short to fill the rest.
      const std::size_t nameLength = room <= 255 ? room : 200;
      names_.push_back(std::string(nameLength, static_cast<char>('a' + names_.size() % 26)));
      Check(mkdirat(folders_.back(), names_.back().c_str(), 0755) == 0, "mkdirat");
      // Each step starts from the parent's descriptor, so the kernel is handed one short name
      // however long the whole path has grown.
      folders_.push_back(openat(folders_.back(), names_.back().c_str(), O_PATH | O_DIRECTORY));
      Check(folders_.back() >= 0, "openat");
      path += "/" + names_.back();
    }
    path_ = path;
  }
  ~DeepFolder() {
    for (const std::string& name : Names()) unlinkat(folders_.back(), name.c_str(), 0);
    // Deepest first, since a folder must be empty to be removed, and each by its name in its
    // parent, as the full path may be too long to pass.
    for (std::size_t i = names_.size(); i > 0; --i) {
      close(folders_[i]);
      unlinkat(folders_[i - 1], names_[i - 1].c_str(), AT_REMOVEDIR);
    }
    close(folders_.front());
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  const std::string& Path() const { return path_; }
  int Fd() const { return folders_.back(); }

  void WriteFile(const std::string& name, const std::string& bytes, std::time_t when) const {
    const int fd = openat(folders_.back(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    Check(fd >= 0, "create");
    Check(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
    // Set after the write, which would otherwise move the modification time to now.
    const timespec times[2] = {{when, 0}, {when, 0}};
    Check(futimens(fd, times) == 0, "futimens");
    close(fd);
  }
  void MakeFolder(const std::string& name) const {
    Check(mkdirat(folders_.back(), name.c_str(), 0755) == 0, "mkdirat");
  }
  std::vector<std::string> Names() const {
    // An O_PATH descriptor cannot be listed, so the folder is opened again for reading as its own
    // ".". closedir closes that new descriptor and leaves the one in folders_ open.
    DIR* dir = fdopendir(openat(folders_.back(), ".", O_RDONLY | O_DIRECTORY));
    Check(dir != nullptr, "fdopendir");
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order; sorting lets the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempFolder base_;
  // Always starts with the base folder, so it is one longer than names_: names_[i] is the folder
  // folders_[i + 1], inside folders_[i].
  std::vector<int> folders_;
  std::vector<std::string> names_;
  std::string path_;
};

// 4000 bytes; 4080, where the files can be opened but their dated names are past PATH_MAX;
// 4095, the longest path one call takes, whose run folder with its delimiter is one byte
// more; 4096 and 4097, just past it; and 5000, where nothing in the folder can be named in
// one path.
class LongPathTest : public testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    ASSERT_EQ(deep_.Path().size(), GetParam());
    // 946720800 is 2000-01-01 10:00:00 in UTC, and the expected name also says 10;00 although the
    // zone is nine hours ahead: the tag's time is not shifted. The last write of 0 would give
    // 1970, so the name also shows that the tag wins.
    deep_.WriteFile("a.jpg", "TimeDate:946720800\r", 0);
    deep_.WriteFile("b.jpg", "no tag", test::LocalTime(1999, 4, 14, 9, 5, 33));
  }

  // In the order Names() sorts them. The file dated by its last write has an underscore after the
  // time, the tagged one a space.
  const Names kDated{"1999-04-14 09;05_b.jpg", "2000-01-01 10;00 a.jpg"};
  const test::ScopedTimeZone zone_{"JST-9"};
  DeepFolder deep_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Lengths, LongPathTest,
                         testing::Values(4000, 4080, 4095, 4096, 4097, 5000));

TEST_P(LongPathTest, BothRunsRenameThere) {
  RecordingHost host(deep_.Path());
  RunShortToLong(RunTime::Default(), host);
  EXPECT_EQ(deep_.Names(), kDated);
  // Takes both forms of dated name back to the short ones, so the folder ends as it began.
  RunLongToShort(RunTime::Default(), host);
  EXPECT_EQ(deep_.Names(), (Names{"a.jpg", "b.jpg"}));
}

TEST_P(LongPathTest, TheCommandLineRenamesThere) {
  const auto toLong = test::RunProgram({HIZUKE_CLI_PATH, "short-to-long", deep_.Path()}, "/",
                                       {60, 0, {test::EnglishEnvironment}});
  EXPECT_EQ(toLong.ExitCode, 0) << toLong.Err;
  // rfind from position 0 matches only at the start, so this tests how the output begins.
  EXPECT_EQ(toLong.Out.rfind("2 selected, 2 renamed, 0 kept", 0), 0u) << toLong.Out;
  EXPECT_EQ(deep_.Names(), kDated);
}

TEST_P(LongPathTest, TheCommandLineRunsFromInsideTheFolder) {
  const int here = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  // The working directory belongs to the whole process. It is entered by descriptor, as its path
  // may be too long for chdir, and restored before the expectations so that later tests start
  // where they should.
  ASSERT_EQ(fchdir(deep_.Fd()), 0);
  const auto toLong = test::RunProgram({HIZUKE_CLI_PATH, "short-to-long"}, ".");
  ASSERT_EQ(fchdir(here), 0);
  close(here);
  EXPECT_EQ(toLong.ExitCode, 0) << toLong.Err;
  EXPECT_EQ(deep_.Names(), kDated);
}

TEST_P(LongPathTest, EveryLookupWorksAndMessagesShowTheFullPath) {
  RunTime& system = RunTime::Default();
  // A folder with a photo's extension: it must count as a directory, and opening it as a file must
  // fail.
  deep_.MakeFolder("folder.jpg");
  EXPECT_TRUE(system.DirectoryExists(deep_.Path()));
  EXPECT_TRUE(system.DirectoryExists(deep_.Path() + "/folder.jpg"));
  EXPECT_FALSE(system.DirectoryExists(deep_.Path() + "/a.jpg"));
  const auto held = test::Opened(deep_.Path());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Path(), deep_.Path() + "/");
  EXPECT_TRUE(held->TryLockForRun());
  EXPECT_TRUE(held->Questions().EntryExists("a.jpg"));
  EXPECT_FALSE(held->Questions().EntryExists("gone.jpg"));
  EXPECT_TRUE(held->LastWriteDosTime("b.jpg").has_value());
  EXPECT_EQ(test::ReadWholeFile(*held, "b.jpg"), "no tag");
  EXPECT_EQ(held->Questions().RenameRefusalFor("a.jpg", "c.jpg", {}), std::nullopt);
  try {
    held->OpenSequential("folder.jpg");
    ADD_FAILURE() << "a folder was read";
  } catch (const EFOpenError& e) {
    // The message carries the whole path, even at lengths no single call would take.
    EXPECT_EQ(e.Message(), "ﾌｧｲﾙ " + deep_.Path() + "/folder.jpg は開けません");
  }
}

}  // namespace
}  // namespace hizuke

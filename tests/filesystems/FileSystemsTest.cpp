// SPDX-License-Identifier: MIT
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/RenameRun.h"
#include "platform/runtime/posix/PosixParts.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/Mounts.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using posix::RenameMethod;
using test::FileSystemKind;
using Names = std::vector<std::string>;

// Runs both rename directions on real mounts of several kinds of file system, then checks the
// names, the bytes and the rename method chosen. Each Case is one parameter of the fixture, whose
// SetUp makes the mount before a test writes its pictures there and lists them after the runs.
// Some tests call the engine in this process through Run, while others start the command line
// program on the same folder.
struct Case {
  FileSystemKind Kind;
  RenameMethod Method;  // what the first rename there must choose
  int Pictures;         // fewer where the file system is slow, so the suite stays quick
  // fusefat gives an entry a new last-write time when it is renamed a second time; there,
  // every picture is dated by a tag
  int TagEvery = 10;
};

void PrintTo(const Case& fileSystem, std::ostream* out) { *out << test::NameOf(fileSystem.Kind); }

// gtest adds this to the test's name, so it must be unique among the cases and hold only ASCII
// letters, digits and underscores.
std::string PrintCase(const testing::TestParamInfo<Case>& info) {
  return test::NameOf(info.param.Kind);
}

class FileSystemsTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    mount_ = std::make_unique<test::TestMount>(GetParam().Kind);
    if (!mount_->Mounted()) GTEST_SKIP() << mount_->WhyNot();
  }

  std::string PathOf(const std::string& name) const { return mount_->Path() + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ostringstream bytes;
    bytes << std::ifstream(PathOf(name), std::ios::binary).rdbuf();
    return bytes.str();
  }
  Names NamesThere() const {
    Names names;
    DIR* dir = opendir(mount_->Path().c_str());
    // A folder that cannot be opened ends the loop at once and gives an empty list, which then
    // fails the test's comparison of names.
    while (const dirent* entry = dir == nullptr ? nullptr : readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    if (dir != nullptr) closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }
  void Run(void (*run)(RunTime&, RunHost&)) const {
    test::RecordingHost host(mount_->Path());
    run(RunTime::Default(), host);
  }

  // Tag seconds are named without a zone shift: 946720800 is 10:00 on 2000-01-01 in UTC, and the
  // expected name says 10;00, not 19;00, even in this zone nine hours ahead.
  const test::ScopedTimeZone zone_{"JST-9"};
  std::unique_ptr<test::TestMount> mount_;
};

TEST_P(FileSystemsTest, BothRunsWithTheFileSystemsOwnMethod) {
  WriteFile("a.jpg", "TimeDate:946720800\r");
  WriteFile("DSC00012.JPG", "TimeDate:924080700\r");
  Run(&RunShortToLong);
  EXPECT_EQ(NamesThere(), (Names{"1999-04-14 09;05 DSC00012.JPG", "2000-01-01 10;00 a.jpg"}));
  EXPECT_EQ(posix::RenameMethodOf(mount_->Path()), GetParam().Method)
      << RunTime::Default().RenameMethodFor(mount_->Path());
  Run(&RunLongToShort);
  EXPECT_EQ(NamesThere(), (Names{"DSC00012.JPG", "a.jpg"}));
  EXPECT_EQ(ReadFile("a.jpg"), "TimeDate:946720800\r");
}

// A picture of several read pieces is read whole on every file system, and the tag at its
// end found.
TEST_P(FileSystemsTest, ALargePictureIsReadWhole) {
  std::string bytes(3 * TMemoryStream::ReusedBufferSize + 4093, 'x');
  // Every seventh byte depends on its offset (at 56 it is 56 >> 3 = 7), since a run of nothing but
  // x would look the same with its pieces swapped.
  for (std::size_t i = 0; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i >> 3);
  // The tag text is 19 bytes long, so the size stays the same and one byte follows the closing
  // carriage return.
  bytes.replace(bytes.size() - 20, 19, "TimeDate:946720800\r");
  WriteFile("a.jpg", bytes);
  EXPECT_EQ(RunTime::Default().ReadWholeFile(PathOf("a.jpg")).View(), bytes);
  Run(&RunShortToLong);
  EXPECT_EQ(NamesThere(), (Names{"2000-01-01 10;00 a.jpg"}));
}

TEST_P(FileSystemsTest, VerboseRunNamesTheMethod) {
  WriteFile("a.jpg", "TimeDate:946720800\r");
  const auto run = test::RunProgram({HIZUKE_CLI_PATH, "-v", "short-to-long", mount_->Path()}, "/",
                                    {60, 0, {"TZ=JST-9"}});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  const std::string line =
      std::string("rename method: ") + posix::RenameMethodText(GetParam().Method) + "\n";
  EXPECT_NE(run.Out.find(line), std::string::npos) << run.Out;
}

TEST_P(FileSystemsTest, ATakenNameIsNeverReplaced) {
  WriteFile("a.jpg", "TimeDate:946720800\r");
  WriteFile("2000-01-01 10;00 a.jpg", "another picture");
  // Zero is a tag value like any other and gives the epoch. This picture also shows that a taken
  // name does not keep the others from being renamed.
  WriteFile("b.jpg", "TimeDate:0\r");
  Run(&RunShortToLong);
  EXPECT_EQ(NamesThere(), (Names{"1970-01-01 00;00 b.jpg", "2000-01-01 10;00 a.jpg", "a.jpg"}));
  EXPECT_EQ(ReadFile("2000-01-01 10;00 a.jpg"), "another picture");
  // On the way back the clash is mirrored: without its date the other picture would be a.jpg,
  // which still exists, so it keeps the dated name while b.jpg gets its own back.
  Run(&RunLongToShort);
  EXPECT_EQ(NamesThere(), (Names{"2000-01-01 10;00 a.jpg", "a.jpg", "b.jpg"}));
  EXPECT_EQ(ReadFile("a.jpg"), "TimeDate:946720800\r");
  EXPECT_EQ(ReadFile("2000-01-01 10;00 a.jpg"), "another picture");
}

TEST_P(FileSystemsTest, KilledRunsLoseNothing) {
  test::PictureFolder pictures(mount_->Path(), HIZUKE_CLI_PATH, GetParam().Pictures, 2'000, 10'000,
                               GetParam().TagEvery, 1234);
  std::string why;
  ASSERT_TRUE(pictures.LearnDatedNames(why)) << why;
  const test::KillFigures figures = pictures.KillRuns(50, 99);
  EXPECT_TRUE(figures.Worst.Sound()) << figures.Worst.FirstFault;
  // A run that finishes before its kill proves nothing, so the counts of lost and duplicated
  // pictures only mean something once enough kills have landed.
  EXPECT_GE(figures.Landed, 50);
  EXPECT_EQ(figures.Worst.Lost, 0);
  EXPECT_EQ(figures.Worst.Duplicated, 0);
  RecordProperty("kills", figures.Landed);
  // Pending pairs are printed but not compared here: a kill between link and unlink leaves one
  // picture under two names.
  std::printf(
      "%s: kills landed %d of %d (%d left the folder half done), pictures lost %d, "
      "duplicated %d (%d cut link+unlink pairs seen after kills)\n",
      test::NameOf(GetParam().Kind), figures.Landed, figures.Attempts, figures.HalfDone,
      figures.Worst.Lost, figures.Worst.Duplicated, figures.Worst.Pending);
}

INSTANTIATE_TEST_SUITE_P(
    On, FileSystemsTest,
    testing::Values(Case{FileSystemKind::Tmpfs, RenameMethod::NoReplace, 200},
                    Case{FileSystemKind::Bindfs, RenameMethod::LinkUnlink, 60},
                    Case{FileSystemKind::Vfat, RenameMethod::CheckedRename, 20, 1},
                    Case{FileSystemKind::Exfat, RenameMethod::CheckedRename, 50}),
    PrintCase);

}  // namespace
}  // namespace hizuke

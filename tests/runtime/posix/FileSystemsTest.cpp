// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/CaptureTime.h"
#include "engine/RenameRun.h"
#include "platform/runtime/posix/PosixParts.h"
#include "tests/support/KilledRuns.h"
#include "tests/support/Mounts.h"
#include "tests/support/Opened.h"
#include "tests/support/PosixSeams.h"
#include "tests/support/ReadWhole.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SideBySide.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using posix::RenameMethod;
using test::FileSystemKind;
using Names = std::vector<std::string>;

struct Case {
  FileSystemKind Kind;
  RenameMethod Method;  // what the first rename there must choose
  int Pictures;         // fewer where the file system is slow, so the suite stays quick
  // fusefat gives an entry a new last-write time when it is renamed a second time; there,
  // every picture is dated by a tag
  int TagEvery = 10;
  bool IgnoresCase = false;  // names that differ only in case are one
};

void PrintTo(const Case& fileSystem, std::ostream* out) { *out << test::NameOf(fileSystem.Kind); }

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
    while (const dirent* entry = dir == nullptr ? nullptr : readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    if (dir != nullptr) closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }
  void Run(void (*run)(RunTime&, RunHost&, const RunOptions&)) const {
    test::RecordingHost host(mount_->Path());
    run(RunTime::Default(), host, {});
  }

  const test::ScopedTimeZone zone_{"JST-9"};
  std::unique_ptr<test::TestMount> mount_;
};

TEST_P(FileSystemsTest, BothRunsWithTheFileSystemsOwnMethod) {
  WriteFile("a.jpg", "TimeDate:946720800\r");
  WriteFile("DSC00012.JPG", "TimeDate:924080700\r");
  Run(&RunShortToLong);
  EXPECT_EQ(NamesThere(), (Names{"1999-04-14 09;05 DSC00012.JPG", "2000-01-01 10;00 a.jpg"}));
  EXPECT_EQ(test::PosixSeams::RenameMethodOf(mount_->Path()), GetParam().Method)
      << test::Opened(mount_->Path())->Questions().RenameMethod();
  Run(&RunLongToShort);
  EXPECT_EQ(NamesThere(), (Names{"DSC00012.JPG", "a.jpg"}));
  EXPECT_EQ(ReadFile("a.jpg"), "TimeDate:946720800\r");
}

// A folder starts with the method its file system got before. One remembered that the file
// system does not take (as after its device number was handed to a new mount) is chosen
// again by the folder's first rename, which renames all the same, as do the ones after it.
TEST_P(FileSystemsTest, AMethodTheFileSystemDoesNotTakeIsChosenAgain) {
  WriteFile("a.jpg", "TimeDate:946720800\r");
  WriteFile("DSC00012.JPG", "TimeDate:924080700\r");
  test::PosixSeams::RememberRenameMethod(mount_->Path(), RenameMethod::NoReplace);
  Run(&RunShortToLong);
  EXPECT_EQ(NamesThere(), (Names{"1999-04-14 09;05 DSC00012.JPG", "2000-01-01 10;00 a.jpg"}));
  EXPECT_EQ(test::PosixSeams::RenameMethodOf(mount_->Path()), GetParam().Method);
}

// A picture of several read pieces is read whole on every file system, and the tag at its
// end found.
TEST_P(FileSystemsTest, ALargePictureIsReadWhole) {
  std::string bytes(3 * ReadPieceSize + 4093, 'x');
  for (std::size_t i = 0; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i >> 3);
  bytes.replace(bytes.size() - 20, 19, "TimeDate:946720800\r");
  WriteFile("a.jpg", bytes);
  EXPECT_EQ(test::ReadWholeFile(*test::Opened(mount_->Path()), "a.jpg", ReadPieceSize), bytes);
  Run(&RunShortToLong);
  EXPECT_EQ(NamesThere(), (Names{"2000-01-01 10;00 a.jpg"}));
}

TEST_P(FileSystemsTest, VerboseRunNamesTheMethod) {
  WriteFile("a.jpg", "TimeDate:946720800\r");
  const auto run = test::RunProgram({HIZUKE_CLI_PATH, "-v", "short-to-long", mount_->Path()}, "/",
                                    {60, 0, {"TZ=JST-9", test::EnglishEnvironment}});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  const std::string line =
      std::string("rename method: ") + posix::RenameMethodText(GetParam().Method) + "\n";
  EXPECT_NE(run.Out.find(line), std::string::npos) << run.Out;
}

TEST_P(FileSystemsTest, ATakenNameIsNeverReplaced) {
  WriteFile("a.jpg", "TimeDate:946720800\r");
  WriteFile("2000-01-01 10;00 a.jpg", "another picture");
  WriteFile("b.jpg", "TimeDate:0\r");
  Run(&RunShortToLong);
  EXPECT_EQ(NamesThere(), (Names{"1970-01-01 00;00 b.jpg", "2000-01-01 10;00 a.jpg", "a.jpg"}));
  EXPECT_EQ(ReadFile("2000-01-01 10;00 a.jpg"), "another picture");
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
  EXPECT_GE(figures.Landed, 50);
  EXPECT_EQ(figures.Worst.Lost, 0);
  EXPECT_EQ(figures.Worst.Duplicated, 0);
  RecordProperty("kills", figures.Landed);
  std::printf(
      "%s: kills landed %d of %d (%d left the folder half done), pictures lost %d, "
      "duplicated %d (%d cut link+unlink pairs seen after kills)\n",
      test::NameOf(GetParam().Kind), figures.Landed, figures.Attempts, figures.HalfDone,
      figures.Worst.Lost, figures.Worst.Duplicated, figures.Worst.Pending);
}

// The same with companions beside three pictures in four, both ways: after each kill one
// more run of the same command leaves every picture with its companions under one kind of
// name, every file once with its bytes. Half as many pictures, as each brings its files.
TEST_P(FileSystemsTest, KilledRunsKeepEveryPictureWithItsCompanions) {
  test::PictureFolder pictures(mount_->Path(), HIZUKE_CLI_PATH, GetParam().Pictures / 2, 2'000,
                               10'000, GetParam().TagEvery, 5678, true);
  std::string why;
  ASSERT_TRUE(pictures.LearnDatedNames(why)) << why;
  const test::KillFigures figures = pictures.KillRuns(25, 17);
  EXPECT_TRUE(figures.Worst.Sound()) << figures.Worst.FirstFault;
  EXPECT_GE(figures.Landed, 25);
  RecordProperty("kills", figures.Landed);
  std::printf(
      "%s, with companions: kills landed %d of %d (%d left the folder half done), files lost %d, "
      "duplicated %d, strays %d, whole runs that left work undone %d (%d cut link+unlink pairs "
      "seen after kills)\n",
      test::NameOf(GetParam().Kind), figures.Landed, figures.Attempts, figures.HalfDone,
      figures.Worst.Lost, figures.Worst.Duplicated, figures.Worst.Strays, figures.Worst.Unfinished,
      figures.Worst.Pending);
}

// Runs on one folder from several programs at once, as two windows, or a window and the
// command line, can start them: each picture is renamed by one of them, is there once with
// its bytes, and the summaries add up to the pictures.
TEST_P(FileSystemsTest, RunsStartedAtOnceRenameEachPictureOnce) {
  test::PictureFolder pictures(mount_->Path(), HIZUKE_CLI_PATH, GetParam().Pictures * 3 / 2, 2'000,
                               10'000, GetParam().TagEvery, 4321);
  std::string why;
  ASSERT_TRUE(pictures.LearnDatedNames(why)) << why;
  const test::MeetingFigures figures = pictures.RunAtOnce(8, 6);
  EXPECT_TRUE(figures.Worst.Sound()) << figures.Worst.FirstFault;
  EXPECT_EQ(figures.Worst.Lost, 0);
  EXPECT_EQ(figures.Worst.Duplicated, 0);
  EXPECT_EQ(figures.MiscountedRounds, 0) << figures.FirstMiscount;
  EXPECT_EQ(figures.Rounds, 6);
}

// The dry run says what the real run then does, reason for reason, also where the file system
// takes two names that differ only in case for one (FAT, exFAT): there the second short name
// is taken by the first.
TEST_P(FileSystemsTest, TheDryRunSaysWhatTheRealRunDoes) {
  WriteFile("2000-01-01 10;00 x.jpg", "from the tag");
  WriteFile("2000-01-01 10;00_X.JPG", "from the last write");
  WriteFile("2000-01-01 10;00 y.jpg", "y");
  WriteFile("Y.JPG", "a short name there already");
  const test::DryAndReal said = test::RunDryThenReal(mount_->Path(), &RunLongToShort);
  EXPECT_EQ(said.Dry, said.Real);
  const long kept = std::count_if(said.Real.begin(), said.Real.end(), [](const std::string& line) {
    return line.find(": kept (name taken)") != std::string::npos;
  });
  EXPECT_EQ(kept, GetParam().IgnoresCase ? 2 : 0) << testing::PrintToString(said.Real);
}

// Each method forced on a tmpfs, where the kernel would choose the flag: a dangling link is
// an entry, and a taken name, for every one of them; the checked rename looks the name up
// without following it.
TEST(ForcedMethodTest, NoMethodReplacesADanglingLink) {
  const test::TestMount tmpfs(FileSystemKind::Tmpfs);
  if (!tmpfs.Mounted()) GTEST_SKIP() << tmpfs.WhyNot();
  std::ofstream(tmpfs.Path() + "/a.jpg") << "A";
  ASSERT_EQ(symlink("nowhere", (tmpfs.Path() + "/dangling.jpg").c_str()), 0);
  for (const RenameMethod method :
       {RenameMethod::NoReplace, RenameMethod::LinkUnlink, RenameMethod::CheckedRename}) {
    test::PosixSeams::ForgetRenameMethods();
    test::PosixSeams::RememberRenameMethod(tmpfs.Path(), method);
    const RenameResult result = test::Opened(tmpfs.Path())->RenameFile("a.jpg", "dangling.jpg");
    EXPECT_EQ(result.Refused, Refusal::NameTaken) << posix::RenameMethodText(method);
    EXPECT_EQ(test::PosixSeams::RenameMethodOf(tmpfs.Path()), method);
  }
  test::PosixSeams::ForgetRenameMethods();
  char target[16] = {};
  EXPECT_EQ(readlink((tmpfs.Path() + "/dangling.jpg").c_str(), target, sizeof target - 1), 7);
  EXPECT_STREQ(target, "nowhere");
  std::ifstream kept(tmpfs.Path() + "/a.jpg");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "A");
}

// A sparse file much larger than a small tmpfs, with its tag in its last page: read without
// giving its holes pages of their own, so that it is dated from its tag and the tmpfs has as
// much room after the run as before.
TEST(SparseFileTest, ALargeSparseFileOnASmallTmpfsIsDatedWithoutFillingIt) {
  const test::TestMount tmpfs(FileSystemKind::Tmpfs);
  if (!tmpfs.Mounted()) GTEST_SKIP() << tmpfs.WhyNot();
  const test::ScopedTimeZone zone("JST-9");
  const std::string path = tmpfs.Path() + "/a.jpg";
  constexpr off_t kSize = off_t{1} << 30;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  const std::string tag = "TimeDate:946720800\r";
  ASSERT_EQ(ftruncate(fd, kSize), 0);
  ASSERT_EQ(pwrite(fd, tag.data(), tag.size(), kSize - 100), static_cast<ssize_t>(tag.size()));
  close(fd);
  const auto freeBlocks = [&] {
    struct statvfs volume {};
    EXPECT_EQ(statvfs(tmpfs.Path().c_str(), &volume), 0);
    return volume.f_bfree;
  };
  const auto before = freeBlocks();
  test::RecordingHost host(tmpfs.Path());
  ASSERT_NO_THROW(RunShortToLong(RunTime::Default(), host));
  ASSERT_EQ(host.Outcomes.size(), 1u);
  EXPECT_TRUE(host.Outcomes[0].Renamed()) << host.Outcomes[0].Refused;
  EXPECT_EQ(host.Outcomes[0].NewName, "2000-01-01 10;00 a.jpg");
  EXPECT_EQ(freeBlocks(), before);
}

// exFAT answers every hard link with EPERM (FUSE's word for a file system without them), the
// errno with which Linux refuses a link to another user's file where protected_hardlinks is
// set. Taken for that, an ordinary user's own pictures there would all be kept; they are
// renamed by the checked rename. Root may link anything: the run is user nobody's, on a
// mount that gives its files to nobody.
TEST(OrdinaryUserTest, AUsersOwnPicturesAreRenamedWhereEveryLinkIsRefused) {
  const test::TestMount exfat(FileSystemKind::Exfat, "uid=65534,gid=65534,allow_other");
  if (!exfat.Mounted()) GTEST_SKIP() << exfat.WhyNot();
  ASSERT_EQ(chmod(std::filesystem::path(exfat.Path()).parent_path().c_str(), 0755), 0);
  for (const char* name : {"a.jpg", "DSC00012.JPG"}) {
    std::ofstream(exfat.Path() + "/" + name, std::ios::binary) << "TimeDate:946720800\r";
  }
  Names argv = test::AsNobody;
  argv.insert(argv.end(), {HIZUKE_CLI_PATH, "-v", "short-to-long", exfat.Path()});
  const auto run = test::RunProgram(argv, "/", {60, 0, {"TZ=JST-9", test::EnglishEnvironment}});
  if (run.ExitCode == 127) GTEST_SKIP() << "setpriv cannot change to user nobody here";
  EXPECT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  EXPECT_NE(run.Out.find("2 selected, 2 renamed, 0 kept\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("rename method: checked rename (no hard links)\n"), std::string::npos)
      << run.Out;
}

// NFS has hard links and no flag, and answers the run's descriptor itself: it is renamed by
// link+unlink. No NFS server is at hand here, so a FUSE mount stands in for it, renamed as a
// file system that answers the descriptor itself would be (the seam), on its real calls.
class AsNfsTest : public testing::Test {
 protected:
  void SetUp() override {
    test::PosixSeams::SetAnswersByPath(false);
    test::PosixSeams::ForgetRenameMethods();
  }
  void TearDown() override {
    test::PosixSeams::SetAnswersByPath(std::nullopt);
    test::PosixSeams::ForgetRenameMethods();
  }
};

// A folder entry cannot be linked: its rename is the checked one and chooses no method; the
// first file's link chooses link+unlink, and a taken name is refused by the link.
TEST_F(AsNfsTest, LinkUnlinkIsChosenByALinkThatWasMade) {
  const test::TestMount bindfs(FileSystemKind::Bindfs);
  if (!bindfs.Mounted()) GTEST_SKIP() << bindfs.WhyNot();
  ASSERT_EQ(mkdir((bindfs.Path() + "/folder.jpg").c_str(), 0755), 0);
  for (const char* name : {"a.jpg", "b.jpg"}) std::ofstream(bindfs.Path() + "/" + name) << name;
  const auto held = test::Opened(bindfs.Path());
  EXPECT_TRUE(held->RenameFile("folder.jpg", "renamed folder.jpg"));
  EXPECT_EQ(test::PosixSeams::RenameMethodOf(bindfs.Path()), std::nullopt);
  EXPECT_TRUE(held->RenameFile("a.jpg", "c.jpg"));
  EXPECT_EQ(test::PosixSeams::RenameMethodOf(bindfs.Path()), RenameMethod::LinkUnlink);
  EXPECT_EQ(held->RenameFile("b.jpg", "c.jpg").Refused, Refusal::NameTaken);
  std::ifstream kept(bindfs.Path() + "/c.jpg");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "a.jpg");
}

// exFAT refuses every link with EPERM, Linux's word too for a link to another user's file
// where protected_hardlinks is set. An ordinary user's own file is then renamed by the
// checked rename, not kept as "permission denied": run in a child that is user nobody, on a
// mount that gives its files to nobody.
TEST_F(AsNfsTest, AUsersOwnFileIsRenamedWhereEveryLinkIsRefused) {
  const test::TestMount exfat(FileSystemKind::Exfat, "uid=65534,gid=65534,allow_other");
  if (!exfat.Mounted()) GTEST_SKIP() << exfat.WhyNot();
  ASSERT_EQ(chmod(std::filesystem::path(exfat.Path()).parent_path().c_str(), 0755), 0);
  std::ofstream(exfat.Path() + "/a.jpg") << "A";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    const auto held = test::Opened(exfat.Path());
    const bool renamed = static_cast<bool>(held->RenameFile("a.jpg", "b.jpg"));
    const bool checked =
        test::PosixSeams::RenameMethodOf(exfat.Path()) == RenameMethod::CheckedRename;
    _exit(renamed && checked ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 3) << "the child could not become user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "user nobody's own file was not renamed";
  EXPECT_TRUE(std::filesystem::exists(exfat.Path() + "/b.jpg"));
}

// A first rename that fails chooses no method, whichever step it failed at: exFAT refuses
// the name "b?.jpg" only once the flag and the link have been refused; the rename after it,
// which works, chooses. On tmpfs the flag's own refusal of a name too long chooses nothing.
TEST(FirstRenameTest, AFailedFirstRenameLeavesTheMethodUnchosen) {
  for (const auto& [kind, method] : {std::pair{FileSystemKind::Exfat, RenameMethod::CheckedRename},
                                     std::pair{FileSystemKind::Tmpfs, RenameMethod::NoReplace}}) {
    SCOPED_TRACE(test::NameOf(kind));
    const test::TestMount mount(kind);
    if (!mount.Mounted()) {
      std::printf("  skipped: %s\n", mount.WhyNot().c_str());
      continue;
    }
    std::ofstream(mount.Path() + "/a.jpg") << "A";
    test::PosixSeams::ForgetRenameMethods();
    const auto held = test::Opened(mount.Path());
    const std::string refused = kind == FileSystemKind::Exfat ? "b?.jpg" : std::string(300, 'b');
    EXPECT_FALSE(held->RenameFile("a.jpg", refused));
    EXPECT_EQ(test::PosixSeams::RenameMethodOf(mount.Path()), std::nullopt);
    EXPECT_TRUE(held->RenameFile("a.jpg", "c.jpg"));
    EXPECT_EQ(test::PosixSeams::RenameMethodOf(mount.Path()), method);
    test::PosixSeams::ForgetRenameMethods();
  }
}

// A method remembered that the file system does not take (its device number handed to a new
// mount) is forgotten by the first rename that finds it refused, even when that rename fails
// in the end: no folder opened after it starts with that method again.
TEST(FirstRenameTest, AMethodTheFileSystemRefusesIsForgottenByARenameThatFails) {
  const test::TestMount exfat(FileSystemKind::Exfat);
  if (!exfat.Mounted()) GTEST_SKIP() << exfat.WhyNot();
  std::ofstream(exfat.Path() + "/a.jpg") << "A";
  test::PosixSeams::ForgetRenameMethods();
  test::PosixSeams::RememberRenameMethod(exfat.Path(), RenameMethod::NoReplace);
  EXPECT_FALSE(test::Opened(exfat.Path())->RenameFile("a.jpg", "b?.jpg"));
  EXPECT_EQ(test::PosixSeams::RenameMethodOf(exfat.Path()), std::nullopt);
  test::PosixSeams::ForgetRenameMethods();
}

// exFAT takes "é.jpg" and "É.jpg" for one entry, by its own table of upper case, not by
// ASCII's: renamed to the other spelling, the picture is a name taken by itself, one entry of
// one link, and stays, never taken for the second link of a rename cut in two.
TEST(CaseTest, ANameTakenByTheEntryItselfInAnotherCaseKeepsThePicture) {
  const test::TestMount exfat(FileSystemKind::Exfat);
  if (!exfat.Mounted()) GTEST_SKIP() << exfat.WhyNot();
  std::ofstream(exfat.Path() + "/é.jpg") << "the picture";
  const RenameResult result = test::Opened(exfat.Path())->RenameFile("é.jpg", "É.jpg");
  EXPECT_EQ(result.Refused, Refusal::NameTaken);
  std::ifstream kept(exfat.Path() + "/é.jpg");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the picture");
}

// On a read-only file system the dry run's answer is the real rename's, whatever else it
// would meet: a name that has gone since the search is refused as read-only by both.
TEST(ReadOnlyTest, TheDryRunSaysReadOnlyFirstAsTheRenameDoes) {
  const test::TestMount tmpfs(FileSystemKind::Tmpfs);
  if (!tmpfs.Mounted()) GTEST_SKIP() << tmpfs.WhyNot();
  std::ofstream(tmpfs.Path() + "/a.jpg") << "A";
  ASSERT_EQ(mount(nullptr, tmpfs.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  const auto held = test::Opened(tmpfs.Path());
  RenamePlan gone;
  gone.SourceThere = false;
  EXPECT_EQ(held->Questions().RenameRefusalFor("gone.jpg", "x.jpg", gone), Refusal::ReadOnly);
  EXPECT_EQ(held->RenameFile("gone.jpg", "x.jpg").Refused, Refusal::ReadOnly);
  EXPECT_EQ(held->Questions().RenameRefusalFor("a.jpg", "x.jpg", {}), Refusal::ReadOnly);
  EXPECT_EQ(held->RenameFile("a.jpg", "x.jpg").Refused, Refusal::ReadOnly);
}

INSTANTIATE_TEST_SUITE_P(
    On, FileSystemsTest,
    testing::Values(Case{FileSystemKind::Tmpfs, RenameMethod::NoReplace, 200},
                    Case{FileSystemKind::Bindfs, RenameMethod::CheckedRename, 60},
                    Case{FileSystemKind::Vfat, RenameMethod::CheckedRename, 20, 1, true},
                    Case{FileSystemKind::Exfat, RenameMethod::CheckedRename, 50, 10, true}),
    PrintCase);

}  // namespace
}  // namespace hizuke

// SPDX-License-Identifier: MIT
// What hizuke-cli tells about a run, through the real program: errors that name the file,
// the counts, refusals and their reasons, the notes, the exit status.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/DatedName.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using test::NumberedName;
using test::ProgramLimits;
using test::RunProgram;
using test::TempFolder;
using namespace std::string_literals;
using Names = std::vector<std::string>;

// In English, unless `limits` names another language.
test::ProgramResult Cli(const Names& words, const std::string& folder = "/",
                        const Names& before = {}, ProgramLimits limits = {}) {
  Names argv = before;
  argv.push_back(HIZUKE_CLI_PATH);
  argv.insert(argv.end(), words.begin(), words.end());
  limits.Environment.insert(limits.Environment.begin(), test::EnglishEnvironment);
  return RunProgram(argv, folder, limits);
}

// In Japanese: the platform's messages as a Japanese system shows them, in the command line's
// own Japanese sentences.
TEST(CliReportTest, ErrorsNameTheFileAndTheRunIsCounted) {
  TempFolder folder;
  folder.MakeFolder("sub");
  const std::string sub = folder.PathOf("sub");
  const std::string file = sub + "/b.jpg";
  const struct {
    const char* title;
    std::function<void()> make;
    std::string err;
  } cases[] = {
      {"tag that is no whole number", [&] { folder.WriteFile("sub/b.jpg", "TimeDate:12x4\r"); },
       "hizuke-cli: " + file + ": '12x4' は整数ではありません.\n"},
      {"no tag, last write before 1980",
       [&] {
         folder.WriteFile("sub/b.jpg", "no tag");
         folder.SetLastWrite("sub/b.jpg", test::LocalTime(1979, 6, 1, 0, 0, 0));
       },
       "hizuke-cli: " + file + ": 日付に変換できない値が渡されました.\n"},
      {"a tag value of 3 MB is quoted by its first 64 bytes",
       [&] { folder.WriteFile("sub/b.jpg", "TimeDate:" + std::string(3'000'000, '9')); },
       "hizuke-cli: " + file + ": '" + std::string(64, '9') + "...' は整数ではありません.\n"},
      {"a folder named like a picture, with a relative DIR",
       [&] { folder.MakeFolder("sub/b.jpg"); },
       "hizuke-cli: " + file + ": ﾌｧｲﾙ " + file + " は開けません.\n"},
  };
  for (const auto& c : cases) {
    c.make();
    const auto result =
        Cli({"short-to-long", "sub"}, folder.Path(), {}, {60, 0, {test::JapaneseEnvironment}});
    EXPECT_EQ(result.ExitCode, 1) << c.title;
    EXPECT_EQ(result.Err, c.err) << c.title;
    EXPECT_EQ(result.Out,
              "1 件を選択、0 件の名前を変更、0 件はそのまま、1 件で中断、0 件は未処理\n")
        << c.title;
    EXPECT_EQ(folder.Names().size(), 1u);
    std::filesystem::remove_all(file);
  }
}

TEST(CliReportTest, TheFileThatStoppedTheRunIsNotCountedAsNotReached) {
  TempFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
    folder.WriteFile(name, "TimeDate:0\r");
  }
  const Names order = folder.NamesInDirectoryOrder();
  folder.WriteFile(order[1], "TimeDate:x\r");
  const auto result = Cli({"short-to-long", folder.Path()});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, "4 selected, 1 renamed, 0 kept, 1 stopped the run, 2 not reached\n");
  EXPECT_EQ(result.Err,
            "hizuke-cli: " + folder.PathOf(order[1]) + ": 'x' is not a whole number.\n");
}

TEST(CliReportTest, AFolderThatCannotBeListedIsAnError) {
  TempFolder folder;  // made for its owner only
  folder.WriteFile("a.jpg", "");
  const auto result = Cli({"short-to-long", folder.Path()}, "/", test::AsNobody);
  if (result.ExitCode == 127) GTEST_SKIP() << "setpriv cannot change to user nobody here";
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err,
            "hizuke-cli: " + folder.Path() + ": cannot read the folder: permission denied\n");
  EXPECT_EQ(result.Out, "");
}

TEST(CliReportTest, OutputThatCannotBeWrittenIsAnError) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  // Writing to /dev/full fails as on a full disk, and >&- starts the program with standard output
  // closed. The exec replaces the shell, so the status checked below is that of hizuke-cli.
  const struct {
    const char* redirect;
    std::string err;
  } cases[] = {
      {"exec \"$@\" >/dev/full",
       "hizuke-cli: cannot write to standard output: No space left on device\n"},
      {"exec \"$@\" >&-", "hizuke-cli: cannot write to standard output: Bad file descriptor\n"},
  };
  // The C library's reason is in the user's language; these are its English ones.
  const ProgramLimits english{60, 0, {"LC_ALL=C"}};
  for (const auto& c : cases) {
    // The word "sh" after the script becomes $0, so "$@" starts at the program's path. The dry run
    // leaves a.jpg as it was for the next case.
    const auto result = Cli({"-n", "short-to-long", folder.Path()}, "/",
                            {"/bin/sh", "-c", c.redirect, "sh"}, english);
    EXPECT_EQ(result.ExitCode, 1) << c.redirect;
    EXPECT_EQ(result.Err, c.err) << c.redirect;
    // This run does not set LC_ALL=C, so the error text may be in another language and only the
    // status is compared.
    const auto help = Cli({"--help"}, "/", {"/bin/sh", "-c", c.redirect, "sh"});
    EXPECT_EQ(help.ExitCode, 1) << c.redirect;
  }
  // Neither failed output led to a rename, since -n was given.
  EXPECT_EQ(folder.Names(), Names{"a.jpg"});
}

TEST(CliReportTest, NamesPassedOverAreCountedOnce) {
  TempFolder folder;
  for (const char* name : {"IMG_20240615_143210.jpg", "PXL_20240615_143210123.jpg",
                           "2000-01-01 10;00 old.jpg", "c.jpeg", "b.jpg"}) {
    folder.WriteFile(name, "TimeDate:0\r");
  }
  const auto quiet = Cli({"-n", "short-to-long", folder.Path()});
  EXPECT_EQ(quiet.ExitCode, 0);
  EXPECT_EQ(quiet.Err,
            "hizuke-cli: 2 names longer than 12 bytes were left alone (--any-length takes them)\n");
  const auto verbose = Cli({"-v", "short-to-long", folder.Path()});
  EXPECT_EQ(verbose.Err, "");
  for (const std::string line : {"b.jpg -> 1970-01-01 00;00 b.jpg  (time from tag)\n",
                                 "c.jpeg -> 1970-01-01 00;00 c.jpeg  (time from tag)\n",
                                 "IMG_20240615_143210.jpg: left alone (longer than 12 bytes)\n",
                                 "PXL_20240615_143210123.jpg: left alone (longer than 12 bytes)\n",
                                 "2 selected, 2 renamed, 0 kept\n"}) {
    EXPECT_NE(verbose.Out.find(line), std::string::npos) << line << verbose.Out;
  }
  EXPECT_EQ(verbose.Out.find("old.jpg"), std::string::npos);
  // With --any-length the long names are taken too, and nothing is left alone.
  const auto anyLength = Cli({"--any-length", "short-to-long", folder.Path()});
  EXPECT_EQ(anyLength.Out, "2 selected, 2 renamed, 0 kept\n");
  EXPECT_EQ(anyLength.Err, "");
}

// The notes after dating count what is left alone whether the run stopped on an error, or
// took the folder in more than one run (each name once, from the last run's search).
TEST(CliReportTest, NamesLeftAloneAreCountedAfterEveryKindOfRun) {
  const std::string longNote =
      "hizuke-cli: 20 names longer than 12 bytes were left alone (--any-length takes them)\n";
  auto withLeftAlone = [](TempFolder& folder) {
    for (int i = 0; i < 20; ++i) folder.WriteFile(NumberedName("a long name ", i, ".jpg"), "");
  };
  {
    TempFolder folder;
    withLeftAlone(folder);
    folder.WriteFile("x.jpg", "TimeDate:x\r");
    const auto stopped = Cli({"short-to-long", folder.Path()});
    EXPECT_EQ(stopped.ExitCode, 1);
    EXPECT_EQ(stopped.Err, longNote + "hizuke-cli: " + folder.PathOf("x.jpg") +
                               ": 'x' is not a whole number.\n");
  }
  TempFolder folder;
  withLeftAlone(folder);
  for (int i = 0; i < 5002; ++i) folder.WriteFile(NumberedName("f", i, ".jpg"), "");
  const auto all = Cli({"--all", "short-to-long", folder.Path()});
  EXPECT_EQ(all.Out, "5002 selected, 5002 renamed, 0 kept\n");
  EXPECT_EQ(all.Err, longNote);
}

// `Refusal::make` is given only a path, not the TempFolder, so its files are written through this
// helper.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sets an inode flag (immutable, append-only); false where the file system or the user
// cannot.
bool SetInodeFlag(const std::string& path, long flag) {
  // Read access is enough to change the flags, and an immutable file could not be opened for
  // writing when its flag has to be taken off again.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  long flags = 0;
  // The current flags are read first so that a new one is added to them. A `flag` of 0 clears them
  // all, which is how the undo steps use it. If the read fails, nothing is written.
  const bool done =
      ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
      (flags = (flag == 0 ? 0 : flags | flag), ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  close(fd);
  return done;
}

// One way to have a rename refused. `make` runs before the program and `undo` after its last run,
// but `undo` is not called when `make` returned a reason for skipping.
struct Refusal {
  // The words the program itself must print: the expected output is built from them, so they
  // cannot be reworded here alone.
  const char* reason;
  // Makes `folder`/a.jpg a file whose rename will be refused; says why it cannot, if so.
  std::function<std::string(const std::string& folder)> make;
  // Needed where the folder could not be removed otherwise, as with a mount on it or a file
  // flagged immutable or append-only.
  std::function<void(const std::string& folder)> undo = [](const std::string&) {};
  Names before = {};
};

// User nobody's run on a folder of that mode, whose way to it is open to all.
Refusal NobodysRefusal(mode_t mode) {
  return {"permission denied",
          [mode](const std::string& folder) {
            chmod(std::filesystem::path(folder).parent_path().c_str(), 0755);
            chmod(folder.c_str(), mode);
            return std::string();
          },
          [](const std::string&) {}, test::AsNobody};
}

std::vector<Refusal> Refusals() {
  return {
      {"name taken",
       [](const std::string& folder) {
         WriteBytes(folder + "/1970-01-01 00;00 a.jpg", "");
         return std::string();
       }},
      // Readable, not writable, for others, as is the way to it.
      NobodysRefusal(0755),
      // Writable for all, as /tmp is, but in a sticky folder only the owner of an entry or of
      // the folder moves the entry: root's picture stays, told the same way by the dry run.
      NobodysRefusal(01777),
      {"read-only file system",
       [](const std::string& folder) {
         if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "mode=0755") != 0) {
           return std::string("cannot mount a tmpfs here");
         }
         WriteBytes(folder + "/a.jpg", "TimeDate:0\r");
         mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
         return std::string();
       },
       [](const std::string& folder) { umount2(folder.c_str(), MNT_DETACH); }},
      {"immutable file",
       [](const std::string& folder) {
         return SetInodeFlag(folder + "/a.jpg", FS_IMMUTABLE_FL)
                    ? std::string()
                    : std::string("cannot make a file immutable here");
       },
       [](const std::string& folder) { SetInodeFlag(folder + "/a.jpg", 0); }},
      {"append-only file",
       [](const std::string& folder) {
         return SetInodeFlag(folder + "/a.jpg", FS_APPEND_FL)
                    ? std::string()
                    : std::string("cannot make a file append-only here");
       },
       [](const std::string& folder) { SetInodeFlag(folder + "/a.jpg", 0); }},
  };
}

TEST(CliReportTest, RefusalsSayWhyAndTheDryRunForeseesThem) {
  for (const Refusal& r : Refusals()) {
    SCOPED_TRACE(r.reason);
    TempFolder folder;
    folder.MakeFolder("pictures");
    const std::string pictures = folder.PathOf("pictures");
    folder.WriteFile("pictures/a.jpg", "TimeDate:0\r");
    // A case that this machine or user cannot set up is printed and passed over, so the other
    // cases still run.
    if (const std::string cannot = r.make(pictures); !cannot.empty()) {
      std::printf("  skipped %s: %s\n", r.reason, cannot.c_str());
      continue;
    }
    // All three runs meet the same a.jpg, because a dry run renames nothing and the two real runs
    // are refused.
    const auto planned = Cli({"-n", "short-to-long", pictures}, "/", r.before);
    const auto real = Cli({"-v", "short-to-long", pictures}, "/", r.before);
    const auto quiet = Cli({"short-to-long", pictures}, "/", r.before);
    // Looked up before `undo`: once the tmpfs is unmounted, the a.jpg beneath it would show and
    // the check would pass whatever the run had done.
    const bool kept = std::filesystem::exists(pictures + "/a.jpg");
    // Done before the test for 127, so that a skipped case is cleaned up as well.
    r.undo(pictures);
    if (planned.ExitCode == 127) {
      std::printf("  skipped %s: cannot run as another user\n", r.reason);
      continue;
    }
    // A taken name is the usual case; any other refusal is a failure, told by its reason.
    const bool usual = r.reason == "name taken"s;
    const int status = usual ? 0 : 1;
    EXPECT_EQ(planned.ExitCode, status) << planned.Err;
    EXPECT_EQ(planned.Out,
              "a.jpg -> 1970-01-01 00;00 a.jpg  ("s + r.reason +
                  ": would be kept)\n1 selected, 0 would be renamed, 1 would be kept\n");
    // A taken name leaves standard error empty and the status 0, while the other refusals are
    // summed up there by reason and give 1.
    EXPECT_EQ(planned.Err, usual ? "" : "hizuke-cli: 1 would be kept: "s + r.reason + "\n");
    EXPECT_EQ(real.ExitCode, status) << real.Err;
    EXPECT_EQ(real.Out, "a.jpg: kept ("s + r.reason + ")\n1 selected, 0 renamed, 1 kept\n");
    // With -v the reason already stands beside the name on standard output, so it is not told a
    // second time.
    EXPECT_EQ(real.Err, "");
    EXPECT_EQ(quiet.ExitCode, status);
    EXPECT_EQ(quiet.Out, "1 selected, 0 renamed, 1 kept\n");
    EXPECT_EQ(quiet.Err, usual ? "" : "hizuke-cli: 1 kept: "s + r.reason + "\n");
    EXPECT_TRUE(kept) << "a.jpg was renamed after all";
  }
}

// In the same sticky folder, an ordinary user's own picture is that user's to move; root's
// picture beside it, which that user may read and write (and so link), stays. Its refusal
// is no sign that the file system lacks the flag: the rename method stays the flag's.
TEST(CliReportTest, AUsersOwnPictureInAStickyFolderIsRenamed) {
  TempFolder folder;
  folder.MakeFolder("shared");
  const std::string shared = folder.PathOf("shared");
  chmod(folder.Path().c_str(), 0755);
  chmod(shared.c_str(), 01777);
  folder.WriteFile("shared/a.jpg", "TimeDate:0\r");
  ASSERT_EQ(chown((shared + "/a.jpg").c_str(), 65534, 65534), 0);
  folder.WriteFile("shared/r.jpg", "TimeDate:0\r");
  chmod((shared + "/r.jpg").c_str(), 0666);
  const auto planned = Cli({"-n", "short-to-long", shared}, "/", test::AsNobody);
  if (planned.ExitCode == 127) GTEST_SKIP() << "setpriv cannot change to user nobody here";
  EXPECT_EQ(planned.ExitCode, 1) << planned.Err;
  EXPECT_NE(planned.Out.find("a.jpg -> 1970-01-01 00;00 a.jpg\n"), std::string::npos);
  EXPECT_NE(planned.Out.find("r.jpg -> 1970-01-01 00;00 r.jpg  (permission denied: would be kept)"),
            std::string::npos);
  const auto real = Cli({"-v", "short-to-long", shared}, "/", test::AsNobody);
  EXPECT_EQ(real.ExitCode, 1) << real.Err;
  EXPECT_NE(real.Out.find("r.jpg: kept (permission denied)\n"), std::string::npos) << real.Out;
  EXPECT_NE(real.Out.find("rename method: renameat2 RENAME_NOREPLACE\n"), std::string::npos)
      << real.Out;
  EXPECT_TRUE(folder.Exists("shared/1970-01-01 00;00 a.jpg"));
  EXPECT_TRUE(folder.Exists("shared/r.jpg"));
}

// Root may move anything in a sticky folder, another user's folder and picture too: the dry
// run says so, as the real run then does.
TEST(CliReportTest, RootRenamesInAnotherUsersStickyFolder) {
  TempFolder folder;
  folder.MakeFolder("theirs");
  const std::string theirs = folder.PathOf("theirs");
  folder.WriteFile("theirs/a.jpg", "TimeDate:0\r");
  ASSERT_EQ(chown((theirs + "/a.jpg").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
  chmod(theirs.c_str(), 01777);
  const auto planned = Cli({"-n", "short-to-long", theirs});
  EXPECT_EQ(planned.ExitCode, 0) << planned.Err;
  EXPECT_EQ(planned.Out,
            "a.jpg -> 1970-01-01 00;00 a.jpg\n1 selected, 1 would be renamed, 0 would be kept\n");
  const auto real = Cli({"short-to-long", theirs});
  EXPECT_EQ(real.Out, "1 selected, 1 renamed, 0 kept\n");
}

// A companion the file system will not rename keeps its whole group; the refusal is counted
// by its reason, as any other, and the exit status is 1.
TEST(CliReportTest, ACompanionThatCannotBeRenamedKeepsItsGroup) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  folder.WriteFile("a.ARW", "raw");
  folder.WriteFile("a.xmp", "sidecar");
  if (!SetInodeFlag(folder.PathOf("a.ARW"), FS_IMMUTABLE_FL)) {
    GTEST_SKIP() << "cannot make a file immutable here";
  }
  const auto run = Cli({"short-to-long", folder.Path()});
  SetInodeFlag(folder.PathOf("a.ARW"), 0);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, "1 selected, 0 renamed, 1 kept\n");
  EXPECT_EQ(run.Err,
            "hizuke-cli: a.jpg and its 2 companions kept their names: a.ARW (immutable file)\n"
            "hizuke-cli: 1 kept: immutable file\n");
  EXPECT_EQ(folder.Names(), (Names{"a.ARW", "a.jpg", "a.xmp"}));
}

TEST(CliReportTest, AllRunsUntilEveryNameIsDone) {
  TempFolder folder;
  // 5003 is two more than one run takes, so --all needs a second run, and going back without --all
  // leaves two files for a further call.
  for (int i = 0; i < 5003; ++i) folder.WriteFile(NumberedName("f", i, ".jpg"), "");
  const auto planned = Cli({"-n", "--all", "short-to-long", folder.Path()});
  EXPECT_EQ(planned.ExitCode, 0);
  EXPECT_NE(planned.Out.find("5003 selected, 5003 would be renamed, 0 would be kept\n"),
            std::string::npos);
  EXPECT_EQ(planned.Err, "");
  const auto done = Cli({"--all", "short-to-long", folder.Path()});
  EXPECT_EQ(done.Out, "5003 selected, 5003 renamed, 0 kept\n");
  EXPECT_EQ(done.Err, "");
  const auto back = Cli({"long-to-short", folder.Path()});
  EXPECT_EQ(back.Out, "5001 selected, 5001 renamed, 0 kept\n");
  EXPECT_EQ(back.Err, "hizuke-cli: one run takes at most 5001 files; run again for any left.\n");
  const auto rest = Cli({"long-to-short", folder.Path()});
  EXPECT_EQ(rest.Out, "2 selected, 2 renamed, 0 kept\n");
}

TEST(CliReportTest, AFullRunWithNothingLeftSaysNothingMore) {
  TempFolder folder;
  // Exactly one full run: reaching the limit is not enough for the "run again" note, there must
  // also be names left over.
  for (int i = 0; i < 5001; ++i) folder.WriteFile(NumberedName("f", i, ".jpg"), "");
  const auto result = Cli({"short-to-long", folder.Path()});
  EXPECT_EQ(result.Out, "5001 selected, 5001 renamed, 0 kept\n");
  EXPECT_EQ(result.Err, "");
}

// With --keep-going a broken file between good ones is told and keeps its name; the good ones
// are dated, and the exit status says that not everything went well.
TEST(CliReportTest, KeepGoingDatesTheGoodFilesAndNamesTheBrokenOnes) {
  TempFolder folder;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
    folder.WriteFile(name, "TimeDate:0\r");
  }
  folder.MakeFolder("dir.jpg");
  Names order = folder.NamesInDirectoryOrder();
  const std::string broken = order[order[1] == "dir.jpg" ? 2 : 1];
  folder.WriteFile(broken, "TimeDate:12x4\r");
  const auto result = Cli({"--keep-going", "short-to-long", folder.Path()});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, "6 selected, 4 renamed, 0 kept, 2 failed\n");
  std::string err;
  Names expected;
  for (const std::string& name : order) {
    const std::string path = folder.PathOf(name);
    if (name == broken) {
      err += "hizuke-cli: " + path + ": '12x4' is not a whole number.\n";
    } else if (name == "dir.jpg") {
      err += "hizuke-cli: " + path + ": Cannot open file " + path + ".\n";
    }
    const bool good = name != broken && name != "dir.jpg";
    expected.push_back(good ? "1970-01-01 00;00 " + name : name);
  }
  EXPECT_EQ(result.Err, err);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
  // Nothing left to date: the next run dates nothing and tells the same two again.
  const auto again = Cli({"-k", "short-to-long", folder.Path()});
  EXPECT_EQ(again.Out, "2 selected, 0 renamed, 0 kept, 2 failed\n");
  EXPECT_EQ(again.ExitCode, 1);
  EXPECT_EQ(Cli({"-k", "long-to-short", folder.Path()}).ExitCode, 2);
}

// --all --keep-going goes to the end of a folder larger than one run, and tells and counts
// each broken file once, though every run after the first selects it again.
TEST(CliReportTest, KeepGoingWithAllGoesToTheEndAndCountsEachFileOnce) {
  TempFolder folder;
  for (int i = 0; i < 5003; ++i) folder.WriteFile(NumberedName("f", i, ".jpg"), "TimeDate:0\r");
  const Names order = folder.NamesInDirectoryOrder();
  folder.WriteFile(order[10], "TimeDate:x\r");
  folder.WriteFile(order[20], "TimeDate:y\r");
  const auto result = Cli({"-k", "--all", "short-to-long", folder.Path()});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, "5003 selected, 5001 renamed, 0 kept, 2 failed\n");
  EXPECT_EQ(result.Err,
            "hizuke-cli: " + folder.PathOf(order[10]) + ": 'x' is not a whole number.\n" +
                "hizuke-cli: " + folder.PathOf(order[20]) + ": 'y' is not a whole number.\n");
  EXPECT_TRUE(folder.Exists(order[10]));
  EXPECT_TRUE(folder.Exists(order[20]));
}

// A full run that renames nothing does not end --all: the next run takes the names after it,
// never one that a run before it tried, and --all ends with the first run that is not full.
TEST(CliReportTest, AllGoesPastAFullRunThatRenamedNothing) {
  TempFolder folder;
  for (int i = 0; i < 5002; ++i) {
    const std::string name = NumberedName("f", i, ".jpg");
    folder.WriteFile(name, "TimeDate:0\r");
    folder.WriteFile("1970-01-01 00;00 " + name, "");
  }
  const ProgramLimits limits{20};
  const auto result = Cli({"--all", "short-to-long", folder.Path()}, "/", {}, limits);
  ASSERT_FALSE(result.TimedOut) << "--all ran on after the folder was done";
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out, "5002 selected, 0 renamed, 5002 kept\n");
  EXPECT_EQ(result.Err, "");
}

// -k --all on a folder whose first 5001 names, a whole run, all fail: the runs after it reach
// the readable pictures behind them, and each failing file is tried and told once.
TEST(CliReportTest, KeepGoingWithAllReachesThePicturesBehindARunThatAllFailed) {
  TempFolder folder;
  for (int i = 0; i < 5003; ++i) folder.WriteFile(NumberedName("f", i, ".jpg"), "TimeDate:0\r");
  const Names order = folder.NamesInDirectoryOrder();
  for (std::size_t i = 0; i < 5001; ++i) folder.WriteFile(order[i], "TimeDate:x\r");
  const auto result = Cli({"-k", "--all", "short-to-long", folder.Path()}, "/", {}, {60});
  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, "5003 selected, 2 renamed, 0 kept, 5001 failed\n");
  EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 5001);
  EXPECT_EQ(result.Err.find("run again"), std::string::npos) << "the folder was not done";
  for (std::size_t i = 5001; i < order.size(); ++i) {
    EXPECT_TRUE(folder.Exists("1970-01-01 00;00 " + order[i])) << order[i];
  }
}

// A refusal in a full run is counted once, in the summary and in its note, however many runs
// --all makes after it.
TEST(CliReportTest, AllCountsARefusalOnce) {
  TempFolder folder;
  for (int i = 0; i < 5003; ++i) folder.WriteFile(NumberedName("f", i, ".jpg"), "TimeDate:0\r");
  const std::string immutable = folder.NamesInDirectoryOrder()[3];
  if (!SetInodeFlag(folder.PathOf(immutable), FS_IMMUTABLE_FL)) {
    GTEST_SKIP() << "cannot make a file immutable here";
  }
  const auto result = Cli({"--all", "short-to-long", folder.Path()});
  SetInodeFlag(folder.PathOf(immutable), 0);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Out, "5003 selected, 5002 renamed, 1 kept\n");
  EXPECT_EQ(result.Err, "hizuke-cli: 1 kept: immutable file\n");
  EXPECT_TRUE(folder.Exists(immutable));
}

}  // namespace
}  // namespace hizuke

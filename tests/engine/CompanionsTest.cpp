// SPDX-License-Identifier: MIT
// A picture renamed with the files named after it, on real folders, through the run-time layer
// of the OS the tests are built for (under Wine, the Win32 layer).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Companions.h"
#include "engine/RenameRun.h"
#include "tests/support/CompanionFolders.h"
#include "tests/support/FaultyRunTime.h"
#include "tests/support/Opened.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace hizuke {
namespace {

using test::Contents;
using test::ContentsOf;
using test::FaultyRunTime;
using test::RecordingHost;
using test::TempFolder;
using test::WithCompanions;
using Names = std::vector<std::string>;

const std::string& kTag = test::kTagOf2000;
const std::string& kDated = test::kDatedIn2000;

// Every entry holds its own name, so that a test sees which file has which name; a picture
// holds the tag before it.
void Fill(const TempFolder& folder, const Names& names) {
  for (const std::string& name : names) {
    const bool picture = name.ends_with(".JPG") || name.ends_with(".jpg") ||
                         name.ends_with(".jpeg") || name.ends_with(".HEIC");
    folder.WriteFile(name, picture ? kTag + name : name);
  }
}

// The contents as they are once the entries `renamed` have the prefix in front of their names.
Contents Dated(const Contents& before, const Names& renamed) {
  return test::Prefixed(before, renamed, kDated);
}

Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

FileOutcome OutcomeFor(const RecordingHost& host, const std::string& picture) {
  for (const FileOutcome& outcome : host.Outcomes) {
    if (outcome.OldName == picture) return outcome;
  }
  ADD_FAILURE() << "no step for " << picture;
  return {};
}

TEST(CompanionsTest, WhichEntriesGoWithWhichPicture) {
  const struct {
    const char* title;
    Names entries;
    Names patterns;
    std::string picture;
    Names companions;
    Names ambiguous;
  } cases[] = {
      {"a camera's files",
       {"DSC0001.JPG", "DSC0001.ARW", "DSC0001.xmp", "DSC0001.JPG.xmp", "DSC0001.THM",
        "DSC0001.WAV", "DSC00010.ARW", "DSC0001", "dsc0001.raf", "DSC0001.JPG.jpg", "DSC0002.ARW"},
       {"*.jpg"},
       "DSC0001.JPG",
       {"DSC0001.ARW", "DSC0001.JPG.xmp", "DSC0001.THM", "DSC0001.WAV", "DSC0001.xmp"},
       {}},
      {"two pictures of one stem",
       {"DSC0001.JPG", "DSC0001.jpeg", "DSC0001.ARW", "DSC0001.JPG.xmp", "DSC0001.jpeg.xmp"},
       {"*.jpg", "*.jpeg"},
       "DSC0001.JPG",
       {"DSC0001.JPG.xmp"},
       {"DSC0001.ARW"}},
      {"the other picture of that stem",
       {"DSC0001.JPG", "DSC0001.jpeg", "DSC0001.ARW", "DSC0001.JPG.xmp", "DSC0001.jpeg.xmp"},
       {"*.jpg", "*.jpeg"},
       "DSC0001.jpeg",
       {"DSC0001.jpeg.xmp"},
       {"DSC0001.ARW"}},
      {"a stem that holds a dot",
       {"a.jpg", "a.b.jpg", "a.xmp", "a.b.xmp", "a.b.jpg.xmp"},
       {"*.jpg"},
       "a.b.jpg",
       {"a.b.jpg.xmp"},
       {"a.b.xmp"}},
      {"a phone's video beside a JPEG, while HEIF is no picture",
       {"IMG_1234.JPG", "IMG_1234.HEIC", "IMG_1234.MOV"},
       {"*.jpg"},
       "IMG_1234.JPG",
       {"IMG_1234.HEIC", "IMG_1234.MOV"},
       {}},
      {"a phone's video beside a HEIF picture, once that is one",
       {"IMG_1234.HEIC", "IMG_1234.MOV", "IMG_1234.HEIC.xmp"},
       {"*.jpg", "*.jpeg", "*.heic", "*.heif"},
       "IMG_1234.HEIC",
       {"IMG_1234.HEIC.xmp", "IMG_1234.MOV"},
       {}},
      {"a picture's new name, before it has it",
       {"DSC0001.JPG", kDated + "DSC0001.ARW", kDated + "DSC0001.JPG.xmp", "DSC0001.xmp"},
       {"*.jpg"},
       kDated + "DSC0001.JPG",
       {kDated + "DSC0001.ARW", kDated + "DSC0001.JPG.xmp"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    Fill(folder, c.entries);
    folder.MakeFolder("DSC0001.dir");
    const auto opened = test::Opened(folder.Path());
    const CompanionIndex index(*opened, c.patterns, {});
    const CompanionIndex::Members members = index.MembersOf(c.picture);
    EXPECT_EQ(Sorted(members.Companions), Sorted(c.companions));
    EXPECT_EQ(Sorted(members.Ambiguous), Sorted(c.ambiguous));
  }
}

TEST(CompanionsTest, APictureAndItsCompanionsAreDatedAndRestoredTogether) {
  TempFolder folder;
  Fill(folder, {"DSC0001.JPG", "DSC0001.ARW", "DSC0001.xmp", "DSC0001.JPG.xmp", "photo.jpeg",
                "photo.WAV", "IMG_1.JPG", "IMG_1.jpeg", "IMG_1.ARW", "notes.txt"});
  const Contents before = ContentsOf(folder);
  RecordingHost toLong(folder.Path());
  RunShortToLong(RunTime::Default(), toLong, WithCompanions());
  EXPECT_EQ(ContentsOf(folder),
            Dated(before, {"DSC0001.JPG", "DSC0001.ARW", "DSC0001.xmp", "DSC0001.JPG.xmp",
                           "photo.jpeg", "photo.WAV", "IMG_1.JPG", "IMG_1.jpeg"}));
  const FileOutcome dsc = OutcomeFor(toLong, "DSC0001.JPG");
  EXPECT_TRUE(dsc.Renamed());
  EXPECT_EQ(dsc.Companions.size(), 3u);
  // The RAW that two pictures could have is left alone, and said.
  EXPECT_EQ(OutcomeFor(toLong, "IMG_1.JPG").Ambiguous, Names{"IMG_1.ARW"});
  EXPECT_EQ(OutcomeFor(toLong, "IMG_1.jpeg").Ambiguous, Names{"IMG_1.ARW"});

  RecordingHost toShort(folder.Path());
  RunLongToShort(RunTime::Default(), toShort, WithCompanions());
  EXPECT_EQ(ContentsOf(folder), before);
  EXPECT_EQ(OutcomeFor(toShort, kDated + "DSC0001.JPG").Companions.size(), 3u);
}

// The window's runs, with the default options, rename each picture alone.
TEST(CompanionsTest, WithoutCompanionsEachPictureIsRenamedAlone) {
  TempFolder folder;
  Fill(folder, {"DSC0001.JPG", "DSC0001.ARW", "DSC0001.xmp", "photo.jpeg"});
  const Contents before = ContentsOf(folder);
  RecordingHost toLong(folder.Path());
  RunShortToLong(RunTime::Default(), toLong);
  EXPECT_EQ(ContentsOf(folder), Dated(before, {"DSC0001.JPG"}));
  ASSERT_EQ(toLong.Outcomes.size(), 1u);
  EXPECT_TRUE(toLong.Outcomes[0].Companions.empty());
}

// A member's new name taken by another file: the whole group keeps its names, and the
// outcome names the file in the way; that file is not touched. Both ways.
TEST(CompanionsTest, ATakenCompanionNameKeepsTheWholeGroup) {
  TempFolder folder;
  Fill(folder, {"DSC0001.JPG", "DSC0001.ARW", "DSC0001.xmp", "DSC0001.JPG.xmp", "DSC0002.JPG",
                "DSC0002.ARW"});
  folder.WriteFile(kDated + "DSC0001.xmp", "another sidecar");
  const Contents before = ContentsOf(folder);
  RecordingHost toLong(folder.Path());
  RunShortToLong(RunTime::Default(), toLong, WithCompanions());
  Contents expected = Dated(before, {"DSC0002.JPG", "DSC0002.ARW"});
  EXPECT_EQ(ContentsOf(folder), expected);
  const FileOutcome kept = OutcomeFor(toLong, "DSC0001.JPG");
  EXPECT_EQ(kept.Refused, Refusal::NameTaken);
  EXPECT_EQ(kept.StoppedBy, kDated + "DSC0001.xmp");
  EXPECT_EQ(kept.Companions.size(), 3u);
  EXPECT_TRUE(kept.Apart.empty());

  // Back: DSC0002's RAW has a short name again already, as another file.
  folder.WriteFile("DSC0002.ARW", "a new RAW");
  RecordingHost toShort(folder.Path());
  RunLongToShort(RunTime::Default(), toShort, WithCompanions());
  expected["DSC0002.ARW"] = "a new RAW";
  EXPECT_EQ(ContentsOf(folder), expected);
  const FileOutcome back = OutcomeFor(toShort, kDated + "DSC0002.JPG");
  EXPECT_EQ(back.Refused, Refusal::NameTaken);
  EXPECT_EQ(back.StoppedBy, "DSC0002.ARW");
}

// Any refusal in the group, a companion's or the picture's own, gives every member that was
// renamed its old name back; the outcome has the refusal, and which file it was about.
TEST(CompanionsTest, ARefusedRenameInTheGroupPutsEveryMemberBack) {
  const struct {
    std::string refused;
    std::optional<std::string> stoppedBy;
  } cases[] = {{"DSC0001.ARW", "DSC0001.ARW"},
               {"DSC0001.JPG.xmp", "DSC0001.JPG.xmp"},
               {"DSC0001.JPG", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    TempFolder folder;
    Fill(folder, {"DSC0001.JPG", "DSC0001.ARW", "DSC0001.xmp", "DSC0001.JPG.xmp"});
    const Contents before = ContentsOf(folder);
    FaultyRunTime faulty;
    faulty.RefuseRenames.insert(folder.PathOf(c.refused));
    RecordingHost host(folder.Path());
    RunShortToLong(faulty, host, WithCompanions());
    EXPECT_EQ(ContentsOf(folder), before);
    ASSERT_EQ(host.Outcomes.size(), 1u);
    EXPECT_EQ(host.Outcomes[0].Refused, Refusal::Permission);
    EXPECT_EQ(host.Outcomes[0].StoppedBy, c.stoppedBy);
    EXPECT_TRUE(host.Outcomes[0].Apart.empty());
  }
}

// A member that cannot have its old name back stays apart from its picture, and is told.
TEST(CompanionsTest, AMemberThatCannotBePutBackIsTold) {
  TempFolder folder;
  Fill(folder, {"DSC0001.JPG", "DSC0001.ARW"});
  FaultyRunTime faulty;
  faulty.RefuseRenames.insert(folder.PathOf("DSC0001.JPG"));
  faulty.RefuseRenames.insert(folder.PathOf(kDated + "DSC0001.ARW"));
  RecordingHost host(folder.Path());
  RunShortToLong(faulty, host, WithCompanions());
  EXPECT_EQ(folder.Names(), (Names{kDated + "DSC0001.ARW", "DSC0001.JPG"}));
  ASSERT_EQ(host.Outcomes.size(), 1u);
  ASSERT_EQ(host.Outcomes[0].Apart.size(), 1u);
  EXPECT_EQ(host.Outcomes[0].Apart[0].Name, kDated + "DSC0001.ARW");
  EXPECT_EQ(host.Outcomes[0].Apart[0].Wanted, "DSC0001.ARW");
  EXPECT_EQ(host.Outcomes[0].Apart[0].Why, Refusal::Permission);
}

// What a run killed in the middle of a group leaves: members under their new names already.
// They count as done when the group goes on, and go back with it when it cannot.
TEST(CompanionsTest, MembersMovedByAnEarlierRunGoOnOrBackWithTheGroup) {
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "the group cannot move" : "the group moves");
    TempFolder folder;
    Fill(folder, {"DSC0001.JPG", "DSC0001.xmp"});
    folder.WriteFile(kDated + "DSC0001.ARW", "DSC0001.ARW");
    if (blocked) folder.WriteFile(kDated + "DSC0001.xmp", "in the way");
    RecordingHost host(folder.Path());
    RunShortToLong(RunTime::Default(), host, WithCompanions());
    ASSERT_EQ(host.Outcomes.size(), 1u);
    EXPECT_EQ(host.Outcomes[0].Renamed(), !blocked);
    // Renamed now: the sidecar; kept with the picture: the sidecar and the RAW put back.
    EXPECT_EQ(host.Outcomes[0].Companions.size(), blocked ? 2u : 1u);
    if (blocked) {
      EXPECT_EQ(folder.Names(),
                (Names{kDated + "DSC0001.xmp", "DSC0001.ARW", "DSC0001.JPG", "DSC0001.xmp"}));
      EXPECT_EQ(folder.ReadFile("DSC0001.ARW"), "DSC0001.ARW");
    } else {
      EXPECT_EQ(folder.Names(),
                (Names{kDated + "DSC0001.ARW", kDated + "DSC0001.JPG", kDated + "DSC0001.xmp"}));
    }
  }
}

// The folder's layer with names that hold a "#" taken for names it cannot name, as Windows
// gives a name the code page cannot hold.
class HashUnnamed final : public RunTimeWrapper {
 public:
  HashUnnamed() : RunTimeWrapper(RunTime::Default()) {}
  OpenedFolder OpenFolder(const std::string& runFolder) override {
    return OpenWrapped<NamedFolder>(runFolder);
  }

 private:
  class NamedFolder final : public FolderWrapper {
   public:
    using FolderWrapper::FolderWrapper;
    bool CanName(const std::string& name) const override {
      return name.find('#') == std::string::npos && FolderWrapper::CanName(name);
    }
  };
};

// A file that would go with a picture but that the folder cannot name is left alone, and the
// picture goes on with the rest of its group: no run could rename that file.
TEST(CompanionsTest, ACompanionTheFolderCannotNameIsLeftAlone) {
  TempFolder folder;
  Fill(folder, {"DSC0001.JPG", "DSC0001.ARW", "DSC0001.#.xmp"});
  const Contents before = ContentsOf(folder);
  HashUnnamed layer;
  RecordingHost host(folder.Path());
  RunShortToLong(layer, host, WithCompanions());
  EXPECT_EQ(ContentsOf(folder), Dated(before, {"DSC0001.JPG", "DSC0001.ARW"}));
  ASSERT_EQ(host.Outcomes.size(), 1u);
  EXPECT_TRUE(host.Outcomes[0].Renamed());
  EXPECT_EQ(host.Outcomes[0].Unnamed, Names{"DSC0001.#.xmp"});
}

// A companion whose new name is longer than the file system holds: the group keeps its names,
// with the layer's refusal.
TEST(CompanionsTest, ANewNameTooLongForTheFileSystemKeepsTheGroup) {
  TempFolder folder;
  const std::string sidecar = "DSC0001.JPG." + std::string(230, 'x') + ".xmp";
  Fill(folder, {"DSC0001.JPG", "DSC0001.ARW", sidecar});
  const Contents before = ContentsOf(folder);
  RecordingHost host(folder.Path());
  RunShortToLong(RunTime::Default(), host, WithCompanions());
  EXPECT_EQ(ContentsOf(folder), before);
  ASSERT_EQ(host.Outcomes.size(), 1u);
  ASSERT_TRUE(host.Outcomes[0].Refused);
  EXPECT_NE(host.Outcomes[0].Refused, Refusal::NameTaken);
  EXPECT_EQ(host.Outcomes[0].StoppedBy, sidecar);
}

}  // namespace
}  // namespace hizuke

// SPDX-License-Identifier: MIT
// hizuke-cli.exe on a camera's folder under Wine, in code page 932: the camera's time, the
// companions found in one listing of the Win32 layer (Shift-JIS names among them, one whose
// second byte is a backslash), *.jpeg files, names of any length, a time shift, and a group
// that a taken name keeps together, with the summary and the notes in Japanese.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "tests/support/CompanionFolders.h"
#include "tests/support/ExeDriver.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/TempFolder.h"

namespace hizuke::test {
namespace {

using Names = std::vector<std::string>;

const std::string kCamera = "1999-04-14 09;05 ";

class CliTodaysFoldersTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string picture = CameraJpeg("1999:04:14 09:05:33");
    for (const std::string& name :
         {std::string("DSC0001.JPG"), std::string("photo.jpeg"), kPhoto, kShashin, kHyou}) {
      folder_.WriteFile(name, picture);
    }
    for (const std::string& name : {std::string("DSC0001.ARW"), std::string("DSC0001.xmp"),
                                    std::string("DSC0001.JPG.xmp"), kShashinRaw, kHyouSidecar}) {
      folder_.WriteFile(name, name);
    }
    folder_.WriteFile("DSC0002.JPG", picture);
    folder_.WriteFile("DSC0002.xmp", "sidecar");
    folder_.WriteFile(kCamera + "DSC0002.xmp", "another sidecar");
    before_ = ContentsOf(folder_);
  }

  ExeResult Run(const std::string& arguments) const {
    ExeResult result = RunExe(HIZUKE_CLI_PATH, arguments, folder_.Path());
    result.Out = Lines(result.Out);
    result.Err = Lines(result.Err);
    return result;
  }

  // The contents with these entries under the camera's dated names.
  Contents Dated(const Names& names, const std::string& prefix = kCamera) const {
    return Prefixed(before_, names, prefix);
  }

  const std::string kPhoto = "IMG_20240615_143210.jpg";
  const std::string kShashin = InCodePage932(L"写真1.JPG");
  const std::string kShashinRaw = InCodePage932(L"写真1.ARW");
  const std::string kHyou = "\x95\x5C.JPG";  // 表, its second byte a backslash
  const std::string kHyouSidecar = "\x95\x5C.JPG.xmp";
  TempFolder folder_;
  Contents before_;
};

TEST_F(CliTodaysFoldersTest, EachPictureGoesWithItsCompanionsAndATakenNameKeepsAGroup) {
  const ExeResult run = Run("short-to-long");
  EXPECT_EQ(run.ExitCode, 0u) << run.Err;
  EXPECT_EQ(run.Out, InCodePage932(L"5 件を選択、4 件の名前を変更 (ほかに関連ファイル 5 件)、"
                                   L"1 件はそのまま\n"));
  EXPECT_EQ(run.Err, InCodePage932(L"hizuke-cli: DSC0002.JPG と関連ファイル 1 件はそのまま: ") +
                         kCamera + InCodePage932(L"DSC0002.xmp (同じ名前がある)\n") +
                         InCodePage932(L"hizuke-cli: 12 バイトを超える名前の 1 件は対象外です "
                                       L"(--any-length で対象になります)\n"));
  EXPECT_EQ(ContentsOf(folder_),
            Dated({"DSC0001.JPG", "DSC0001.ARW", "DSC0001.xmp", "DSC0001.JPG.xmp", "photo.jpeg",
                   kShashin, kShashinRaw, kHyou, kHyouSidecar}));
  const ExeResult phone = Run("--any-length short-to-long");
  EXPECT_EQ(phone.ExitCode, 0u) << phone.Err;
  EXPECT_TRUE(folder_.Exists(kCamera + kPhoto));
  const ExeResult back = Run("--any-length long-to-short");
  EXPECT_EQ(back.ExitCode, 0u) << back.Err;
  EXPECT_EQ(ContentsOf(folder_), before_);
}

// The dry run lists each companion beneath its picture; --shift and --no-companions as their
// words say; --no-exif takes the last-write time.
TEST_F(CliTodaysFoldersTest, TheOptionsOfTodaysFoldersUnderWine) {
  const ExeResult plan = Run("-n short-to-long");
  EXPECT_EQ(plan.ExitCode, 0u);
  EXPECT_NE(plan.Out.find(kShashin + " -> " + kCamera + kShashin + "\n  " + kShashinRaw + " -> " +
                          kCamera + kShashinRaw + "\n"),
            std::string::npos)
      << plan.Out;
  EXPECT_EQ(ContentsOf(folder_), before_);

  const ExeResult shifted = Run("--shift=-1:00 --no-companions short-to-long");
  EXPECT_EQ(shifted.ExitCode, 0u) << shifted.Err;
  EXPECT_EQ(
      ContentsOf(folder_),
      Dated({"DSC0001.JPG", "DSC0002.JPG", "photo.jpeg", kShashin, kHyou}, "1999-04-14 08;05 "));
  EXPECT_EQ(Run("--no-companions long-to-short").ExitCode, 0u);
  EXPECT_EQ(ContentsOf(folder_), before_);

  const ExeResult bad = Run("--shift=1:60 short-to-long");
  EXPECT_EQ(bad.ExitCode, 2u);
  EXPECT_EQ(bad.Err.substr(0, bad.Err.find('\n')),
            InCodePage932(L"hizuke-cli: 時刻のずらし幅として読めません: 1:60 ([+|-]H:MM "
                          L"の形で指定してください)"));

  const ExeResult window = Run("-v --no-exif --no-companions short-to-long");
  EXPECT_EQ(window.ExitCode, 0u);
  EXPECT_NE(window.Out.find(InCodePage932(L"  (時刻: 更新日時)\n")), std::string::npos)
      << window.Out;
  EXPECT_EQ(window.Out.find(InCodePage932(L"(時刻: EXIF)")), std::string::npos) << window.Out;
}

// A sidecar whose name code page 932 cannot hold is left alone, and said; its picture goes on
// with its RAW. Another picture's such name is passed over and counted, as before.
TEST(CliUnnamedCompanionTest, ACompanionTheCodePageCannotHoldIsLeftAlone) {
  TempFolder folder;
  folder.WriteFile("DSC0005.JPG", CameraJpeg("1999:04:14 09:05:33"));
  folder.WriteFile("DSC0005.ARW", "raw");
  folder.WriteFile(L"DSC0005.\u00e9t\u00e9.xmp", "sidecar");
  const ExeResult run = RunExe(HIZUKE_CLI_PATH, "short-to-long", folder.Path());
  EXPECT_EQ(run.ExitCode, 0u) << Lines(run.Err);
  EXPECT_EQ(
      Lines(run.Out),
      InCodePage932(L"1 件を選択、1 件の名前を変更 (ほかに関連ファイル 1 件)、0 件はそのまま\n"));
  EXPECT_EQ(Lines(run.Err), "hizuke-cli: DSC0005.?t?.xmp: " +
                                InCodePage932(L"対象外 (コードページで表せない文字を含む)\n"));
  EXPECT_TRUE(folder.Exists(kCamera + "DSC0005.JPG"));
  EXPECT_TRUE(folder.Exists(kCamera + "DSC0005.ARW"));
  const std::vector<std::wstring> wide = folder.WideNames();
  EXPECT_NE(std::find(wide.begin(), wide.end(), L"DSC0005.\u00e9t\u00e9.xmp"), wide.end());
}

}  // namespace
}  // namespace hizuke::test

// SPDX-License-Identifier: MIT
// hizuke-cli speaks the user's language: in a Japanese locale every text it prints is
// Japanese (the platform's messages byte for byte as a Japanese system shows them), in every
// other one English.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sstream>

#include "tests/support/HeldFolder.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

// Builds the argument list as `before`, then the program, then `words`. `before` lets a launcher
// start the program: a shell that redirects its output, or test::AsNobody for another user. The
// run starts in "/", so a test that names a folder passes its full path.
test::ProgramResult CliIn(const Names& environment, const Names& words, const Names& before = {}) {
  Names argv = before;
  argv.push_back(HIZUKE_CLI_PATH);
  argv.insert(argv.end(), words.begin(), words.end());
  return test::RunProgram(argv, "/", {60, 0, environment});
}

// One way to make a run stop at b.jpg. `make` gets a new folder, and `title` is used only to tell
// in a failed check which case it was. The texts are the message alone; the test puts the
// program's name and the path before it.
struct Failure {
  const char* title;
  std::function<void(TempFolder&)> make;  // makes b.jpg
  std::string japanese;                   // the message; %s is b.jpg's full path
  std::string english;
};

// Puts the path in place of the first "%s" only, and `at + 2` steps over those two characters. A
// message without "%s" comes back unchanged, so the same call serves messages that name no file:
// "Cannot open file %s." with /x/b.jpg becomes "Cannot open file /x/b.jpg."
std::string WithPath(const std::string& message, const std::string& path) {
  const std::size_t at = message.find("%s");
  return at == std::string::npos ? message : message.substr(0, at) + path + message.substr(at + 2);
}

// Each row fails at another step: reading the tag's number, opening the file, and turning the time
// into a date. The first value ends at the "\r", so the message quotes '12x4' without it.
const Failure kFailures[] = {
    {"tag that is no whole number",
     [](TempFolder& folder) { folder.WriteFile("b.jpg", "TimeDate:12x4\r"); },
     "'12x4' は整数ではありません.", "'12x4' is not a whole number."},
    {"folder named like a picture", [](TempFolder& folder) { folder.MakeFolder("b.jpg"); },
     "ﾌｧｲﾙ %s は開けません.", "Cannot open file %s."},
    {"no tag, last write before 1980",
     [](TempFolder& folder) {
       folder.WriteFile("b.jpg", "no tag");
       // Must come after WriteFile, as writing the file would set its last write to the present
       // again.
       folder.SetLastWrite("b.jpg", test::LocalTime(1979, 6, 1, 0, 0, 0));
     },
     "日付に変換できない値が渡されました.", "The value cannot be converted to a date."},
};

// The environments a user may have, and the language each one means.
const struct {
  Names environment;
  // Whether the program is expected to answer in Japanese. The last two rows show that LC_MESSAGES
  // wins over LANG, whichever of the two is Japanese.
  bool japanese;
} kLocales[] = {
    {{"LC_ALL=ja_JP.UTF-8"}, true},
    {{"LC_ALL=en_US.UTF-8"}, false},
    {{"LC_ALL=C"}, false},
    {{"LC_ALL=POSIX"}, false},
    {{"LC_ALL=", "LANG=ja_JP.UTF-8"}, true},
    {{"LC_ALL=", "LANG=ja_JP.UTF-8", "LC_MESSAGES=C"}, false},
    {{"LC_ALL=", "LANG=C", "LC_MESSAGES=ja_JP.UTF-8"}, true},
};

// A text as each language has it.
struct Said {
  std::string english;
  std::string japanese;
  // Returns a reference into this object. Called on a temporary Said, as many checks below do, the
  // text lives only to the end of that statement, so copy it before keeping it longer.
  const std::string& In(bool inJapanese) const { return inJapanese ? japanese : english; }
};

// Runs each failure in each locale and compares both streams whole, so that a stray line or a text
// left in the other language fails too.
TEST(CliLanguageTest, ThePlatformsMessagesAreInTheUsersLanguage) {
  // The four counts after the first add up to the files selected: the single file stops the run,
  // so 1 = 0 + 0 + 1 + 0.
  const Said summary = {"1 selected, 0 renamed, 0 kept, 1 stopped the run, 0 not reached\n",
                        "1 件を選択、0 件の名前を変更、0 件はそのまま、1 件で中断、0 件は未処理\n"};
  for (const Failure& f : kFailures) {
    TempFolder folder;
    f.make(folder);
    const std::string path = folder.PathOf("b.jpg");
    // One folder serves all the locales: the run stops at b.jpg without renaming it, so the next
    // one meets the same failure.
    for (const auto& locale : kLocales) {
      // The parentheses are needed: they make a std::string of " in " and the environment first.
      // Without them two plain character pointers would be added, which does not compile.
      SCOPED_TRACE(f.title + (" in " + testing::PrintToString(locale.environment)));
      const auto run = CliIn(locale.environment, {"short-to-long", folder.Path()});
      EXPECT_EQ(run.ExitCode, 1);
      const std::string message = WithPath(locale.japanese ? f.japanese : f.english, path);
      // The path stands before each message, also when the message itself names the file, so for
      // the folder named b.jpg it is printed twice.
      EXPECT_EQ(run.Err, "hizuke-cli: " + path + ": " + message + "\n");
      EXPECT_EQ(run.Out, summary.In(locale.japanese));
    }
  }
}

// The listing of a dry run and of a real one, their summaries and the notes.
TEST(CliLanguageTest, TheListingTheSummaryAndTheNotesAreInTheUsersLanguage) {
  for (const auto& locale : kLocales) {
    SCOPED_TRACE(testing::PrintToString(locale.environment));
    const bool ja = locale.japanese;
    // A new folder for each locale, because the second run below really renames its files.
    TempFolder folder;
    // The tag counts seconds from 1970 and the names show them without a time zone's offset: 0
    // gives 1970-01-01 00;00, and 946720800 gives 2000-01-01 10;00. The next file already has the
    // name that a.jpg would get, so a.jpg has to be kept.
    folder.WriteFile("a.jpg", "TimeDate:0\r");
    folder.WriteFile("1970-01-01 00;00 a.jpg", "");
    folder.WriteFile("b.jpg", "TimeDate:946720800\r");
    folder.WriteFile("b.xmp", "");
    // 23 bytes, over the limit of 12, so it is not selected but told of in a note. The dated a.jpg
    // above is longer than 12 bytes as well, yet the note counts 1 name and the summary 2
    // selected: a name that has its date already is in neither.
    folder.WriteFile("IMG_20240615_143210.jpg", "");
    // The dry run comes first, as it leaves the files in place for the real run that follows.
    const auto plan = CliIn(locale.environment, {"-n", "short-to-long", folder.Path()});
    // The same in both languages, since these lines hold only names. The companion's line is
    // indented under its picture's and belongs to the same block.
    const Said dateB = {"b.jpg -> 2000-01-01 10;00 b.jpg\n  b.xmp -> 2000-01-01 10;00 b.xmp\n",
                        "b.jpg -> 2000-01-01 10;00 b.jpg\n  b.xmp -> 2000-01-01 10;00 b.xmp\n"};
    const Said keepA = {"a.jpg -> 1970-01-01 00;00 a.jpg  (name taken: would be kept)\n",
                        "a.jpg -> 1970-01-01 00;00 a.jpg  (同じ名前がある: そのままの予定)\n"};
    const Said planned = {"2 selected, 1 would be renamed with 1 companion, 1 would be kept\n",
                          "2 件を選択、1 件の名前を変更予定 (ほかに関連ファイル 1 件)、"
                          "1 件はそのままの予定\n"};
    const Said notes = {
        "hizuke-cli: 1 name longer than 12 bytes was left alone (--any-length takes it)\n",
        "hizuke-cli: 12 バイトを超える名前の 1 件は対象外です (--any-length で対象になります)\n"};
    // The listing is in search order.
    const Names order = folder.NamesInDirectoryOrder();
    // Compares the two positions in the folder's own order, which depends on the file system and
    // may differ from run to run. Whichever picture is found first must have its block first.
    const bool bFirst = std::find(order.begin(), order.end(), "b.jpg") <
                        std::find(order.begin(), order.end(), "a.jpg");
    const std::string listed = bFirst ? dateB.In(ja) + keepA.In(ja) : keepA.In(ja) + dateB.In(ja);
    EXPECT_EQ(plan.Out, listed + planned.In(ja));
    EXPECT_EQ(plan.Err, notes.In(ja));

    const auto run = CliIn(locale.environment, {"-v", "short-to-long", folder.Path()});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // With -v the name that is too long has a line in the listing, with its reason, so the note
    // that the dry run wrote to stderr is gone.
    EXPECT_EQ(run.Err, "");
    // Looked for one by one, as the order of the pictures varies and the text after "rename
    // method: " is not checked here. A leading "\n" ties a piece to the start of a line.
    const Said verbose[] = {
        {"b.jpg -> 2000-01-01 10;00 b.jpg  (time from tag)\n",
         "b.jpg -> 2000-01-01 10;00 b.jpg  (時刻: タグ)\n"},
        {"\n  b.xmp -> 2000-01-01 10;00 b.xmp\n", "\n  b.xmp -> 2000-01-01 10;00 b.xmp\n"},
        {"a.jpg: kept (name taken)\n", "a.jpg: そのまま (同じ名前がある)\n"},
        {"IMG_20240615_143210.jpg: left alone (longer than 12 bytes)\n",
         "IMG_20240615_143210.jpg: 対象外 (12 バイトを超える)\n"},
        {"\nrename method: ", "\n名前の変更方法: "},
        {"2 selected, 1 renamed with 1 companion, 1 kept\n",
         "2 件を選択、1 件の名前を変更 (ほかに関連ファイル 1 件)、1 件はそのまま\n"},
    };
    for (const Said& line : verbose) {
      EXPECT_NE(run.Out.find(line.In(ja)), std::string::npos) << line.In(ja) << run.Out;
    }
    // Works on what the real run left. The dated b.jpg can go back with its companion, but the
    // dated a.jpg cannot, because the a.jpg that was kept still has the short name: 2 selected, 1
    // and 1.
    const auto back = CliIn(locale.environment, {"-n", "-v", "long-to-short", folder.Path()});
    EXPECT_NE(
        back.Out.find(Said{"2 selected, 1 would be renamed with 1 companion, 1 would be kept\n",
                           "2 件を選択、1 件の名前を変更予定 (ほかに関連ファイル 1 件)、"
                           "1 件はそのままの予定\n"}
                          .In(ja)),
        std::string::npos)
        << back.Out;
  }
}

// Lets two outputs be compared whatever the order of their lines. Repeated lines stay in the list,
// so a note printed twice still fails the check. A last line gives the same entry with or without
// its line feed.
Names SortedLines(const std::string& text) {
  Names lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// What the command line says of companions: a group that a taken name keeps together, a file
// that two pictures could have, and a time shift it cannot read.
TEST(CliLanguageTest, WhatIsSaidOfCompanionsIsInTheUsersLanguage) {
  for (const auto& locale : kLocales) {
    SCOPED_TRACE(testing::PrintToString(locale.environment));
    const bool ja = locale.japanese;
    TempFolder folder;
    folder.WriteFile("DSC0001.JPG", "TimeDate:946720800\r");
    folder.WriteFile("DSC0001.ARW", "");
    // The name that DSC0001.ARW would get, while the one for DSC0001.JPG is free. The picture must
    // be kept all the same, since renaming it alone would part it from its companion.
    folder.WriteFile("2000-01-01 10;00 DSC0001.ARW", "another RAW");
    // Two pictures that differ only in their extensions, so IMG_1.ARW could belong to either and
    // goes with neither. The pictures themselves get different new names and are both renamed.
    folder.WriteFile("IMG_1.JPG", "TimeDate:0\r");
    folder.WriteFile("IMG_1.jpeg", "TimeDate:0\r");
    folder.WriteFile("IMG_1.ARW", "");
    const auto plan = CliIn(locale.environment, {"-n", "short-to-long", folder.Path()});
    const Said planned = {
        "DSC0001.JPG -> 2000-01-01 10;00 DSC0001.JPG  (name taken: 2000-01-01 "
        "10;00 DSC0001.ARW; would be kept)\n",
        "DSC0001.JPG -> 2000-01-01 10;00 DSC0001.JPG  (同じ名前がある: "
        "2000-01-01 10;00 DSC0001.ARW、そのままの予定)\n"};
    // Searched for rather than compared whole, as the listing has the IMG_1 pictures too, in an
    // order that varies.
    EXPECT_NE(plan.Out.find(planned.In(ja)), std::string::npos) << plan.Out;
    const auto run = CliIn(locale.environment, {"short-to-long", folder.Path()});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // Only pictures are counted: 3 selected are DSC0001.JPG and the two named IMG_1. The exit code
    // is 0, so a group kept for a taken name is no error.
    EXPECT_EQ(run.Out, Said({"3 selected, 2 renamed, 1 kept\n",
                             "3 件を選択、2 件の名前を変更、1 件はそのまま\n"})
                           .In(ja));
    // Each note once, in the order the folder lists its pictures.
    EXPECT_EQ(
        SortedLines(run.Err),
        SortedLines(Said({"hizuke-cli: IMG_1.ARW: left alone (it could go with more than "
                          "one picture)\n"
                          "hizuke-cli: DSC0001.JPG and its 1 companion kept their names: "
                          "2000-01-01 10;00 DSC0001.ARW (name taken)\n",
                          "hizuke-cli: IMG_1.ARW: 対象外 (複数の写真の関連ファイルになりうる)\n"
                          "hizuke-cli: DSC0001.JPG と関連ファイル 1 件はそのまま: "
                          "2000-01-01 10;00 DSC0001.ARW (同じ名前がある)\n"})
                        .In(ja)));
    // 1:60 has the shape of H:MM but is refused, since 60 is no minute of an hour. The exit code
    // is that of a usage error, 2.
    const auto shift = CliIn(locale.environment, {"--shift=1:60", "short-to-long"});
    EXPECT_EQ(shift.ExitCode, 2);
    EXPECT_EQ(
        shift.Err.substr(0, shift.Err.find('\n')),
        Said(
            {"hizuke-cli: not a time shift: 1:60 (give it as [+|-]H:MM)",
             "hizuke-cli: 時刻のずらし幅として読めません: 1:60 ([+|-]H:MM の形で指定してください)"})
            .In(ja));
  }
}

// A refusal's words, in the listing, in its note and in the folder's error.
TEST(CliLanguageTest, TheReasonsAreInTheUsersLanguage) {
  // One folder is enough for all the locales: user nobody cannot rename anything in it, so each
  // round finds a.jpg as it was.
  TempFolder folder;
  folder.MakeFolder("pictures");
  const std::string pictures = folder.PathOf("pictures");
  folder.WriteFile("pictures/a.jpg", "TimeDate:0\r");
  // Readable, not writable, for others; the folder of the test itself is for its owner only.
  chmod(folder.Path().c_str(), 0755);
  // Renaming a file needs write permission on its folder, not on the file. With 0755 the other
  // user can list the folder and read the tag, and is refused only at the rename.
  chmod(pictures.c_str(), 0755);
  for (const auto& locale : kLocales) {
    SCOPED_TRACE(testing::PrintToString(locale.environment));
    const bool ja = locale.japanese;
    const auto listed =
        CliIn(locale.environment, {"-v", "short-to-long", pictures}, test::AsNobody);
    // Leaves the whole test at the first locale, since without the change of user the folder's
    // owner would be allowed everything that must be refused here.
    if (listed.ExitCode == 127) GTEST_SKIP() << "setpriv cannot change to user nobody here";
    // A file kept for want of permission makes the run exit with 1, while one kept for a taken
    // name leaves it at 0.
    EXPECT_EQ(listed.ExitCode, 1);
    EXPECT_EQ(listed.Out, Said({"a.jpg: kept (permission denied)\n1 selected, 0 renamed, 1 kept\n",
                                "a.jpg: そのまま (許可がない)\n"
                                "1 件を選択、0 件の名前を変更、1 件はそのまま\n"})
                              .In(ja));
    // Without -v the reason has no line of its own in the listing, so it goes to stderr with the
    // count of files. The dry run has to find the refusal without trying a rename.
    const auto quiet = CliIn(locale.environment, {"-n", "short-to-long", pictures}, test::AsNobody);
    EXPECT_EQ(quiet.Err, Said({"hizuke-cli: 1 would be kept: permission denied\n",
                               "hizuke-cli: 1 件はそのままの予定: 許可がない\n"})
                             .In(ja));
    // Two different failures are set up in turn. With the outer folder closed, `pictures` cannot
    // even be reached, which counts as a wrong argument: exit code 2 and the hint about --help.
    // Then the outer folder is open and `pictures` itself is closed: it is known to be a folder
    // but cannot be listed, so the run fails with 1.
    chmod(folder.Path().c_str(), 0700);
    const auto unreachable = CliIn(locale.environment, {"short-to-long", pictures}, test::AsNobody);
    chmod(folder.Path().c_str(), 0755);
    chmod(pictures.c_str(), 0700);
    const auto unlisted = CliIn(locale.environment, {"short-to-long", pictures}, test::AsNobody);
    // Both modes are back at 0755 before anything is checked, as the next locale's first run needs
    // them so.
    chmod(pictures.c_str(), 0755);
    EXPECT_EQ(unreachable.ExitCode, 2);
    EXPECT_EQ(unreachable.Err,
              Said({"hizuke-cli: " + pictures + ": not a folder\n" + "Try 'hizuke-cli --help'.\n",
                    "hizuke-cli: " + pictures + ": フォルダーではありません\n" +
                        "詳しくは 'hizuke-cli --help' を実行してください。\n"})
                  .In(ja));
    EXPECT_EQ(unlisted.ExitCode, 1);
    EXPECT_EQ(unlisted.Err,
              Said({"hizuke-cli: " + pictures + ": cannot read the folder: permission denied\n",
                    "hizuke-cli: " + pictures + ": フォルダーを読み込めません: 許可がない\n"})
                  .In(ja));
  }
}

// The columns a line fills on a terminal: two for each kanji, kana or full-width form (three
// bytes of UTF-8 from U+3000 on), one for every other character.
std::size_t Columns(const std::string& line) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    // U+3000 is E3 80 80 in UTF-8, so a first byte from 0xE3 to 0xEF marks the wide range.
    // "写真.jpg" has 10 bytes and fills 2 + 2 + 4 = 8 columns.
    const bool wide = lead >= 0xE3 && lead <= 0xEF;
    columns += wide ? 2 : 1;
    // Goes on by the whole character, whose length its first byte tells. Three-byte characters
    // below U+3000 start with 0xE0 to 0xE2: they take three bytes but count as one column.
    at += wide ? 3 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  }
  return columns;
}

// Where the English help describes an option or a command: each line that starts with one,
// up to the two spaces before its description, or to its end when it goes on on the next.
Names Described(const std::string& help) {
  Names described;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    // Only lines indented by 2 or 6 spaces can start a description. An empty or blank line gives
    // npos and is skipped here too, so line[start] below is never read out of range.
    if (start != 2 && start != 6) continue;
    // The search begins at `start` because the indentation itself contains two spaces. With none
    // found, `end` is npos and substr takes the whole line.
    const std::size_t end = line.find("  ", start);
    const std::string head = line.substr(0, end);
    if (line[start] == '-' || head.ends_with("-to-short") || head.ends_with("-to-long")) {
      // What ends the head is kept with it, so the other language must end it in the same place: "
      // -x  text" gives "  -x  ", which a longer option beginning with -x does not match.
      described.push_back(head + (end == std::string::npos ? "\n" : "  "));
    }
  }
  return described;
}

// The help describes the same options in both languages and fits a terminal of 80 columns.
TEST(CliLanguageTest, TheHelpIsInTheUsersLanguage) {
  const auto english = CliIn({test::EnglishEnvironment}, {"--help"});
  const Names described = Described(english.Out);
  // Without this the loop over `described` would pass without checking anything if the help's
  // layout changed and no line were recognized.
  ASSERT_GE(described.size(), 10u) << english.Out;
  for (const auto& locale : kLocales) {
    SCOPED_TRACE(testing::PrintToString(locale.environment));
    const auto help = CliIn(locale.environment, {"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    // Locales that are not Japanese must give the English help byte for byte. The checks below,
    // the width of 80 columns among them, are for the Japanese text only.
    if (!locale.japanese) {
      EXPECT_EQ(help.Out, english.Out);
      continue;
    }
    // rfind with position 0 can match only at the very start, so a result of 0 means that the help
    // begins with this text.
    EXPECT_EQ(
        help.Out.rfind("使い方: hizuke-cli [-n] [-v] [-k] [--all] [--any-length] [--no-exif]\n"
                       "                   [--shift=[+|-]H:MM] [--no-companions] "
                       "short-to-long [DIR]\n"
                       "        hizuke-cli [-n] [-v] [--all] [--any-length] "
                       "[--no-companions]\n"
                       "                   long-to-short [DIR]\n"
                       "        hizuke-cli --help | --version\n"
                       "\n"
                       "DIR にある *.jpg、*.jpeg、*.heic、*.heif のファイル (と、それぞれの"
                       "写真の\n",
                       0),
        0u)
        << help.Out;
    for (const std::string& head : described) {
      // The "\n" before the head makes it start a line, with the same indentation as in English.
      EXPECT_NE(help.Out.find("\n" + head), std::string::npos) << head;
    }
    for (const char* status : {"\n終了ステータス:\n  0  ", "\n  1  ", "\n  2  "}) {
      EXPECT_NE(help.Out.find(status), std::string::npos) << status;
    }
    std::istringstream lines(help.Out);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(Columns(line), 80u) << line;
    }
  }
}

TEST(CliLanguageTest, UsageErrorsAreInTheUsersLanguage) {
  // The words of a command line and what is said of them, without the program's name and the hint,
  // which the loop adds. None of these needs a folder to exist, as they are refused for their
  // words alone.
  const struct {
    Names words;
    Said error;
  } cases[] = {
      {{"--keep-going", "long-to-short"},
       {"--keep-going goes with short-to-long only",
        "--keep-going は short-to-long でのみ使えます"}},
      {{"--bogus"}, {"unknown option: --bogus", "認識できないオプション: --bogus"}},
      {{"sideways"}, {"unknown command: sideways", "認識できないコマンド: sideways"}},
      {{},
       {"missing command: short-to-long or long-to-short",
        "コマンドがありません: short-to-long か long-to-short を指定してください"}},
      {{"short-to-long", "a", "b"}, {"too many arguments", "引数が多すぎます"}},
      {{"short-to-long", ""}, {"the folder must not be empty", "フォルダーの指定が空です"}},
  };
  const Said tryHelp = {"Try 'hizuke-cli --help'.\n",
                        "詳しくは 'hizuke-cli --help' を実行してください。\n"};
  for (const auto& locale : kLocales) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::PrintToString(locale.environment) + testing::PrintToString(c.words));
      const auto usage = CliIn(locale.environment, c.words);
      EXPECT_EQ(usage.ExitCode, 2);
      EXPECT_EQ(usage.Err,
                "hizuke-cli: " + c.error.In(locale.japanese) + "\n" + tryHelp.In(locale.japanese));
    }
  }
}

// A run that waits for another says so, and output that cannot be written is told, with the
// C library's reason in the same language.
TEST(CliLanguageTest, WaitingAndOutputErrorsAreInTheUsersLanguage) {
  TempFolder folder;
  folder.WriteFile("a.jpg", "TimeDate:946720800\r");
  test::ProgramResult result;
  // Returns true when a run did wait for the folder. The result is stored outside the lambda so
  // that it can be checked after the folder is free and the run has ended.
  EXPECT_TRUE(test::RunWhileFolderIsHeld(folder.Path(), [&] {
    result = CliIn({test::JapaneseEnvironment}, {"short-to-long", folder.Path()});
  }));
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Err, "hizuke-cli: " + folder.Path() + " での別の実行が終わるのを待っています\n");
  EXPECT_EQ(result.Out, "1 件を選択、1 件の名前を変更、0 件はそのまま\n");

  // This process is in Japanese too: the C library's reason as the program gives it.
  const std::string noSpace = std::strerror(ENOSPC);
  // In `sh -c`, the "sh" after the script becomes $0, and the program and its words become "$@",
  // each still one argument. Writing to /dev/full fails with ENOSPC. `exec` puts the program in
  // the shell's place, so the exit code is the program's own, and stderr is not redirected.
  const auto full = CliIn({test::JapaneseEnvironment}, {"-n", "long-to-short", folder.Path()},
                          {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh"});
  EXPECT_EQ(full.ExitCode, 1);
  EXPECT_EQ(full.Err, "hizuke-cli: 標準出力に書き込めません: " + noSpace + "\n");
}

// More names than one run takes, and the note that tells it.
TEST(CliLanguageTest, TheNoteOfAFullRunIsInTheUsersLanguage) {
  TempFolder folder;
  // One file more than the 5001 a run takes, the smallest number that brings the note. Both runs
  // are dry, so the English one finds the same 5002 files.
  for (int i = 0; i < 5002; ++i) folder.WriteFile(test::NumberedName("f", i, ".jpg"), "");
  const auto run = CliIn({test::JapaneseEnvironment}, {"-n", "short-to-long", folder.Path()});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err,
            "hizuke-cli: 1 回の実行で扱うのは 5001 件までです。残りはもう一度実行してください。\n");
  const auto english = CliIn({test::EnglishEnvironment}, {"-n", "short-to-long", folder.Path()});
  EXPECT_EQ(english.Err, "hizuke-cli: one run takes at most 5001 files; run again for any left.\n");
}

// A right-to-left override (U+202E) in a name or a tag value would turn the rest of the line
// around on the terminal, the Japanese message too: every line shows it escaped, in every
// language, as its bytes.
TEST(CliLanguageTest, FormatCharactersInNamesAndValuesAreEscaped) {
  const std::string override = "\xE2\x80\xAE";  // U+202E
  const std::string shown = "\\xE2\\x80\\xAE";
  TempFolder folder;
  folder.WriteFile("a" + override + "b.jpg", "TimeDate:0\r");
  // Here the character is in the tag's value as well, so it reaches the message by two ways: the
  // file's path and the quoted value. Both names stay within 12 bytes (9 and 8) and are selected.
  folder.WriteFile("c" + override + ".jpg", "TimeDate:12" + override + "34\r");
  // The path is put together from "c", the escaped form and ".jpg", because the message must show
  // the name escaped and not as it is on disk.
  const std::string named = "hizuke-cli: " + folder.PathOf("c") + shown + ".jpg: ";
  for (const auto& [environment, message] :
       {std::pair{Names{"LC_ALL=ja_JP.UTF-8"}, "'12" + shown + "34' は整数ではありません."},
        std::pair{Names{"LC_ALL=en_US.UTF-8"}, "'12" + shown + "34' is not a whole number."},
        std::pair{Names{"LC_ALL=C"}, "'12" + shown + "34' is not a whole number."}}) {
    SCOPED_TRACE(environment[0]);
    // With -k the run goes on after the tag it cannot read, so the line for the other file is
    // printed whichever of the two the folder lists first. The exit code is 1 all the same.
    const auto plan = CliIn(environment, {"-n", "-k", "short-to-long", folder.Path()});
    EXPECT_EQ(plan.ExitCode, 1);
    // A line with the escaped form could still hold the raw bytes elsewhere, so their absence is
    // checked by itself.
    EXPECT_EQ(plan.Out.find(override), std::string::npos) << plan.Out;
    EXPECT_NE(plan.Out.find("a" + shown + "b.jpg -> 1970-01-01 00;00 a" + shown + "b.jpg\n"),
              std::string::npos)
        << plan.Out;
    EXPECT_EQ(plan.Err, named + message + "\n");
  }
}

}  // namespace
}  // namespace hizuke

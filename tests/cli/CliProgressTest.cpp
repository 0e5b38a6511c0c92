// SPDX-License-Identifier: MIT
// The progress line: drawn on a terminal during a run of some seconds, erased before the
// summary; never in a pipe, nor with --no-progress.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <vector>

#include "cli/Console.h"
#include "cli/Progress.h"
#include "tests/support/Mounts.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using cli::ProgressClock;
using cli::ProgressPace;
using cli::ProgressText;
using test::RunProgram;
using namespace std::chrono_literals;

TEST(ProgressTest, TheLineTellsFilesBytesRateAndTimeLeft) {
  const struct {
    cli::ProgressState state;
    std::string english;
    std::string japanese;
  } cases[] = {
      {{0, 5001, 0, 0}, "0/5001 files", "0/5001 ファイル"},
      {{120, 5001, 1'200'000'000, 60},
       "120/5001 files, 1.2 GB read, 20.0 MB/s, 40:41 left",
       "120/5001 ファイル、1.2 GB 読み込み済み、20.0 MB/s、残り 40:41"},
      {{2500, 5001, 812'000, 0.6},
       "2500/5001 files, 812 kB read, 1.4 MB/s, 0:01 left",
       "2500/5001 ファイル、812 kB 読み込み済み、1.4 MB/s、残り 0:01"},
      {{10, 5001, 999, 1},
       "10/5001 files, 999 B read, 999 B/s, 8:19 left",
       "10/5001 ファイル、999 B 読み込み済み、999 B/s、残り 8:19"},
      {{3, 4000, 5'000'000'000, 10},
       "3/4000 files, 5.0 GB read, 500 MB/s, 3:42:03 left",
       "3/4000 ファイル、5.0 GB 読み込み済み、500 MB/s、残り 3:42:03"},
      {{10, 5001, 999'700, 1},
       "10/5001 files, 1.0 MB read, 1.0 MB/s, 8:19 left",
       "10/5001 ファイル、1.0 MB 読み込み済み、1.0 MB/s、残り 8:19"},
      {{5001, 5001, 99'960'000, 2},
       "5001/5001 files, 100 MB read, 50.0 MB/s",
       "5001/5001 ファイル、100 MB 読み込み済み、50.0 MB/s"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgressText(c.state), c.japanese);
  const test::MessagesIn english(test::EnglishLocale);
  ASSERT_TRUE(english.Taken());
  for (const auto& c : cases) EXPECT_EQ(ProgressText(c.state), c.english);
}

TEST(ProgressTest, NothingInTheFirstHalfSecondThenTenTimesASecondAtMost) {
  const ProgressClock::time_point start{};
  ProgressPace pace(start);
  EXPECT_FALSE(pace.Due(start));
  EXPECT_FALSE(pace.Due(start + 499ms));
  EXPECT_TRUE(pace.Due(start + 500ms));
  EXPECT_FALSE(pace.Due(start + 550ms));
  EXPECT_FALSE(pace.Due(start + 599ms));
  EXPECT_TRUE(pace.Due(start + 600ms));
  EXPECT_TRUE(pace.Due(start + 2s));
}

// The lines a terminal shows once it has been sent `bytes`: a carriage return goes back to
// the line's start, a line feed on to the next line, and every other character is written
// over what was there, in one column, or two for the kanji, kana and punctuation of the
// Japanese line (UTF-8 sequences of three bytes).
std::vector<std::string> Screen(const std::string& bytes) {
  std::vector<std::vector<std::string>> lines(1);
  std::size_t column = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const char byte = bytes[at];
    if (byte == '\r' || byte == '\n') {
      if (byte == '\n') lines.emplace_back();
      column = 0;
      ++at;
      continue;
    }
    const bool wide = static_cast<unsigned char>(byte) >= 0xE3;
    const std::size_t length = wide ? 3 : 1;
    std::vector<std::string>& cells = lines.back();
    cells.resize(std::max(cells.size(), column + (wide ? 2 : 1)), " ");
    cells[column] = bytes.substr(at, length);
    if (wide) cells[column + 1] = "";  // the second column of the character before
    column += wide ? 2 : 1;
    at += length;
  }
  std::vector<std::string> shown;
  for (const auto& cells : lines) {
    std::string line;
    for (const std::string& cell : cells) line += cell;
    line.erase(line.find_last_not_of(' ') + 1);
    shown.push_back(line);
  }
  return shown;
}

TEST(ProgressTest, TheScreenShowsWhatWasWrittenLast) {
  EXPECT_EQ(Screen("12345\rab\n"), (std::vector<std::string>{"ab345", ""}));
  EXPECT_EQ(Screen("\r12/40 files\r            \rdone\r\n"),
            (std::vector<std::string>{"done", ""}));
  EXPECT_EQ(Screen("ファイル\rab"), (std::vector<std::string>{"abァイル"}));
}

// What the console writes to stderr while `write` runs, as bytes.
std::string StandardErrorOf(const std::function<void()>& write) {
  std::fflush(stderr);
  const test::TempFolder folder;
  const std::string path = folder.PathOf("stderr");
  const int saved = dup(STDERR_FILENO);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  dup2(file, STDERR_FILENO);
  close(file);
  write();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  return folder.ReadFile("stderr");
}

// A line shorter than the one before covers all of it, and the erase covers the last one
// drawn: nothing of either is left on the terminal's line.
TEST(ProgressTest, AShorterLineCoversTheLongerOneBeforeIt) {
  cli::Console console;
  const std::string drawn = StandardErrorOf([&] {
    console.DrawProgress("4000/5001 files, 16 MB read, 2.1 MB/s, 0:01 left");
    console.DrawProgress("5001/5001 files");
  });
  EXPECT_EQ(Screen(drawn), (std::vector<std::string>{"5001/5001 files"}));
  const std::string erased = StandardErrorOf([&] { console.EraseProgress(); });
  EXPECT_EQ(Screen(drawn + erased), (std::vector<std::string>{""}));
}

// A FUSE pass-through, where each call goes through a program of its own, is as slow as a
// camera card: a run over a few thousand files takes seconds there.
class CliProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    mount_ = std::make_unique<test::TestMount>(test::FileSystemKind::Bindfs);
    if (!mount_->Mounted()) GTEST_SKIP() << mount_->WhyNot();
    for (int i = 0; i < kFiles; ++i) {
      std::ofstream(mount_->Path() + "/" + test::NumberedName("p", i, ".jpg"), std::ios::binary)
          << std::string(4096, 'x');
    }
  }

  // The program on a pseudo-terminal, as a person at it sees it: both streams, as bytes.
  test::ProgramResult OnTerminal(const std::string& options,
                                 const char* language = test::EnglishEnvironment) {
    const std::string command =
        std::string(HIZUKE_CLI_PATH) + " " + options + " short-to-long " + mount_->Path();
    return RunProgram({"/usr/bin/script", "-q", "-e", "-c", command, "/dev/null"}, "/",
                      {60, 0, {language}});
  }

  static constexpr int kFiles = 4000;
  std::unique_ptr<test::TestMount> mount_;
};

TEST_F(CliProgressTest, ALongRunOnATerminalShowsItsProgressAndErasesIt) {
  const auto start = std::chrono::steady_clock::now();
  const auto run = OnTerminal("");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(run.ExitCode, 0) << run.Out;
  std::printf("  the run took %.1f s\n", seconds);
  const std::string summary = "4000 selected, 4000 renamed, 0 kept";
  const std::size_t end = run.Out.find(summary);
  ASSERT_NE(end, std::string::npos) << run.Out;
  // Lines drawn over each other with a carriage return, the last one erased with spaces.
  const std::string drawn = run.Out.substr(0, end);
  EXPECT_NE(drawn.find("\r"), std::string::npos);
  EXPECT_NE(drawn.find("/4000 files, "), std::string::npos) << drawn;
  EXPECT_NE(drawn.find(" read, "), std::string::npos);
  EXPECT_NE(drawn.find("/s, "), std::string::npos);
  EXPECT_NE(drawn.find(" left"), std::string::npos);
  const std::size_t last = drawn.rfind('\r', drawn.size() - 2);
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(drawn.find_first_not_of(' ', last + 1), drawn.size() - 1) << "not erased";
  EXPECT_EQ(drawn.back(), '\r');
  EXPECT_EQ(run.Out.substr(end), summary + "\r\n");
  // As the terminal shows it: the summary alone on its line, nothing of the progress beside.
  EXPECT_EQ(Screen(run.Out), (std::vector<std::string>{summary, ""}));
}

// Kanji and kana fill two columns each: the spaces that erase the line cover all it filled,
// so that nothing of it is left beside the summary.
TEST_F(CliProgressTest, AJapaneseLineIsErasedWhole) {
  const auto run = OnTerminal("", test::JapaneseEnvironment);
  ASSERT_EQ(run.ExitCode, 0) << run.Out;
  const std::string summary = "4000 件を選択、4000 件の名前を変更、0 件はそのまま\r\n";
  const std::size_t end = run.Out.find(summary);
  ASSERT_NE(end, std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.substr(end), summary);
  const std::string drawn = run.Out.substr(0, end);
  ASSERT_NE(drawn.find(" ファイル、"), std::string::npos) << drawn;
  // "\r<last line>[spaces]\r<spaces>\r": the erasing spaces as many as the last line's columns.
  const std::size_t erase = drawn.rfind('\r', drawn.size() - 2);
  const std::size_t line = drawn.rfind('\r', erase - 1);
  ASSERT_NE(line, std::string::npos) << drawn;
  std::string last = drawn.substr(line + 1, erase - line - 1);
  last.erase(last.find_last_not_of(' ') + 1);  // what covered a longer line before it
  const std::size_t spaces = drawn.size() - 1 - (erase + 1);
  EXPECT_EQ(drawn.find_first_not_of(' ', erase + 1), drawn.size() - 1) << "not erased";
  // Every character of the line is ASCII (one column) or a three-byte kanji, kana or
  // ideographic comma (two columns).
  std::size_t columns = 0;
  for (std::size_t at = 0; at < last.size();) {
    const bool wide = static_cast<unsigned char>(last[at]) >= 0xE3;
    columns += wide ? 2 : 1;
    at += wide ? 3 : 1;
  }
  EXPECT_EQ(spaces, columns) << last;
  EXPECT_EQ(Screen(run.Out), (std::vector<std::string>{summary.substr(0, summary.size() - 2), ""}));
}

TEST_F(CliProgressTest, NoneInAPipeNorWhenTurnedOff) {
  const auto piped = RunProgram({HIZUKE_CLI_PATH, "short-to-long", mount_->Path()}, "/",
                                {60, 0, {test::EnglishEnvironment}});
  EXPECT_EQ(piped.ExitCode, 0);
  EXPECT_EQ(piped.Err, "");
  EXPECT_EQ(piped.Out, "4000 selected, 4000 renamed, 0 kept\n");
  EXPECT_EQ(RunProgram({HIZUKE_CLI_PATH, "long-to-short", mount_->Path()}, "/").ExitCode, 0);
  const auto turnedOff = OnTerminal("--no-progress");
  EXPECT_EQ(turnedOff.Out, "4000 selected, 4000 renamed, 0 kept\r\n");
}

}  // namespace
}  // namespace hizuke

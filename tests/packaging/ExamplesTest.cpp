// SPDX-License-Identifier: MIT
// Every example that --help (in both languages), both man pages and the README give works on
// the kind of folder it names: run as written on such a folder, it exits with 0 and renames
// (or, in a dry run, would rename) pictures there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/ExifJpeg.h"
#include "tests/support/HeifFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

std::string Slurp(const std::string& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

bool IsAssignment(const std::string& word) {
  const std::size_t equals = word.find('=');
  return equals != std::string::npos && equals > 0 && equals + 1 < word.size() &&
         std::all_of(word.begin(), word.begin() + equals,
                     [](char c) { return c >= 'A' && c <= 'Z'; });
}

// "hizuke-cli ..." after an indent or a "$ " prompt and any VAR=value words, its comment and
// trailing blanks taken off; empty when the line is no such command.
std::string CommandOf(std::string line) {
  line.erase(0, line.find_first_not_of(" \t"));
  if (line.starts_with("$ ")) line.erase(0, 2);
  line.erase(std::min(line.find('#'), line.size()));
  line.erase(line.find_last_not_of(" \t\r") + 1);
  const std::size_t program = line.find("hizuke-cli ");
  if (program == std::string::npos || program + 11 >= line.size() || line[program + 11] == ' ') {
    return {};
  }
  std::istringstream prefix(line.substr(0, program));
  for (std::string word; prefix >> word;) {
    if (!IsAssignment(word)) return {};
  }
  return line;
}

// The lines of `text` that are a command, as each source writes its examples.
Names CommandsIn(const std::string& text) {
  Names commands;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string command = CommandOf(line);
    // A synopsis ("hizuke-cli [-n] ...") is no example.
    if (!command.empty() && line.find_first_of("[|<") == std::string::npos) {
      commands.push_back(command);
    }
  }
  return commands;
}

// The examples of a man page: its EXAMPLES (例) section's lines between .EX and .EE, with
// the source's escapes taken off.
Names ManPageExamples(const std::string& page) {
  std::string text = Slurp(page);
  const std::size_t examples = std::min(text.find(".SH EXAMPLES"), text.find(".SH 例"));
  text.erase(0, examples);
  for (std::size_t dash; (dash = text.find("\\-")) != std::string::npos;) text.erase(dash, 1);
  return CommandsIn(text);
}

// The kind of folder an example names, by the last part of its path.
enum class Kind { Camera, Phone, Dated };

void MakeFolder(const TempFolder& folder, Kind kind) {
  if (kind == Kind::Phone) {
    folder.WriteFile("IMG_20240615_143210.jpg", test::CameraJpeg("2024:06:15 14:32:10"));
    folder.WriteFile("PXL_20240616_101500123.jpg", test::CameraJpeg("2024:06:16 10:15:00"));
    folder.WriteFile("IMG_1234.HEIC",
                     test::HeifFile(test::PictureWithExif(test::TiffBlock(
                         false, {}, {test::DateTimeOriginal("2024:06:17 08:30:00")}))));
    folder.WriteFile("IMG_1234.MOV", "a live photo's video");
    return;
  }
  for (const char* name : {"DSC00001.JPG", "DSC00002.JPG", "DSC00003.JPG"}) {
    folder.WriteFile(name, test::CameraJpeg("2024:06:10 09:07:31"));
  }
  folder.WriteFile("DSC00001.ARW", "raw");
  folder.WriteFile("DSC00002.xmp", "sidecar");
  if (kind == Kind::Dated) {
    test::RunProgram({HIZUKE_CLI_PATH, "short-to-long", folder.Path()}, "/");
  }
}

struct Example {
  Names Environment;
  Names Words;  // the program's arguments, the folder taken out
  bool HasFolder = false;
  Kind Folder = Kind::Camera;
};

Example Parse(const std::string& command) {
  Example example;
  std::istringstream words(command);
  for (std::string word; words >> word;) {
    if (example.Words.empty() && word.find('=') != std::string::npos && word[0] != '-') {
      example.Environment.push_back(word);
    } else if (word != "hizuke-cli") {
      example.Words.push_back(word);
    }
  }
  const std::string last = example.Words.back();
  if (last != "short-to-long" && last != "long-to-short") {
    example.HasFolder = true;
    example.Words.pop_back();
    example.Folder = last.ends_with("phone") ? Kind::Phone : Kind::Camera;
  }
  if (last == "long-to-short") example.Folder = Kind::Dated;
  if (example.HasFolder && example.Words.back() == "long-to-short") example.Folder = Kind::Dated;
  return example;
}

// The R of "N selected, R renamed" or "R would be renamed"; -1 without a summary.
int RenamedIn(const std::string& out) {
  const std::string selected = " selected, ";
  const std::size_t at = out.find(selected);
  if (at == std::string::npos) return -1;
  const std::size_t count = at + selected.size();
  const std::size_t end = out.find_first_not_of("0123456789", count);
  if (end == count || end == std::string::npos) return -1;
  const std::string rest = out.substr(end);
  if (!rest.starts_with(" renamed") && !rest.starts_with(" would be renamed")) return -1;
  return std::stoi(out.substr(count, end - count));
}

void ExpectWorks(const std::string& source, const std::string& command) {
  SCOPED_TRACE(source + ": " + command);
  const Example example = Parse(command);
  TempFolder folder;
  MakeFolder(folder, example.Folder);
  Names argv = {HIZUKE_CLI_PATH};
  argv.insert(argv.end(), example.Words.begin(), example.Words.end());
  if (example.HasFolder) argv.push_back(folder.Path());
  Names environment = example.Environment;
  environment.push_back(test::EnglishEnvironment);
  const auto run = test::RunProgram(argv, folder.Path(), {60, 0, environment});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_GT(RenamedIn(run.Out), 0) << run.Out << run.Err;
  // A phone's folder: both of its JPEGs and its HEIC.
  if (example.Folder == Kind::Phone) {
    EXPECT_EQ(RenamedIn(run.Out), 3) << run.Out;
  }
}

TEST(ExamplesTest, EveryExampleWorksOnTheFolderItNames) {
  std::vector<std::pair<std::string, Names>> sources;
  for (const char* environment : {test::EnglishEnvironment, test::JapaneseEnvironment}) {
    const auto help = test::RunProgram({HIZUKE_CLI_PATH, "--help"}, "/", {60, 0, {environment}});
    sources.emplace_back(std::string("--help in ") + environment, CommandsIn(help.Out));
  }
  for (const char* page : {"/packaging/man/hizuke-cli.1", "/packaging/man/ja/hizuke-cli.1"}) {
    sources.emplace_back(page, ManPageExamples(HIZUKE_SOURCE_DIR + std::string(page)));
  }
  const std::string readme = Slurp(HIZUKE_SOURCE_DIR "/README.md");
  sources.emplace_back("README.md", CommandsIn(readme.substr(readme.find("## The command line"))));
  for (const auto& [source, commands] : sources) {
    EXPECT_GE(commands.size(), 2u) << source << " gives fewer examples than it did";
    for (const std::string& command : commands) ExpectWorks(source, command);
  }
}

}  // namespace
}  // namespace hizuke

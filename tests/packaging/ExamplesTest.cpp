// SPDX-License-Identifier: MIT
// Every example that --help (in both languages), both man pages and the README give works on
// the kind of folder it names: run as written on such a folder, it exits with 0 and renames
// (or, in a dry run, would rename) pictures there.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/ExifJpeg.h"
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

// The lines of `text` that are a command: "hizuke-cli ..." after an indent, an environment
// variable or a prompt, as each source writes its examples.
Names CommandsIn(const std::string& text) {
  static const std::regex command(
      R"(^(?:\s*|\s*\$ )((?:[A-Z]+=\S+ )*hizuke-cli \S.*?)\s*(?:#.*)?$)");
  Names commands;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    // A synopsis ("hizuke-cli [-n] ...") is no example.
    if (std::regex_match(line, match, command) && line.find_first_of("[|<") == std::string::npos) {
      commands.push_back(match[1]);
    }
  }
  return commands;
}

// The examples of a man page: its EXAMPLES (例) section's lines between .EX and .EE, with
// the source's escapes taken off.
Names ManPageExamples(const std::string& page) {
  std::string text = Slurp(page);
  const std::size_t examples = std::min(text.find(".SH EXAMPLES"), text.find(".SH 例"));
  text = std::regex_replace(text.substr(examples), std::regex(R"(\\-)"), "-");
  return CommandsIn(text);
}

// The kind of folder an example names, by the last part of its path.
enum class Kind { Camera, Phone, Dated };

void MakeFolder(const TempFolder& folder, Kind kind) {
  if (kind == Kind::Phone) {
    folder.WriteFile("IMG_20240615_143210.jpg", test::CameraJpeg("2024:06:15 14:32:10"));
    folder.WriteFile("PXL_20240616_101500123.jpg", test::CameraJpeg("2024:06:16 10:15:00"));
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

// The R of "N selected, R renamed" or "R would be renamed".
int RenamedIn(const std::string& out) {
  std::smatch match;
  static const std::regex summary(R"((\d+) selected, (\d+) (?:would be )?renamed)");
  return std::regex_search(out, match, summary) ? std::stoi(match[2]) : -1;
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

// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "tests/support/ExeDriver.h"
#include "tests/support/TempFolder.h"

namespace hizuke::test {

// What hizuke-cli.exe says, for the tests of its texts in each prefix's language: its dry run
// on `folder`, given a picture whose dated name is taken and a name over 12 bytes; its help;
// and a usage error. The streams as lines.
struct CliTexts {
  ExeResult Plan;   // -n short-to-long
  ExeResult Help;   // --help
  ExeResult Wrong;  // -k long-to-short
};

inline CliTexts CliTextsOn(TempFolder& folder, const std::string& exe) {
  folder.WriteFile("a.jpg", "TimeDate:0\r");
  folder.WriteFile("1970-01-01 00;00 a.jpg", "");
  folder.WriteFile("IMG_20240615_143210.jpg", "");
  CliTexts texts{RunExe(exe, "-n short-to-long", folder.Path()),
                 RunExe(exe, "--help", folder.Path()),
                 RunExe(exe, "-k long-to-short", folder.Path())};
  for (ExeResult* result : {&texts.Plan, &texts.Help, &texts.Wrong}) {
    result->Out = Lines(result->Out);
    result->Err = Lines(result->Err);
  }
  return texts;
}

}  // namespace hizuke::test

// SPDX-License-Identifier: MIT
// The test programs' start: GoogleTest, in the language the texts are checked in.
#include <gtest/gtest.h>

#include "tests/support/TestLanguage.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!hizuke::test::StartInTestLanguage()) return 1;
  return RUN_ALL_TESTS();
}

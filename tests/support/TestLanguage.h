// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hizuke::test {

// The locale the tests hold the Japanese texts in, and the English ones beside it.
inline constexpr const char* JapaneseLocale = "ja_JP.UTF-8";
inline constexpr const char* EnglishLocale = "en_US.UTF-8";

// A program started with one of these in its environment shows its texts in that language:
// English for the tests of what the command line does, Japanese for those of how it says it.
inline constexpr const char* EnglishEnvironment = "LC_ALL=en_US.UTF-8";
inline constexpr const char* JapaneseEnvironment = "LC_ALL=ja_JP.UTF-8";

// Test programs start in the Japanese locale, whatever the caller's: it is set in their
// environment (LC_ALL, and no LANGUAGE list), so the programs they start inherit it, and the
// program's own start-up then takes it. False, with the reason on stderr, where the system
// lacks the locale. On Windows the language is the Wine prefix's; nothing is set.
bool StartInTestLanguage();

// For one scope, this process's messages in the locale `name` ("C", EnglishLocale, ...);
// the environment, and so the programs started meanwhile, stay as they are. Linux only: on
// Windows the language is chosen from the system once.
class MessagesIn {
 public:
  explicit MessagesIn(const char* name);
  ~MessagesIn();
  MessagesIn(const MessagesIn&) = delete;
  MessagesIn& operator=(const MessagesIn&) = delete;
  // Whether the locale could be had.
  bool Taken() const { return taken_; }

 private:
  std::string before_;
  bool taken_ = false;
};

}  // namespace hizuke::test

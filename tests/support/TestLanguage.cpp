// SPDX-License-Identifier: MIT
#include "tests/support/TestLanguage.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/Language.h"

namespace hizuke::test {

#if defined(_WIN32)

// Switches the message language through the environment and setlocale; on Windows the start-up
// just takes the user's language and reports success, and MessagesIn does nothing, so Taken()
// stays false there.
bool StartInTestLanguage() {
  UseUserLanguage();
  return true;
}

MessagesIn::MessagesIn(const char*) {}
MessagesIn::~MessagesIn() = default;

#else

bool StartInTestLanguage() {
  setenv("LC_ALL", JapaneseLocale, 1);
  unsetenv("LANGUAGE");
  UseUserLanguage();
  if (std::setlocale(LC_MESSAGES, nullptr) != std::string(JapaneseLocale)) {
    std::fprintf(stderr, "The tests need the %s locale: localedef -i ja_JP -f UTF-8 %s\n",
                 JapaneseLocale, JapaneseLocale);
    return false;
  }
  return true;
}

// The old name is copied before the switch, because a later setlocale call may overwrite the
// string returned.
MessagesIn::MessagesIn(const char* name) : before_(std::setlocale(LC_MESSAGES, nullptr)) {
  taken_ = std::setlocale(LC_MESSAGES, name) != nullptr;
}

MessagesIn::~MessagesIn() { std::setlocale(LC_MESSAGES, before_.c_str()); }

#endif

}  // namespace hizuke::test

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace hizuke {

// Names, paths and messages are byte strings in the platform's code page; Qt shows text.
// The conversion is for display only: the bytes themselves are what the lists keep.
QString ToDisplayText(std::string_view bytes);
std::string FromDisplayText(const QString& text);

}  // namespace hizuke

// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hizuke::setup {

// A PATH value's entries are separated by ";"; an entry names the same folder as another when
// they differ only in case or in a trailing backslash.

// The value with `entry` as its last entry, before a separator that ends the value; nothing
// when an entry of it names that folder already. Every byte of `path` stays, in its order.
std::optional<std::wstring> WithEntry(std::wstring_view path, std::wstring_view entry);

// The value without its first entry that names `entry`'s folder, and without one separator
// beside it (the one after it, else the one before); nothing when it has no such entry. The
// rest stays byte for byte: taking off what WithEntry added gives the value back as it was,
// also when entries have been added after it since.
std::optional<std::wstring> WithoutEntry(std::wstring_view path, std::wstring_view entry);

}  // namespace hizuke::setup

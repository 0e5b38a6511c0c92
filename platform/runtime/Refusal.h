// SPDX-License-Identifier: MIT
#pragma once

namespace hizuke {

// Why the OS would not do what a run asked: rename an entry, or open its folder. One set for
// every OS, so that a refusal reads the same wherever the program runs; each OS layer turns
// its own error codes into these, and an error of the OS that none of them names is Other.
// A refusal is a value, never an error: it ends nothing, and code tells refusals apart by
// value, never by their words.
enum class Refusal {
  NameTaken,
  ReadOnly,
  Permission,
  NoSuchFile,
  InUse,
  NoSpace,
  Quota,
  NotUsable,
  ReservedName,
  NameTooLong,
  ImmutableFile,
  AppendOnlyFile,
  ImmutableFolder,
  AppendOnlyFolder,
  DeviceError,
  NoSuchFolder,
  Other,
};

// The refusal in a few English words for a person ("name taken"): the key of its text in the
// catalogues, to be translated where it is shown.
const char* RefusalText(Refusal refusal);

}  // namespace hizuke

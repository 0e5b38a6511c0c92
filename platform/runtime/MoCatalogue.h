// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hizuke {

// A compiled message catalogue (.mo, as msgfmt writes it) held in memory: where gettext is not
// part of the C library (Windows), the program carries the catalogues msgfmt made from
// po/*.po and looks its texts up here, as gettext would.
class MoCatalogue {
 public:
  // Nothing when the bytes are no catalogue. The bytes must outlive the catalogue.
  static std::optional<MoCatalogue> Read(std::string_view bytes);

  // The translation of `key`, or nothing when the catalogue has none (or an empty one).
  std::optional<std::string_view> Find(std::string_view key) const;
  // The plural form for `count` of the entry whose singular is `one`.
  std::optional<std::string_view> FindPlural(std::string_view one, unsigned long count) const;

  // Every key the catalogue has (a plural entry's by its singular), the header's empty one too.
  std::vector<std::string_view> Keys() const;

  // Which plural form a count takes, by the catalogue's Plural-Forms rule; English's rule
  // (n != 1) when it has none.
  unsigned long PluralIndex(unsigned long count) const;

 private:
  explicit MoCatalogue(std::string_view bytes) : bytes_(bytes) {}
  std::optional<std::uint32_t> Word(std::size_t at) const;
  // The string of the table at `table`, entry `index`.
  std::optional<std::string_view> Entry(std::uint32_t table, std::uint32_t index) const;
  // The translation of the entry whose key (its singular, up to a NUL) is `key`.
  std::optional<std::string_view> Translation(std::string_view key) const;

  std::string_view bytes_;
  bool swapped_ = false;
  std::uint32_t count_ = 0;
  std::uint32_t originals_ = 0;
  std::uint32_t translations_ = 0;
  std::string plural_ = "n != 1";
  unsigned long forms_ = 2;
};

// The value of a gettext Plural-Forms expression (C's operators on unsigned numbers and n)
// for n = `count`; nothing when the expression cannot be read.
std::optional<unsigned long> EvaluatePlural(std::string_view expression, unsigned long count);

}  // namespace hizuke

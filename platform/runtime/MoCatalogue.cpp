// SPDX-License-Identifier: MIT
#include "platform/runtime/MoCatalogue.h"

namespace hizuke {
namespace {

// Reads a compiled message catalogue in place and finds translations in it, plural forms included.
// Read checks the header and the bounds of both tables, then takes the plural rule from the entry
// with the empty key. Lookups search the sorted keys through Translation, Entry and Word, and Form
// picks one form from the text found. Word depends on swapped_, so the byte order has to be
// settled before any other field is read. The views handed out point into the caller's bytes,
// while the plural rule is a copy that is parsed again for each count.
constexpr std::uint32_t kMagic = 0x950412DE;
constexpr std::uint32_t kMagicSwapped = 0xDE120495;

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The form of index `index` among the NUL-separated forms of a translation.
std::optional<std::string_view> Form(std::string_view forms, unsigned long index) {
  for (unsigned long i = 0; i < index; ++i) {
    const std::size_t end = forms.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    forms.remove_prefix(end + 1);
  }
  const std::string_view form = UpToNul(forms);
  // An empty form is reported like an index past the last form: as no translation.
  if (form.empty()) return std::nullopt;
  return form;
}

// The value of "name=value;" in a catalogue's header line for Plural-Forms.
std::string_view HeaderField(std::string_view line, std::string_view name) {
  // Searching for "plural=" does not stop inside "nplurals=", where an "s" comes before the equals
  // sign.
  const std::size_t at = line.find(name);
  if (at == std::string_view::npos) return {};
  std::string_view value = line.substr(at + name.size());
  return value.substr(0, value.find(';'));
}

// A recursive-descent reading of the expression, C's precedence, one value per rule.
class PluralParser {
 public:
  PluralParser(std::string_view text, unsigned long n) : text_(text), n_(n) {}

  // Only blanks may follow the expression: "n 1" leaves the "1" unread and gives nothing.
  std::optional<unsigned long> Whole() {
    const auto value = Conditional();
    Skip();
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  // A failed Take has passed blanks at most, so the caller can try another token at the same
  // place.
  bool Take(std::string_view token) {
    Skip();
    if (text_.substr(at_, token.size()) != token) return false;
    // "<" is not the start of "<=", nor "!" of "!=".
    if (token.size() == 1 && (token == "<" || token == ">" || token == "!" || token == "=") &&
        text_.substr(at_ + 1, 1) == "=") {
      return false;
    }
    at_ += token.size();
    return true;
  }

  // Both branches are parsed whichever is chosen, since the text of both has to be passed. The
  // recursion after ":" groups chains from the right: for n = 2, "n==1 ? 0 : n==2 ? 1 : 2" gives
  // 1.
  std::optional<unsigned long> Conditional() {
    const auto test = Or();
    if (!test || !Take("?")) return test;
    const auto yes = Conditional();
    if (!yes || !Take(":")) return std::nullopt;
    const auto no = Conditional();
    if (!no) return std::nullopt;
    return *test != 0 ? yes : no;
  }
  std::optional<unsigned long> Or() {
    auto value = And();
    while (value && Take("||")) {
      // The right side is read even when the left one settles the result, to move past its text.
      const auto right = And();
      if (!right) return std::nullopt;
      value = (*value != 0 || *right != 0) ? 1 : 0;
    }
    return value;
  }
  std::optional<unsigned long> And() {
    auto value = Equality();
    while (value && Take("&&")) {
      const auto right = Equality();
      if (!right) return std::nullopt;
      value = (*value != 0 && *right != 0) ? 1 : 0;
    }
    return value;
  }
  std::optional<unsigned long> Equality() {
    auto value = Relation();
    while (value) {
      const bool equal = Take("==");
      if (!equal && !Take("!=")) break;
      const auto right = Relation();
      if (!right) return std::nullopt;
      // For "!=" equal is false, so the result is 1 when the sides differ.
      value = ((*value == *right) == equal) ? 1 : 0;
    }
    return value;
  }
  // The loop groups from the left, as C does: "3 > 2 > 1" becomes 1 > 1, which is 0.
  std::optional<unsigned long> Relation() {
    auto value = Sum();
    while (value) {
      int kind = 0;
      if (Take("<="))
        kind = 1;
      else if (Take(">="))
        kind = 2;
      else if (Take("<"))
        kind = 3;
      else if (Take(">"))
        kind = 4;
      else
        break;
      const auto right = Sum();
      if (!right) return std::nullopt;
      const bool holds = kind == 1   ? *value <= *right
                         : kind == 2 ? *value >= *right
                         : kind == 3 ? *value < *right
                                     : *value > *right;
      value = holds ? 1 : 0;
    }
    return value;
  }
  std::optional<unsigned long> Sum() {
    auto value = Product();
    while (value) {
      const bool plus = Take("+");
      if (!plus && !Take("-")) break;
      const auto right = Product();
      if (!right) return std::nullopt;
      // The arithmetic is unsigned: "n - 1" for n = 0 wraps to the greatest value instead of going
      // negative.
      value = plus ? *value + *right : *value - *right;
    }
    return value;
  }
  std::optional<unsigned long> Product() {
    auto value = Unary();
    while (value) {
      char op = 0;
      if (Take("*"))
        op = '*';
      else if (Take("/"))
        op = '/';
      else if (Take("%"))
        op = '%';
      else
        break;
      const auto right = Unary();
      // Dividing by zero is undefined in C++, so a zero divisor makes the expression unreadable
      // instead.
      if (!right || (op != '*' && *right == 0)) return std::nullopt;
      value = op == '*' ? *value * *right : op == '/' ? *value / *right : *value % *right;
    }
    return value;
  }
  std::optional<unsigned long> Unary() {
    if (Take("!")) {
      const auto value = Unary();
      if (!value) return std::nullopt;
      return *value == 0 ? 1 : 0;
    }
    return Primary();
  }
  std::optional<unsigned long> Primary() {
    if (Take("(")) {
      // Brackets start again at the lowest precedence, so a whole conditional may stand inside
      // them.
      const auto value = Conditional();
      if (!value || !Take(")")) return std::nullopt;
      return value;
    }
    if (Take("n")) return n_;
    Skip();
    if (at_ == text_.size() || text_[at_] < '0' || text_[at_] > '9') return std::nullopt;
    unsigned long number = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      number = number * 10 + static_cast<unsigned long>(text_[at_++] - '0');
    }
    return number;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  unsigned long n_;
};

}  // namespace

std::optional<unsigned long> EvaluatePlural(std::string_view expression, unsigned long count) {
  return PluralParser(expression, count).Whole();
}

std::optional<MoCatalogue> MoCatalogue::Read(std::string_view bytes) {
  MoCatalogue catalogue(bytes);
  // Word reads little-endian while swapped_ is false, so a big-endian catalogue shows its magic
  // number with the bytes reversed.
  const auto magic = catalogue.Word(0);
  if (!magic || (*magic != kMagic && *magic != kMagicSwapped)) return std::nullopt;
  catalogue.swapped_ = *magic == kMagicSwapped;
  const auto revision = catalogue.Word(4);
  const auto count = catalogue.Word(8);
  const auto originals = catalogue.Word(12);
  const auto translations = catalogue.Word(16);
  // The upper half of the revision is the major number, and only 0 is accepted; any minor number
  // passes.
  if (!revision || (*revision >> 16) != 0 || !count || !originals || !translations) {
    return std::nullopt;
  }
  // Both tables of (length, offset) pairs lie within the bytes.
  const auto fits = [&](std::uint64_t table) {
    // The sum is made in 64 bits: a count of 0x20000000 times 8 would wrap to 0 in 32 bits and
    // pass the check.
    return table + std::uint64_t{8} * *count <= bytes.size();
  };
  if (!fits(*originals) || !fits(*translations)) return std::nullopt;
  catalogue.count_ = *count;
  catalogue.originals_ = *originals;
  catalogue.translations_ = *translations;
  // This needs the three table fields set above, and calls Translation directly because Find
  // refuses an empty key.
  if (const auto header = catalogue.Translation("")) {
    for (std::string_view rest = *header; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      if (line.rfind("Plural-Forms:", 0) == 0) {
        const std::string_view plural = HeaderField(line, "plural=");
        const std::string_view forms = HeaderField(line, "nplurals=");
        if (!plural.empty()) catalogue.plural_ = std::string(plural);
        // A plain number is an expression too; when it cannot be read, the default of 2 forms
        // stays.
        if (const auto number = EvaluatePlural(forms, 0)) catalogue.forms_ = *number;
      }
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  return catalogue;
}

std::optional<std::uint32_t> MoCatalogue::Word(std::size_t at) const {
  // Comparing the bytes left, rather than at + 4, keeps a large position from overflowing.
  if (at > bytes_.size() || bytes_.size() - at < 4) return std::nullopt;
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) {
    // The top byte is taken first: the bytes 01 00 00 00 give 1, or 0x01000000 when swapped.
    const int byte = swapped_ ? 3 - i : i;
    word = word << 8 | static_cast<unsigned char>(bytes_[at + static_cast<std::size_t>(byte)]);
  }
  return word;
}

std::optional<std::string_view> MoCatalogue::Entry(std::uint32_t table, std::uint32_t index) const {
  // Each entry takes 8 bytes, length before offset: entry 2 of a table at 28 starts at 44.
  const std::size_t at = table + std::size_t{8} * index;
  const auto length = Word(at);
  const auto offset = Word(at + 4);
  // The offset is checked before the subtraction, which would otherwise wrap.
  if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset < *length) {
    return std::nullopt;
  }
  return bytes_.substr(*offset, *length);
}

std::optional<std::string_view> MoCatalogue::Translation(std::string_view key) const {
  // msgfmt writes the keys in byte order, so a binary search finds one.
  std::uint32_t low = 0;
  std::uint32_t high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const auto original = Entry(originals_, middle);
    if (!original) return std::nullopt;
    // A plural entry's key holds the singular, a NUL and the plural, and only the singular is
    // compared. The comparison treats bytes as unsigned, which fits the order of the keys.
    const int order = UpToNul(*original).compare(key);
    if (order == 0) return Entry(translations_, middle);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> MoCatalogue::Find(std::string_view key) const {
  // The empty key belongs to the catalogue's header, which is no text to show.
  if (key.empty()) return std::nullopt;
  const auto translation = Translation(key);
  if (!translation) return std::nullopt;
  return Form(*translation, 0);
}

std::optional<std::string_view> MoCatalogue::FindPlural(std::string_view one,
                                                        unsigned long count) const {
  if (one.empty()) return std::nullopt;
  const auto translation = Translation(one);
  if (!translation) return std::nullopt;
  return Form(*translation, PluralIndex(count));
}

std::vector<std::string_view> MoCatalogue::Keys() const {
  std::vector<std::string_view> keys;
  for (std::uint32_t i = 0; i < count_; ++i) {
    // An entry that reaches outside the bytes is left out, so there can be fewer keys than count_.
    if (const auto original = Entry(originals_, i)) keys.push_back(UpToNul(*original));
  }
  return keys;
}

unsigned long MoCatalogue::PluralIndex(unsigned long count) const {
  const auto index = EvaluatePlural(plural_, count);
  // A rule that cannot be read, or one that gives an index not below forms_, falls back to the
  // first form.
  return index && *index < forms_ ? *index : 0;
}

}  // namespace hizuke

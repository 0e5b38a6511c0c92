// SPDX-License-Identifier: MIT
// The texts in the user's language: the catalogue reader the Windows programs use, held to
// gettext on the same compiled catalogue; the English texts in the C and en_US locales; and
// the printable text that every message shows.
#include "platform/runtime/Language.h"

#include <libintl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Messages.h"
#include "platform/runtime/MoCatalogue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLanguage.h"

namespace hizuke {
namespace {

using test::MessagesIn;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(LanguageTest, FormatTextPutsTheArgumentsWhereThePatternSays) {
  const struct {
    const char* pattern;
    std::string text;
  } cases[] = {
      {"%s selected", "4 selected"}, {"%s kept: %s", "4 kept: in use"}, {"%2$s: %1$s", "in use: 4"},
      {"100%% %s", "100% 4"},        {"%s %s %s", "4 in use "},         {"%d %", "%d %"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatText(c.pattern, {"4", "in use"}), c.text) << c.pattern;
  // An argument is spliced in as it is, never read as a pattern.
  EXPECT_EQ(FormatText("file %s", {"%s%1$s%%"}), "file %s%1$s%%");
}

TEST(LanguageTest, PluralRulesReadAsGettextReadsThem) {
  const struct {
    const char* rule;
    unsigned long n;
    unsigned long form;
  } cases[] = {
      {"0", 7, 0},
      {"n != 1", 1, 0},
      {"n != 1", 0, 1},
      {"(n != 1)", 2, 1},
      {"n>1", 1, 0},
      {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 21, 0},
      {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 23, 1},
      {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 11, 2},
      {"n==1 ? 0 : n==2 ? 1 : (n>=3 && n<=6) ? 2 : 3", 5, 2},
      {"!(n == 1)", 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EvaluatePlural(c.rule, c.n), c.form) << c.rule << " " << c.n;
  for (const char* broken : {"", "n +", "(n", "n / 0", "m", "n ? 1", "1 2"}) {
    EXPECT_EQ(EvaluatePlural(broken, 3), std::nullopt) << broken;
  }
}

// The catalogue the Windows programs carry is msgfmt's output for po/ja.po, as gettext reads
// it here: every text and every plural form must come out of the reader as gettext gives it.
TEST(LanguageTest, TheCarriedCataloguesReaderGivesWhatGettextGives) {
  const std::string bytes = Slurp(HIZUKE_JA_CATALOGUE);
  const auto catalogue = MoCatalogue::Read(bytes);
  ASSERT_TRUE(catalogue);
  const std::vector<std::string_view> keys = catalogue->Keys();
  // The header, the platform's messages, the window's and the command line's texts.
  ASSERT_GT(keys.size(), 6u);
  const MessagesIn japanese(test::JapaneseLocale);
  ASSERT_TRUE(japanese.Taken());
  int translated = 0;
  for (const std::string_view key : keys) {
    if (key.empty()) continue;
    const std::string text(key);
    const std::string expected = dgettext("hizuke", text.c_str());
    EXPECT_EQ(std::string(catalogue->Find(key).value_or(key)), expected) << text;
    if (expected != text) ++translated;
    for (unsigned long n : {0ul, 1ul, 2ul, 5001ul}) {
      const std::string gettext = dngettext("hizuke", text.c_str(), "(plural)", n);
      const auto form = catalogue->FindPlural(key, n);
      EXPECT_EQ(form ? std::string(*form) : (n == 1 ? text : "(plural)"), gettext) << text << n;
    }
  }
  EXPECT_GT(translated, 5);  // the platform's messages and the command line's
  // The notes with a count, whose entries have plural forms.
  for (const char* note : {"%s name longer than 12 bytes was left alone (--any-length takes it)",
                           "%s selected, %s renamed with %s companion, %s kept",
                           "%s name with characters the code page cannot hold was left alone"}) {
    EXPECT_NE(std::find(keys.begin(), keys.end(), note), keys.end()) << note;
  }
  // The window's own: the wait for a held folder, and the error of a volume that does not
  // answer.
  for (const char* text :
       {"Cancel", "Waiting for another run on this folder to end:", "I/O error %s"}) {
    EXPECT_NE(std::find(keys.begin(), keys.end(), text), keys.end()) << text;
  }
  EXPECT_EQ(catalogue->Find("no such text"), std::nullopt);
  EXPECT_EQ(MoCatalogue::Read("not a catalogue"), std::nullopt);
  EXPECT_EQ(MoCatalogue::Read(bytes.substr(0, 20)), std::nullopt);
}

// A catalogue with plural forms and more than one entry, written by msgfmt in both byte
// orders: each form is the one gettext's rule picks, each text found by its key.
TEST(LanguageTest, PluralFormsAndBothByteOrdersAreRead) {
  test::TempFolder folder;
  folder.WriteFile("xx.po",
                   "msgid \"\"\nmsgstr \"\"\n"
                   "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                   "\"Plural-Forms: nplurals=3; plural=n%10==1 && n%100!=11 ? 0 : "
                   "n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2;\\n\"\n\n"
                   "msgid \"%s kept\"\nmsgstr \"%s оставлен\"\n\n"
                   "msgid \"%s file\"\nmsgid_plural \"%s files\"\n"
                   "msgstr[0] \"%s файл\"\nmsgstr[1] \"%s файла\"\nmsgstr[2] \"%s файлов\"\n\n"
                   "msgid \"a\"\nmsgstr \"b\"\n");
  for (const std::string order : {"little", "big"}) {
    const std::string mo = folder.PathOf(order + ".mo");
    const std::string command =
        "msgfmt --endianness=" + order + " -o '" + mo + "' '" + folder.PathOf("xx.po") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string bytes = Slurp(mo);
    const auto catalogue = MoCatalogue::Read(bytes);
    ASSERT_TRUE(catalogue) << order;
    EXPECT_EQ(catalogue->Find("%s kept"), "%s оставлен");
    EXPECT_EQ(catalogue->Find("a"), "b");
    EXPECT_EQ(catalogue->Find("%s file"), "%s файл");
    EXPECT_EQ(catalogue->Find("b"), std::nullopt);
    EXPECT_EQ(catalogue->FindPlural("%s file", 1), "%s файл");
    EXPECT_EQ(catalogue->FindPlural("%s file", 3), "%s файла");
    EXPECT_EQ(catalogue->FindPlural("%s file", 5), "%s файлов");
    EXPECT_EQ(catalogue->FindPlural("%s file", 11), "%s файлов");
    EXPECT_EQ(catalogue->FindPlural("%s file", 21), "%s файл");
    EXPECT_EQ(catalogue->Keys().size(), 4u);
  }
}

// Every cut of the catalogue reads safely, to nothing or to what it holds.
TEST(LanguageTest, ACutCatalogueIsReadSafely) {
  const std::string bytes = Slurp(HIZUKE_JA_CATALOGUE);
  for (std::size_t size = 0; size < bytes.size(); size += 7) {
    const std::string cut = bytes.substr(0, size);
    if (const auto catalogue = MoCatalogue::Read(cut)) {
      for (const std::string_view key : catalogue->Keys()) catalogue->FindPlural(key, 2);
      catalogue->Find("Cannot open file %s");
    }
  }
}

TEST(LanguageTest, ThePlatformsMessagesInJapaneseAndInEnglish) {
  const struct {
    const char* locale;
    std::string open, integer, date, read, memory;
  } cases[] = {
      {test::JapaneseLocale, "ﾌｧｲﾙ /x/b.jpg は開けません", "'1x' は整数ではありません",
       "日付に変換できない値が渡されました", "ｽﾄﾘｰﾑからの読み込みｴﾗｰ",
       "ﾒﾓﾘｽﾄﾘｰﾑの拡大中にﾒﾓﾘが足りなくなりました"},
      {test::EnglishLocale, "Cannot open file /x/b.jpg", "'1x' is not a whole number",
       "The value cannot be converted to a date", "Error reading from the stream",
       "Out of memory while expanding the memory stream"},
      {"C", "Cannot open file /x/b.jpg", "'1x' is not a whole number",
       "The value cannot be converted to a date", "Error reading from the stream",
       "Out of memory while expanding the memory stream"},
  };
  for (const auto& c : cases) {
    const MessagesIn in(c.locale);
    ASSERT_TRUE(in.Taken()) << c.locale;
    EXPECT_EQ(FileOpenMessage("/x/b.jpg"), c.open) << c.locale;
    EXPECT_EQ(InvalidIntegerMessage("1x"), c.integer) << c.locale;
    EXPECT_EQ(DateEncodeMessage(), c.date) << c.locale;
    EXPECT_EQ(StreamReadMessage(), c.read) << c.locale;
    EXPECT_EQ(OutOfMemoryMessage(), c.memory) << c.locale;
    // Each ends in a character greater than ".", so the error box adds its full stop.
    EXPECT_EQ(WithFullStop(DateEncodeMessage(), Utf8CharWidth), c.date + ".");
    // A path with a pattern's syntax in it is spliced in as it is.
    EXPECT_EQ(FileOpenMessage("/x/%s%%.jpg"),
              FormatText(Translated("Cannot open file %s"), {"/x/%s%%.jpg"}));
  }
  const MessagesIn c("C");
  EXPECT_EQ(Translated(""), "");
  EXPECT_EQ(Translated("immutable file"), "immutable file");  // no key: as it is
}

TEST(LanguageTest, PrintableTextIsLeftAndEverythingElseEscaped) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"a.jpg", "a.jpg"},
      {"写真 ﾌｧｲﾙ é ✓ 🎞", "写真 ﾌｧｲﾙ é ✓ 🎞"},
      {"\x1B[31mred", "\\x1B[31mred"},
      {"line\nbreak\r\t", "line\\x0Abreak\\x0D\\x09"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"\x7F", "\\x7F"},
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},           // the C1 control that starts a sequence
      {"\xC2\xA0", "\xC2\xA0"},    // no-break space
      {"\xFF\xFE", "\\xFF\\xFE"},  // no UTF-8
      {"\xE5\x86", "\\xE5\\x86"},  // cut short
      {"\xE5\x86"
       "a",
       "\\xE5\\x86a"},                                        // broken by an ASCII byte
      {"\xC0\x80\xE0\x80\xAF", "\\xC0\\x80\\xE0\\x80\\xAF"},  // overlong
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                    // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},           // past U+10FFFF
      {"\xF0\x9F\x8E\x9E", "\xF0\x9F\x8E\x9E"},
      {"C:\\x41", "C:\\x41"},  // a backslash is text
      // Format characters, which reorder or hide the text around them: right-to-left
      // override, left-to-right mark, Arabic letter mark, first strong isolate, zero width
      // no-break space, soft hyphen, a tag character; beside them, spaces and signs that are
      // no format characters.
      {"a\xE2\x80\xAEgpj.exe", "a\\xE2\\x80\\xAEgpj.exe"},
      {"\xE2\x80\x8E\xD8\x9C\xE2\x81\xA8", "\\xE2\\x80\\x8E\\xD8\\x9C\\xE2\\x81\\xA8"},
      {"\xEF\xBB\xBF\xC2\xAD\xF3\xA0\x80\x81", "\\xEF\\xBB\\xBF\\xC2\\xAD\\xF3\\xA0\\x80\\x81"},
      {"\xE2\x80\x8A\xE2\x80\xAF\xE2\x81\xB0", "\xE2\x80\x8A\xE2\x80\xAF\xE2\x81\xB0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Printable(c.text), c.shown) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace hizuke

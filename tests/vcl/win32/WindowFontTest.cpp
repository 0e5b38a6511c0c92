// SPDX-License-Identifier: MIT
// The window's fonts in the character set of the system's code page, in which the controls
// hold their texts: the designed Japanese set on a Japanese system, the system's own
// elsewhere. Run in the Japanese prefix (code page 932) and in an English one (1252, named by
// HIZUKE_TEST_CODE_PAGE), where the Japanese set would draw the captions' and names' bytes
// as something else or not at all.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/runtime/Messages.h"
#include "tests/support/ExpectedLayout.h"
#include "tests/support/TempFolder.h"
#include "tests/vcl/win32/WindowFixture.h"

namespace hizuke::test {
namespace {

BYTE SystemCharset() {
  CHARSETINFO info{};
  const auto codePage = static_cast<UINT_PTR>(GetACP());
  EXPECT_TRUE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(codePage), &info, TCI_SRCCODEPAGE));
  return static_cast<BYTE>(info.ciCharset);
}

std::wstring Wide(std::string_view utf8) {
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          static_cast<int>(wide.size()))));
  return wide;
}

// A name as the system's ANSI calls give it: letters of its code page beyond ASCII.
std::string NameInTheCodePage() {
  return GetACP() == 932 ? InCodePage932(L"写真ぎ.jpg") : std::string("caf\xE9 \xC5r.jpg");
}

HFONT FontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
}

// The text's characters one by one, as the code page splits its bytes.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

std::wstring FromCodePage(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          static_cast<int>(wide.size()))));
  return wide;
}

// A character drawn with the ANSI call the lists use (its bytes read in the font's character
// set), or with the wide call (the character it is in the system's code page), as the pixels
// it inks.
std::vector<bool> Drawn(HFONT font, const std::string& character, bool wide) {
  Canvas canvas(64, 64);
  const HGDIOBJ old = SelectObject(canvas.Dc(), font);
  SetBkMode(canvas.Dc(), TRANSPARENT);
  if (wide) {
    const std::wstring text = FromCodePage(character);
    TextOutW(canvas.Dc(), 8, 8, text.data(), static_cast<int>(text.size()));
  } else {
    TextOutA(canvas.Dc(), 8, 8, character.data(), static_cast<int>(character.size()));
  }
  SelectObject(canvas.Dc(), old);
  std::vector<bool> pixels;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.Inked(x, y));
  }
  return pixels;
}

// Every character of the text is a glyph of the font, draws as ink of its own (a font without
// the letters draws one and the same box for each, or nothing), and its bytes draw as the
// character they are in the code page.
void ExpectDrawnAsLetters(HFONT font, const std::string& text) {
  SCOPED_TRACE(text);
  const std::wstring wide = FromCodePage(text);
  const HDC canvas = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(canvas, font);
  std::vector<WORD> glyphs(wide.size());
  GetGlyphIndicesW(canvas, wide.c_str(), static_cast<int>(wide.size()), glyphs.data(),
                   GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(canvas, old);
  DeleteDC(canvas);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    EXPECT_NE(glyphs[i], 0xFFFF) << "no glyph for U+" << std::hex << static_cast<int>(wide[i]);
  }
  std::set<std::string> seen;
  std::set<std::vector<bool>> drawings;
  for (const std::string& character : Characters(text)) {
    if (character == " " || !seen.insert(character).second) continue;
    const std::vector<bool> pixels = Drawn(font, character, false);
    EXPECT_TRUE(std::find(pixels.begin(), pixels.end(), true) != pixels.end())
        << "'" << character << "' draws nothing";
    EXPECT_TRUE(drawings.insert(pixels).second) << "'" << character << "' draws as another does";
    EXPECT_TRUE(pixels == Drawn(font, character, true))
        << "'" << character << "' draws as another character";
  }
}

TEST(WindowFontTest, TheSystemHasTheCodePageTheTestAskedFor) {
  const char* codePage = std::getenv("HIZUKE_TEST_CODE_PAGE");
  EXPECT_EQ(GetACP(), codePage != nullptr ? static_cast<UINT>(std::atoi(codePage)) : 932u);
}

TEST(WindowFontTest, ControlsAskForTheirFontsInTheSystemsCharacterSet) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  const BYTE charset = SystemCharset();
  for (const ExpectedControl& expected : ExpectedControls) {
    if (expected.ClassName == "TImage") continue;
    SCOPED_TRACE(std::string(expected.Name));
    LOGFONTW font{};
    const HFONT handle = FontOf(HandleOf(*form->FindControl(expected.Name)));
    ASSERT_EQ(GetObjectW(handle, sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_EQ(font.lfCharSet, charset);
    EXPECT_EQ(font.lfWeight >= FW_BOLD, expected.BoldItalic);
    EXPECT_EQ(font.lfItalic != 0, expected.BoldItalic);
    // On a Japanese system the design holds as it is; a face in the designed one's place is
    // as high as the texts it must show whole allow, down to half the design's height.
    const int designed = MulDiv(expected.FontHeight, TestDpi(), 96);
    if (charset == SHIFTJIS_CHARSET) {
      EXPECT_EQ(font.lfFaceName, Wide(DesignedFace));
      EXPECT_EQ(font.lfHeight, -designed);
    } else {
      EXPECT_LE(-font.lfHeight, designed);
      EXPECT_GE(-font.lfHeight * 2, designed);
    }
    // The system gives the font in that set.
    const HDC canvas = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(canvas, handle);
    EXPECT_EQ(GetTextCharset(canvas), charset);
    SelectObject(canvas, old);
    DeleteDC(canvas);
  }
}

TEST(WindowFontTest, CaptionsAndNamesAreDrawnAsLetters) {
  TempFolder folder;
  const auto form = ShowFormAt(folder.Path());
  for (const TButton* button :
       {static_cast<const TButton*>(form->Button1), static_cast<const TButton*>(form->Button2),
        static_cast<const TButton*>(form->BitBtn1)}) {
    std::string caption = TextOf(HandleOf(*button));
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    ExpectDrawnAsLetters(FontOf(HandleOf(*button)), caption);
  }
  ExpectDrawnAsLetters(FontOf(HandleOf(*form->FileListBox1)), NameInTheCodePage());
  ExpectDrawnAsLetters(FontOf(HandleOf(*form->DirectoryListBox1)), NameInTheCodePage());
}

}  // namespace
}  // namespace hizuke::test

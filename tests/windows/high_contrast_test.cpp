// A dark high-contrast scheme, set as the system's colours: every control draws in the scheme's
// colours, the program's accents (the dark blue captions) give way to the scheme's text colour,
// and a colour the user chose stays what it is.
#include <gtest/gtest.h>

#include <array>

#include "support/formkit_win32_fixture.h"

namespace pemka::formkit::win32_test {
namespace {

constexpr COLORREF kDarkBlue = RGB(0, 0, 192);

// The pixels of a colour in a window's client area, as the window draws it.
int PixelsOf(HWND h, COLORREF colour) {
  return CountPixels(h, [&](COLORREF c) { return c == colour; });
}

class HighContrast : public FormkitWin32 {
 protected:
  // The scheme's elements and the dark colours they take, as in a high-contrast black scheme.
  static constexpr std::array<int, 6> kElements{COLOR_BTNFACE,     COLOR_BTNTEXT,
                                                COLOR_WINDOW,      COLOR_WINDOWTEXT,
                                                COLOR_WINDOWFRAME, COLOR_GRAYTEXT};
  static constexpr std::array<COLORREF, 6> kDark{RGB(0, 0, 0),       RGB(255, 255, 255),
                                                 RGB(0, 0, 0),       RGB(255, 255, 255),
                                                 RGB(255, 255, 255), RGB(0, 255, 0)};
  std::array<COLORREF, 6> saved{};

  void SetUp() override {
    FormkitWin32::SetUp();
    for (size_t i = 0; i < kElements.size(); ++i) saved[i] = GetSysColor(kElements[i]);
  }
  void TearDown() override {
    SetSysColors(static_cast<int>(kElements.size()), kElements.data(), saved.data());
    FormkitWin32::TearDown();
  }
  void Darken() {
    ASSERT_TRUE(SetSysColors(static_cast<int>(kElements.size()), kElements.data(), kDark.data()));
    ASSERT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0));
    backend.DoEvents();
  }
  // The colours a control would be drawn in, as its parent answers.
  std::pair<COLORREF, COLORREF> TextAndBack(const char* name) {
    HDC dc = GetDC(window);
    SetTextColor(dc, RGB(1, 1, 1));
    SetBkColor(dc, RGB(1, 1, 1));
    SendMessageW(GetParent(W(name)), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(W(name)));
    std::pair<COLORREF, COLORREF> colours{GetTextColor(dc), GetBkColor(dc)};
    ReleaseDC(window, dc);
    return colours;
  }
};

TEST_F(HighContrast, AccentsGiveWayToTheSchemesTextColourAndChosenColoursStay) {
  Open();
  auto& title = form->control("lblTitle");
  title.SetForeColor(Color::Accent(0, 0, 192));
  // The usual scheme: the accent is readable on the light button face and shows.
  ASSERT_TRUE(ReadableOn(kDarkBlue, GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(TextAndBack("lblTitle").first, kDarkBlue);
  EXPECT_GT(PixelsOf(W("fraOptions"), kDarkBlue), 0) << "the frame's caption in its accent";

  Darken();
  EXPECT_EQ(TextAndBack("lblTitle"), std::make_pair(RGB(255, 255, 255), RGB(0, 0, 0)));
  EXPECT_EQ(PixelsOf(W("fraOptions"), kDarkBlue), 0) << "dark blue on black";
  EXPECT_GT(PixelsOf(W("fraOptions"), RGB(255, 255, 255)), 0) << "the caption in the text colour";
  // A colour of the user's (the highlight frame's, shown in the options dialog) is kept.
  title.SetBackColor(Color::Rgb(255, 0, 0));
  EXPECT_EQ(TextAndBack("lblTitle").second, RGB(255, 0, 0));
  title.SetForeColor(Color::Rgb(0, 0, 192));
  EXPECT_EQ(TextAndBack("lblTitle").first, kDarkBlue) << "a fixed colour is the program's choice";
}

TEST_F(HighContrast, AnImagesBorderTakesTheSchemesFrameColour) {
  Open();
  auto& image = form->picture("imgFinder");
  image.SetBorder(true);
  Darken();
  const int edge = PixelsOf(W("imgFinder"), RGB(255, 255, 255));
  RECT rc{};
  GetClientRect(W("imgFinder"), &rc);
  EXPECT_GE(edge, 2 * (rc.right + rc.bottom) - 4) << "the whole border in the frame colour";
  EXPECT_EQ(PixelsOf(W("imgFinder"), RGB(0, 0, 0)) + edge, rc.right * rc.bottom);
}

}  // namespace
}  // namespace pemka::formkit::win32_test

// Every caption of the program's forms fits its control in the fonts this system gives them:
// measured in the control's own font, line by line, against the room the control leaves for
// text. Run under Wine, this checks the prefix's font substitutes as much as the layout tables.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formkit/form.h"
#include "foundation/utf16_text.h"
#include "formkit/win32/win32_backend.h"
#include "support/program_forms.h"

namespace pemka {
namespace {

using formkit::Control;
using formkit::Form;
using formkit::Kind;
using formkit::Win32Backend;

std::string Utf8(const std::wstring& w) {
  return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(w.data()), w.size()));
}

std::wstring WindowText(HWND h) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The lines a control draws: split at line breaks, with the mnemonic marks taken out ("&&"
// draws one "&").
std::vector<std::wstring> DrawnLines(const std::wstring& text) {
  std::vector<std::wstring> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    if (c == L'\n' || c == L'\r') {
      lines.emplace_back();
    } else if (c == L'&' && i + 1 < text.size()) {
      lines.back() += text[++i];
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// The width of the text a control leaves of its client area: check boxes and option buttons
// draw their glyph and a gap of half a digit before the text, push buttons their edge on both
// sides, frames their caption inset 6 pixels from the edge with 2 pixels of padding.
int RoomForText(const Control& c, HWND h, HDC dc, int dpi) {
  RECT client{};
  GetClientRect(h, &client);
  int room = client.right - client.left;
  switch (c.kind()) {
    case Kind::CheckBox:
    case Kind::OptionButton: {
      INT digit = 0;
      GetCharWidth32W(dc, L'0', L'0', &digit);
      return room - GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi)) - digit / 2;
    }
    case Kind::Button:
      return room - 2 * GetSystemMetricsForDpi(SM_CXEDGE, static_cast<UINT>(dpi));
    case Kind::Frame:
      return room - 2 * MulDiv(6, dpi, 96) - 2 * MulDiv(2, dpi, 96);
    default:
      return room;
  }
}

// The captions of the form that do not fit, one line of description each. Controls without a
// caption of their own (text boxes, lists) are left out, and so are frames drawn without an
// edge, which show no caption.
std::vector<std::string> ClippedCaptions(Win32Backend& backend, const Form& form) {
  std::vector<std::string> clipped;
  const int dpi = backend.DpiOf(form);
  for (const auto& control : form.controls()) {
    const Control& c = *control;
    switch (c.kind()) {
      case Kind::Label:
      case Kind::CheckBox:
      case Kind::OptionButton:
      case Kind::Button:
        break;
      case Kind::Frame:
        if (c.border()) break;
        continue;
      default:
        continue;
    }
    HWND h = backend.WindowOf(c);
    if (!h) {
      clipped.push_back(c.name() + ": no window");
      continue;
    }
    std::wstring text = WindowText(h);
    if (text.empty()) continue;
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)));
    const int room = RoomForText(c, h, dc, dpi);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    std::vector<std::wstring> lines = DrawnLines(text);
    for (const auto& line : lines) {
      SIZE extent{};
      GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
      if (extent.cx > room) {
        std::ostringstream out;
        out << c.name() << " \"" << Utf8(line) << "\": " << extent.cx << " px wide, room for "
            << room;
        clipped.push_back(out.str());
      }
    }
    // A label of several lines must also have room for all of them.
    RECT client{};
    GetClientRect(h, &client);
    const int height = static_cast<int>(lines.size()) * metrics.tmHeight;
    if (c.kind() == Kind::Label && lines.size() > 1 && height > client.bottom) {
      std::ostringstream out;
      out << c.name() << ": " << lines.size() << " lines take " << height << " px, room for "
          << client.bottom;
      clipped.push_back(out.str());
    }
    SelectObject(dc, old);
    ReleaseDC(h, dc);
  }
  return clipped;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += "\n  " + line;
  return all;
}

// One test per form, each at 96 dpi and at 150 %. A form is opened as the program opens it,
// then handed to ExpectCaptionsFit.
class CaptionFit : public win32_test::ProgramFormsAtDpi {
 protected:
  void ExpectCaptionsFit(const Form& form) {
    std::vector<std::string> clipped = ClippedCaptions(backend, form);
    EXPECT_TRUE(clipped.empty()) << form.name() << " at " << GetParam() << " dpi, "
                                 << clipped.size() << " captions cut off:" << Listed(clipped);
  }
};

TEST_P(CaptionFit, MainWindow) { ExpectCaptionsFit(forms.MainWindow()); }

// The ratio box names the ratio the options chose: every one of them fits.
TEST_P(CaptionFit, MainWindowWithEachRatio) {
  const Form& form = forms.MainWindow();
  for (int i = 0; i < kAspectRatioCount; ++i) {
    forms.program.ratio = static_cast<AspectRatio>(i);
    forms.main().size().ShowRatio();
    SCOPED_TRACE(RatioName(forms.program.ratio));
    ExpectCaptionsFit(form);
  }
}

TEST_P(CaptionFit, OptionsDialog) { ExpectCaptionsFit(forms.OptionsDialog()); }

TEST_P(CaptionFit, ExtensionsDialog) { ExpectCaptionsFit(forms.ExtensionsDialog()); }

TEST_P(CaptionFit, AboutDialog) { ExpectCaptionsFit(forms.AboutDialog()); }

// With a preset chosen, so the summary shows.
TEST_P(CaptionFit, PresetsDialog) { ExpectCaptionsFit(forms.PresetsDialog()); }

INSTANTIATE_TEST_SUITE_P(Dpi, CaptionFit, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Dpi" + std::to_string(info.param);
                         });

// The measuring itself, on a form of one control per kind whose captions are made to be too
// wide: each must be reported, and a caption that fits must not be.
const formkit::LayoutRow kTooNarrow[] = {
    {"lblWide", Kind::Label, nullptr, {8, 8, 40, 13}, "とても長いラベルの文字"},
    {"lblLines", Kind::Label, nullptr, {8, 24, 200, 13}, "一行目\r\n二行目"},
    {"chkWide", Kind::CheckBox, nullptr, {8, 40, 60, 13}, "長いチェックボックス(&C)"},
    {"optWide", Kind::OptionButton, nullptr, {8, 56, 60, 13}, "長いオプション(&O)"},
    {"cmdWide", Kind::Button, nullptr, {8, 72, 50, 25}, "長いボタンの文字(&B)"},
    {"fraWide", Kind::Frame, nullptr, {8, 100, 60, 40}, "長い枠の見出し", "", formkit::kBorder},
    {"fraNoEdge",
     Kind::Frame,
     nullptr,
     {80, 100, 30, 40},
     "見出しなしの枠",
     "",
     formkit::kNoBorder},
    {"lblFits", Kind::Label, nullptr, {80, 8, 200, 13}, "入る(&F)"},
    {"chkFits", Kind::CheckBox, nullptr, {80, 40, 200, 13}, "入る"},
};

TEST_P(CaptionFit, ReportsEveryCaptionTooWideForItsControl) {
  Form form("frmNarrow", backend);
  form.clientArea = {0, 0, 300, 150};
  form.Build(kTooNarrow);
  ASSERT_NE(forms.Open(form, WS_OVERLAPPED | WS_CAPTION), nullptr);
  std::string report = Listed(ClippedCaptions(backend, form));
  for (const char* name :
       {"lblWide \"", "lblLines:", "chkWide \"", "optWide \"", "cmdWide \"", "fraWide \""})
    EXPECT_NE(report.find(std::string("\n  ") + name), std::string::npos) << name << report;
  for (const char* name : {"fraNoEdge", "lblFits", "chkFits"})
    EXPECT_EQ(report.find(name), std::string::npos) << name << report;
  EXPECT_NE(report.find("\"長いチェックボックス(C)\""), std::string::npos) << report;
}

}  // namespace
}  // namespace pemka

// The main window and the options dialog opened from empty settings, as the program opens them, at
// 96 dpi and at 150 %: their client areas and every control's place in its container are the
// designed ones, written here as figures of their own (not read from the layout tables), scaled
// the way the backend scales them. A control the table moved or resized shows up here.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "formkit/form.h"
#include "support/program_forms.h"

namespace pemka {
namespace {

using formkit::Form;

// A control's place in its container at 96 dpi. A width or height of -1 is not compared: a label
// as wide as its text, a drop-down list whose closed box the system sizes to its font.
struct Place {
  const char* name;
  const char* container;  // nullptr: the form
  int x, y, width, height;
};

const Place kMainWindow[] = {
    {"picTab", nullptr, 8, 8, 345, 373},
    {"picDrag", "fraSelType(1)", 136, 52, 64, 64},
    {"imgTarget", "picDrag", 24, 28, 32, 32},
    {"lblKaisetsu", "fraSelType(1)", 24, 132, 297, 61},
    {"lstWindows", "fraSelType(2)", 4, 8, 261, 220},
    {"lstHWND", "fraSelType(2)", 8, 36, 289, 88},
    {"picButton", "fraSelType(2)", 268, 176, 65, 53},
    {"cmdReload", "picButton", 0, 0, 65, 21},
    {"cmdExec", "picButton", 0, 24, 65, 29},
    {"chkAutoReloadList", "fraSelType(2)", 60, 236, 157, 13},
    {"fra(1)", nullptr, 16, 304, 329, 69},
    {"lbl(6)", "fra(1)", 8, 20, 38, 12},
    {"lblWinTitle", "fra(1)", 52, 18, 269, 17},
    {"lbl(7)", "fra(1)", 8, 44, 38, 12},
    {"lbl(10)", "fra(1)", 52, 44, 13, 13},
    {"lblWinWidth", "fra(1)", 68, 42, 33, 17},
    {"lbl(8)", "fra(1)", 105, 44, 12, 12},
    {"lbl(1)", "fra(1)", 128, 44, 25, 13},
    {"lblWinHeight", "fra(1)", 156, 42, 33, 17},
    {"lbl(9)", "fra(1)", 192, 44, 12, 12},
    {"lblWinMaxMin", "fra(1)", 240, 42, 57, 17},
    {"picContainer", nullptr, 364, 8, 345, 413},
    {"fra(0)", "picContainer", 0, 0, 345, 413},
    {"fra(7)", "fra(0)", 8, 20, 329, 221},
    {"lblCaption(0)", "fra(7)", 8, 0, -1, 12},
    {"optSelect(0)", "picContainer", 20, 40, 85, 13},
    {"fra(2)", "fra(7)", 8, 20, 313, 49},
    {"lbl(0)", "fra(2)", 8, 22, 12, 12},
    {"txtWidth", "fra(2)", 24, 18, 33, 19},
    {"lbl(4)", "fra(2)", 60, 20, 12, 12},
    {"lbl(3)", "fra(2)", 80, 22, 25, 13},
    {"txtHeight", "fra(2)", 108, 18, 33, 19},
    {"lbl(5)", "fra(2)", 144, 20, 12, 12},
    {"chkVGA", "fra(2)", 168, 22, 137, 13},
    {"optSelect(1)", "picContainer", 20, 100, 97, 13},
    {"fra(3)", "fra(7)", 8, 80, 141, 45},
    {"lstResolution", "fra(3)", 12, 16, 117, -1},
    {"optSelect(2)", "picContainer", 168, 100, 153, 13},
    {"fra(8)", "fra(7)", 156, 80, 165, 45},
    {"lstPattern", "fra(8)", 8, 16, 149, -1},
    {"chkMove0", "fra(7)", 8, 140, 157, 13},
    {"chkCentering", "fra(7)", 172, 140, 149, 13},
    {"fra(4)", "fra(7)", 8, 168, 313, 45},
    {"chkCompulsion", "fra(4)", 8, 0, 285, 13},
    {"chkMaxMin(0)", "fra(4)", 28, 20, 117, 13},
    {"chkMaxMin(1)", "fra(4)", 176, 20, 113, 13},
    {"fra(9)", "fra(0)", 8, 248, 329, 157},
    {"lblCaption(1)", "fra(9)", 8, 0, -1, 12},
    {"fra(5)", "fra(9)", 8, 20, 313, 45},
    {"chkAlwaysTop", "fra(5)", 8, 0, 169, 13},
    {"chkNoChangeWindowSize", "fra(5)", 72, 20, 161, 13},
    {"fra(6)", "fra(9)", 8, 76, 313, 73},
    {"chkTransparent", "fra(6)", 8, 0, 145, 13},
    {"hscLevel", "fra(6)", 20, 18, 165, 17},
    {"Label1", "fra(6)", 210, 20, 42, 12},
    {"txtLevel", "fra(6)", 254, 16, 37, 18},
    {"chkNoChangeWindowSize_Dummy", "fra(6)", 76, 48, 161, 13},
    {"imgIcon", nullptr, 8, 390, 32, 32},
    {"cmdOption", nullptr, 124, 392, 113, 29},
    {"cmdUndo", nullptr, 276, 392, 77, 29},
};

// The two check boxes whose captions begin with the product's name are 4 pixels wider than the
// design's 153 and 129, so that "Pemka" fits in the fonts of today (the caption test measures it).
const Place kOptionsDialog[] = {
    {"chkAlwaysOnTop", nullptr, 89, 12, 153 + 4, 13},
    {"fra(0)", nullptr, 12, 36, 305, 53},
    {"chkTransparent", "fra(0)", 8, 0, 129 + 4, 13},
    {"hscLevel", "fra(0)", 12, 20, 185, 17},
    {"Label1", "fra(0)", 210, 24, 42, 12},
    {"txtLevel", "fra(0)", 254, 20, 37, 18},
    {"fra(1)", nullptr, 12, 100, 305, 109},
    {"chkNoExclamation(0)", "fra(1)", 20, 24, 269, 13},
    {"chkNoExclamation(1)", "fra(1)", 20, 52, 153, 13},
    {"chkNoExclamation(2)", "fra(1)", 20, 80, 129, 13},
    {"fra(2)", nullptr, 328, 8, 245, 113},
    {"Label4", "fra(2)", 12, 24, 169, 12},
    {"Label6", "fra(2)", 48, 52, 12, 12},
    {"lblColor", "fra(2)", 68, 48, 45, 20},
    {"cmdPicColor", "fra(2)", 116, 48, 21, 21},
    {"shpBorder", "fra(2)", 164, 49, 45, 45},
    {"Label5", "fra(2)", 40, 80, 20, 12},
    {"cmbBorder", "fra(2)", 68, 76, 69, -1},
    {"fra(3)", nullptr, 328, 132, 245, 77},
    {"Label2", "fra(3)", 12, 35, 134, 12},
    {"txtReloadSec", "fra(3)", 148, 32, 25, 18},
    {"Label3", "fra(3)", 175, 35, 57, 12},
    {"cmdSet", nullptr, 208, 220, 81, 25},
    {"cmdCancel", nullptr, 296, 220, 81, 25},
};

class ProgramLayout : public win32_test::ProgramFormsAtDpi {
 protected:
  int At(int v) const { return formkit::MulDiv(v, GetParam(), 96); }

  // The client area and each control's place in its container.
  template <std::size_t N>
  void Expect(const Form& form, int width, int height, const Place (&places)[N]) {
    HWND window = backend.WindowOf(form);
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, At(width)) << form.name();
    EXPECT_EQ(client.bottom, At(height)) << form.name();
    for (const Place& p : places) {
      SCOPED_TRACE(form.name() + "." + p.name + " at " + std::to_string(GetParam()) + " dpi");
      HWND h = backend.WindowOf(form.control(p.name));
      ASSERT_NE(h, nullptr);
      HWND container = p.container ? backend.WindowOf(form.control(p.container)) : window;
      EXPECT_EQ(GetParent(h), container);
      RECT r{};
      GetWindowRect(h, &r);
      MapWindowPoints(nullptr, container, reinterpret_cast<POINT*>(&r), 2);
      EXPECT_EQ(r.left, At(p.x));
      EXPECT_EQ(r.top, At(p.y));
      if (p.width >= 0) {
        EXPECT_EQ(r.right - r.left, At(p.width));
      }
      if (p.height >= 0) {
        EXPECT_EQ(r.bottom - r.top, At(p.height));
      }
    }
  }
};

TEST_P(ProgramLayout, TheMainWindowWithNothingConfigured) {
  const Form& form = forms.MainWindow();
  Expect(form, 717, 429, kMainWindow);
  // Nothing beyond these is seen: the row of the two more boxes stays hidden.
  EXPECT_FALSE(IsWindowVisible(backend.WindowOf(form.control("chkNextMonitor"))));
  EXPECT_FALSE(IsWindowVisible(backend.WindowOf(form.control("chkClickThrough"))));
}

// Switched on, the two more boxes come in a row below everything else: the window grows and no
// control of its own moves. Switched off again, the window is as it was.
TEST_P(ProgramLayout, TheMoreSwitchesGrowTheMainWindowBelowAndMoveNothing) {
  const Form& form = forms.MainWindow();
  forms.program.extensions.moreSwitches = true;
  forms.main().FollowExtensions();
  Expect(form, 717, 482, kMainWindow);
  HWND window = backend.WindowOf(form);
  for (const char* box : {"chkNextMonitor", "chkClickThrough"}) {
    SCOPED_TRACE(box);
    HWND h = backend.WindowOf(form.control(box));
    EXPECT_TRUE(IsWindowVisible(h));
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_GE(r.top, At(429));
    EXPECT_LE(r.bottom, At(482));
  }
  forms.program.extensions.moreSwitches = false;
  forms.main().FollowExtensions();
  Expect(form, 717, 429, kMainWindow);
  EXPECT_FALSE(IsWindowVisible(backend.WindowOf(form.control("chkNextMonitor"))));
}

TEST_P(ProgramLayout, TheOptionsDialog) { Expect(forms.OptionsDialog(), 585, 254, kOptionsDialog); }

INSTANTIATE_TEST_SUITE_P(Dpi, ProgramLayout, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Dpi" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace pemka

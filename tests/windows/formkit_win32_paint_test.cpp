// Painting and layout: the 96-dpi table scaled, a change of DPI, colours from the models,
// pictures from the program's resources, and the handle wrappers' counts.

#include "formhelpers/input_helpers.h"
#include "foundation/win32/unique_handle.h"
#include "support/formkit_win32_fixture.h"

namespace pemka::formkit {
namespace {

using namespace win32_test;

// Each 144-dpi value is the 96-dpi value times 1.5, with halves rounded up: 717→1076, 429→644,
// 353→530, 41→62, and the font height -12→-18.
TEST_F(FormkitWin32, LayoutScalesTheNinetySixDpiTable) {
  struct Case {
    int dpi;
    int clientWidth, clientHeight;
    RECT frame;
    RECT check;  // inside the frame
    LONG fontHeight;
  } cases[] = {
      {96, 717, 429, {8, 8, 353, 381}, {12, 24, 162, 41}, -12},
      {144, 1076, 644, {12, 12, 530, 572}, {18, 36, 243, 62}, -18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    // A fresh Form for each case keeps the second case free of the models the first one laid out.
    form = std::make_unique<Form>("frmTest", backend);
    Open(c.dpi, false);
    EXPECT_EQ(backend.DpiOf(*form), c.dpi);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, c.clientWidth);
    EXPECT_EQ(client.bottom, c.clientHeight);
    RECT frame = RectInParent(W("fraOptions"));
    EXPECT_EQ(frame.left, c.frame.left);
    EXPECT_EQ(frame.top, c.frame.top);
    EXPECT_EQ(frame.right, c.frame.right);
    EXPECT_EQ(frame.bottom, c.frame.bottom);
    RECT check = RectInParent(W("chkTop"));
    EXPECT_EQ(check.left, c.check.left);
    EXPECT_EQ(check.top, c.check.top);
    EXPECT_EQ(check.right, c.check.right);
    EXPECT_EQ(check.bottom, c.check.bottom);
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(W("chkTop"), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    GetObjectW(font, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, c.fontHeight);
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    // The title label gets a bold variant; only its weight differs in the checks.
    auto bold = reinterpret_cast<HFONT>(SendMessageW(W("lblTitle"), WM_GETFONT, 0, 0));
    GetObjectW(bold, sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    DestroyWindow(window);
    // The handle is cleared after destruction so that nothing later uses the destroyed window.
    window = nullptr;
  }
}

TEST_F(FormkitWin32, ChangingTheDpiLaysEverythingOutAgain) {
  Open(96, false);
  // The font count is taken once the form has opened at 96 dpi. Equal counts after each DPI change
  // show that the old fonts were freed as the new ones were made.
  int fontsBefore = win32::LiveHandles(win32::HandleKind::Font);
  backend.SetFormDpi(*form, 144);
  EXPECT_EQ(backend.DpiOf(*form), 144);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 1076);
  EXPECT_EQ(client.bottom, 644);
  RECT frame = RectInParent(W("fraOptions"));
  EXPECT_EQ(frame.left, 12);
  // The frame's 96-dpi width of 345 gives 517.5→518, and its height of 373 gives 559.5→560.
  EXPECT_EQ(frame.right - frame.left, 518);
  EXPECT_EQ(frame.bottom - frame.top, 560);
  LOGFONTW lf{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(W("txtWidth"), WM_GETFONT, 0, 0)), sizeof lf,
             &lf);
  EXPECT_EQ(lf.lfHeight, -18);
  // The fonts for 96 dpi went: as many live as before.
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Font), fontsBefore);
  // A control moved by code afterwards is placed at the new DPI.
  form->control("cmdApply").SetBounds({500, 390, 100, 25});
  RECT button = RectInParent(W("cmdApply"));
  // SetBounds takes 96-dpi units even after the change: 500 × 1.5 = 750 and 390 × 1.5 = 585.
  EXPECT_EQ(button.left, 750);
  EXPECT_EQ(button.top, 585);

  // The system's DPI change message: the window takes the suggested rectangle.
  RECT suggested{50, 60, 950, 610};
  // WM_DPICHANGED carries the new X and Y DPI in the words of wParam, and lParam points to the
  // rectangle Windows suggests.
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(backend.DpiOf(*form), 120);
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 50);
  EXPECT_EQ(placed.top, 60);
  EXPECT_EQ(placed.right, 950);
  EXPECT_EQ(placed.bottom, 610);
  frame = RectInParent(W("fraOptions"));
  // At 120 dpi the factor is 1.25: 8→10, 345→431.25→431, and the font height -12→-15.
  EXPECT_EQ(frame.left, 10);
  EXPECT_EQ(frame.right - frame.left, 431);
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(W("txtWidth"), WM_GETFONT, 0, 0)), sizeof lf,
             &lf);
  EXPECT_EQ(lf.lfHeight, -15);
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Font), fontsBefore);
}

TEST_F(FormkitWin32, ColoursComeFromTheModels) {
  Open();
  // One DC serves every query. Before each message, ask resets the mode and both colours to
  // RGB(1,1,1), so each check sees only what the handler set.
  HDC dc = GetDC(window);
  COLORREF face = GetSysColor(COLOR_BTNFACE), white = GetSysColor(COLOR_WINDOW);
  auto ask = [&](UINT msg, const char* name) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(1, 1, 1));
    SetTextColor(dc, RGB(1, 1, 1));
    return reinterpret_cast<HBRUSH>(SendMessageW(
        GetParent(W(name)), msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(W(name))));
  };
  auto brushColor = [](HBRUSH b) {
    LOGBRUSH lb{};
    GetObjectW(b, sizeof lb, &lb);
    return lb.lbColor;
  };
  auto& label = form->control("lblTitle");
  label.SetForeColor(Color::Rgb(0, 0, 192));
  HBRUSH brush = ask(WM_CTLCOLORSTATIC, "lblTitle");
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 192));
  // With only a fore colour set, the background and the brush stay the button face.
  EXPECT_EQ(GetBkColor(dc), face);
  EXPECT_EQ(brushColor(brush), face);
  label.SetBackColor(Color::Rgb(10, 20, 30));
  brush = ask(WM_CTLCOLORSTATIC, "lblTitle");
  EXPECT_EQ(GetBkColor(dc), RGB(10, 20, 30));
  EXPECT_EQ(brushColor(brush), RGB(10, 20, 30));
  // Asking again with unchanged colours returns the same brush handle, so no new brush is made per
  // paint.
  EXPECT_EQ(ask(WM_CTLCOLORSTATIC, "lblTitle"), brush);  // cached

  // Controls show their container's colour; transparent labels draw no background.
  form->control("fraOptions").SetBackColor(Color::Window());
  // chkTop lies inside fraOptions, so it takes the frame's window colour.
  brush = ask(WM_CTLCOLORSTATIC, "chkTop");
  EXPECT_EQ(GetBkColor(dc), white);
  EXPECT_EQ(brushColor(brush), white);
  EXPECT_EQ(ask(WM_CTLCOLORSTATIC, "lblOnPicture"), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

  // Text boxes enabled and disabled by the helper: window colour, then the button face.
  auto& box = form->textBox("txtWidth");
  SetControlEnabled(box, false);
  EXPECT_FALSE(IsWindowEnabled(W("txtWidth")));
  // Windows asks with WM_CTLCOLORSTATIC for a disabled edit, and the answer is the button face.
  EXPECT_EQ(brushColor(ask(WM_CTLCOLORSTATIC, "txtWidth")), face);
  SetControlEnabled(box, true);
  EXPECT_EQ(brushColor(ask(WM_CTLCOLOREDIT, "txtWidth")), white);
  // Without any colour the system's default answer is left alone.
  LRESULT standard =
      DefWindowProcW(GetParent(W("txtHeight")), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(W("txtHeight")));
  // txtHeight has no colour in its model, so the answer must equal DefWindowProcW's.
  EXPECT_EQ(ask(WM_CTLCOLOREDIT, "txtHeight"), reinterpret_cast<HBRUSH>(standard));
  ReleaseDC(window, dc);
}

TEST_F(FormkitWin32, PicturesAreDrawnFromTheProgramsResources) {
  // The resources come with the test program; without them the test is skipped instead of failing.
  if (!HasResource(101, RT_GROUP_CURSOR) || !HasResource(201, RT_BITMAP))
    GTEST_SKIP() << "the test program carries no cursor 101 or bitmap 201";
  using win32::HandleKind;
  using win32::LiveHandles;
  int cursors = LiveHandles(HandleKind::Cursor), bitmaps = LiveHandles(HandleKind::Bitmap);
  Open();
  HWND img = W("imgFinder");
  COLORREF white = GetSysColor(COLOR_WINDOW);  // the picture box's colour shows through
  EXPECT_EQ(PixelsUnlike(img, white), 0);
  auto& image = form->picture("imgFinder");
  image.SetPicture(101);
  // Showing resource 101 keeps exactly one more cursor handle alive, and SetPicture(0) frees it
  // again.
  EXPECT_EQ(LiveHandles(HandleKind::Cursor), cursors + 1);
  int drawn = PixelsUnlike(img, white);
  EXPECT_GT(drawn, 20);
  image.SetBorder(true);
  // The border is drawn in pixels that differ from the background, so the count must grow.
  EXPECT_GT(PixelsUnlike(img, white), drawn);
  image.SetPicture(0);
  image.SetBorder(false);
  EXPECT_EQ(PixelsUnlike(img, white), 0);
  EXPECT_EQ(LiveHandles(HandleKind::Cursor), cursors);

  // The form's icon is the class icon of its window.
  if (HasResource(1, RT_GROUP_ICON)) {
    Form iconic("frmIcon", backend);
    iconic.clientArea = {0, 0, 100, 50};
    iconic.icon = 1;
    // The icon is set on the class of this form's window, while the test form's class has none, so
    // the two windows do not share one class icon.
    HWND h = backend.CreateFormWindow(iconic, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0);
    EXPECT_NE(GetClassLongPtrW(h, GCLP_HICON), 0);
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HICON), 0);
    DestroyWindow(h);
  }

  auto& box = form->picture("picBox");
  box.SetPicture(201);
  EXPECT_EQ(LiveHandles(HandleKind::Bitmap), bitmaps + 1);
  EXPECT_GT(PixelsUnlike(W("picBox"), white), 100);
  image.SetPicture(101);
  // Destroying the form window with pictures still shown must free both the cursor and the bitmap.
  DestroyWindow(window);
  EXPECT_EQ(LiveHandles(HandleKind::Cursor), cursors);
  EXPECT_EQ(LiveHandles(HandleKind::Bitmap), bitmaps);
}

TEST(FormkitWin32Handles, WrappersCountTheirHandles) {
  using namespace win32;
  int before = LiveHandles(HandleKind::Brush);
  {
    auto brush = Adopt<UniqueBrush>(CreateSolidBrush(RGB(1, 2, 3)));
    EXPECT_EQ(LiveHandles(HandleKind::Brush), before + 1);
    // Moving transfers ownership without adding a handle, so exactly one brush stays counted.
    UniqueBrush moved = std::move(brush);
    EXPECT_EQ(LiveHandles(HandleKind::Brush), before + 1);
    // Adopting a null handle gives an empty wrapper that tests false.
    auto none = Adopt<UniqueBrush>(nullptr);
    EXPECT_FALSE(none);
  }
  // Leaving the scope frees the one brush, and the empty and moved-from wrappers free nothing.
  EXPECT_EQ(LiveHandles(HandleKind::Brush), before);
  auto event = Adopt<UniqueHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // The expected count is absolute, so this event is the only kernel handle the counter may be
  // tracking at this point.
  EXPECT_EQ(LiveHandles(HandleKind::Kernel), 1);
  event.reset();
  EXPECT_EQ(LiveHandles(HandleKind::Kernel), 0);
  // INVALID_HANDLE_VALUE is treated as no handle, just like null.
  EXPECT_FALSE(Adopt<UniqueHandle>(INVALID_HANDLE_VALUE));
}

}  // namespace
}  // namespace pemka::formkit

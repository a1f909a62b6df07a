// Every control of every form lies inside its container (the form's client area for the top
// ones) at 96 dpi and scaled to 144 dpi, where the rounding of each edge may push a control that
// ends at its container's edge one pixel beyond it.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "dialogs/about_dialog.h"
#include "dialogs/options_dialog.h"
#include "main_form_fixture.h"
#include "support/headless_backend.h"

namespace pemka {
namespace {

void ExpectInside(const formkit::Form& form, int dpi) {
  for (const auto& c : form.controls()) {
    const formkit::Rect96 area = c->container() ? c->container()->bounds() : form.clientArea;
    const formkit::Rect96 room = formkit::Scale({0, 0, area.width, area.height}, dpi);
    const formkit::Rect96 r = formkit::Scale(c->bounds(), dpi);
    SCOPED_TRACE(form.name() + "." + c->name() + " at " + std::to_string(dpi) + " dpi");
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.width, room.width);
    EXPECT_LE(r.y + r.height, room.height);
  }
}

// The main window as the load leaves it: the tab pages are placed over the tab strip then.
TEST_F(MainFormTest, EveryControlLiesInsideItsContainer) {
  Load();
  for (int dpi : {96, 144}) ExpectInside(form(), dpi);
}

struct DialogLayout {
  const char* name;
  std::span<const formkit::LayoutRow> (*rows)();
  int width, height;
};

TEST(DialogLayouts, EveryControlLiesInsideItsContainer) {
  const DialogLayout dialogs[] = {
      {"frmOption", OptionsDialogControls, kOptionsClientWidth, kOptionsClientHeight},
      {"frmAbout", AboutDialogControls, kAboutClientWidth, kAboutClientHeight},
  };
  for (const DialogLayout& d : dialogs) {
    formkit::HeadlessBackend backend;
    formkit::Form form(d.name, backend);
    form.clientArea = {0, 0, d.width, d.height};
    form.Build(d.rows());
    for (int dpi : {96, 144}) ExpectInside(form, dpi);
  }
}

}  // namespace
}  // namespace pemka

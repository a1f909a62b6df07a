// Every control of every form lies inside its container (the form's client area for the top
// ones) at 96 dpi and scaled to 144 dpi, where the rounding of each edge may push a control that
// ends at its container's edge one pixel beyond it.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "dialogs/about_dialog.h"
#include "dialogs/extensions_dialog.h"
#include "dialogs/options_dialog.h"
#include "main_form_fixture.h"
#include "presets/presets_dialog.h"
#include "support/headless_backend.h"

namespace pemka {
namespace {

// Shown, and in a container that is shown: a control hidden with its container (the tab page not
// chosen, the row of boxes the window has no room for while they are off) is not seen.
bool Shown(const formkit::Control& c) {
  for (const formkit::Control* up = &c; up; up = up->container())
    if (!up->visible()) return false;
  return true;
}

void ExpectInside(const formkit::Form& form, int dpi) {
  for (const auto& c : form.controls()) {
    if (!Shown(*c)) continue;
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

// The main window as the load leaves it (the tab pages are placed over the tab strip then), on
// either page, with nothing configured and with the row of the two more boxes.
TEST_F(MainFormTest, EveryControlLiesInsideItsContainer) {
  for (const bool more : {false, true}) {
    SCOPED_TRACE(more ? "with the two more boxes" : "nothing configured");
    SetUp();
    if (more) options.Set("APP", "MORE_SWITCHES", "1");
    Load();
    EXPECT_EQ(form().clientArea.height, more ? 482 : 429);
    EXPECT_EQ(Shown(form().control("chkNextMonitor")), more);
    for (int tab : {kTabList, kTabDrag}) {
      tabs->UserSelect(tab);
      for (int dpi : {96, 144}) ExpectInside(form(), dpi);
    }
  }
}

struct DialogLayout {
  const char* name;
  std::span<const formkit::LayoutRow> (*rows)();
  int width, height;
};

TEST(DialogLayouts, EveryControlLiesInsideItsContainer) {
  const DialogLayout dialogs[] = {
      {"frmOption", OptionsDialogControls, kOptionsClientWidth, kOptionsClientHeight},
      {"frmExtensions", ExtensionsDialogControls, kExtensionsClientWidth, kExtensionsClientHeight},
      {"frmAbout", AboutDialogControls, kAboutClientWidth, kAboutClientHeight},
      {"frmPresets", PresetsDialogControls, kPresetsClientWidth, kPresetsClientHeight},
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

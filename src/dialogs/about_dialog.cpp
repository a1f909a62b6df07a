#include "dialogs/about_dialog.h"

#include "foundation/win_constants.h"

namespace pemka {

using formkit::Kind;
using formkit::LayoutRow;
using namespace formkit;  // the layout flags

namespace {

// Labels size themselves to their text; the blue ones draw on the dialog's own background.
const LayoutRow kControls[] = {
    {"Image1", Kind::Image, nullptr, {16, 16, 32, 32}},
    {"lblApp(0)",
     Kind::Label,
     nullptr,
     {64, 16, 0, 33},
     "",
     "",
     kTransparent | kAutoSize,
     "Tahoma",
     20.25},
    {"lblApp(1)",
     Kind::Label,
     nullptr,
     {132, 24, 0, 24},
     "",
     "",
     kTransparent | kAutoSize,
     "Tahoma",
     14.25},
    {"lblURL", Kind::Image, nullptr, {256, 12, 100, 40}, "", "Ostrel Webサイトを表示します"},
    {"Label1",
     Kind::Label,
     nullptr,
     {47, 60, 0, 14},
     "Copyright (C) 2026 Pemka",
     "",
     kTransparent | kAutoSize,
     nullptr,
     9.75},
    {"lblMail",
     Kind::Label,
     nullptr,
     {8, 100, 0, 14},
     "作者: Pemka 開発チーム",
     "作者へメールを送ります",
     kTransparent | kAutoSize | kUnderline,
     nullptr,
     9.75},
    {"cmdReadme", Kind::Button, nullptr, {152, 96, 117, 25}, "READMEを表示(&R)"},
    {"cmdClose", Kind::Button, nullptr, {276, 96, 81, 25}, "閉じる(&X)", "", kDefault},
};

constexpr std::uint32_t kBlue = 0x00FF0000;  // 0x00BBGGRR

}  // namespace

std::span<const LayoutRow> AboutDialogControls() { return kControls; }

std::string VersionText(ProgramVersion v) {
  return "Version " + std::to_string(v.major) + "." + std::to_string(v.minor) +
         std::to_string(v.revision);
}

AboutDialog::AboutDialog(const AboutContext& context, formkit::FormBackend& backend)
    : context_(context), form_("frmAbout", backend) {
  form_.clientArea = {0, 0, kAboutClientWidth, kAboutClientHeight};
  form_.Build(AboutDialogControls());
  const formkit::Form& f = form_;
  for (const char* name : {"lblApp(0)", "lblApp(1)", "Label1", "lblMail"})
    f.label(name).SetForeColor(formkit::Color{formkit::Color::Source::Rgb, kBlue});
  f.picture("Image1").SetPicture(kIdiProgram);
  f.picture("lblURL").SetPicture(kIdbBanner);

  f.button("cmdClose").onClick = [this] {
    RestoreTopMost();
    form_.Close();
  };
  // The close box and Alt+F4; there is no cancel button, so Esc leaves the dialog open.
  form_.onQueryUnload = [this] { RestoreTopMost(); };
  f.button("cmdReadme").onClick = [this] { ShowReadme(context_, form_); };
  f.picture("lblURL").onClick = [this] {
    ShellOpen(context_.shell, form_, context_.webAddress, 0);
  };
  f.label("lblMail").onClick = [this] {
    ShellOpen(context_.shell, form_, "mailto:" + context_.mailAddress, 0);
  };
}

void AboutDialog::Load() {
  const formkit::Form& f = form_;
  form_.caption = context_.mainCaption;
  f.label("lblApp(0)").SetText(context_.program.productName);
  f.label("lblApp(1)").SetText(VersionText(kProgramVersion));
  f.picture("lblURL").SetMouseIcon(kIdcHand);
  f.label("lblMail").SetMouseIcon(kIdcHand);
}

void AboutDialog::RestoreTopMost() {
  if (context_.program.flgTopMost)
    context_.windows.SetWindowPos(context_.mainWindow, win::kHwndTopmost, 0, 0, 0, 0,
                                  win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow);
}

void ShowAboutDialog(const AboutContext& context, formkit::FormBackend& backend,
                     formkit::Form* owner) {
  WindowSystem& windows = context.windows;
  if (context.program.flgTopMost)
    windows.SetWindowPos(context.mainWindow, win::kHwndNoTopmost, 0, 0, 0, 0,
                         win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow);
  if (windows.IsIconic(context.mainWindow)) windows.ShowWindow(context.mainWindow, win::kSwRestore);
  AboutDialog dialog(context, backend);
  dialog.Load();
  dialog.form().ShowModal(owner);
}

void ShowReadme(const AboutContext& context, formkit::FormServices& ui) {
  ShellOpen(context.shell, ui, context.programFolder + "\\README.TXT", 0);
}

}  // namespace pemka

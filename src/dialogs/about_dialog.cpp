#include "dialogs/about_dialog.h"

#include "dialogs/owner_window.h"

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
    // The version a little further right than it once stood: "Pemka" in Tahoma 20.25 point is
    // about 78 pixels wide and would cover its first letter.
    {"lblApp(1)",
     Kind::Label,
     nullptr,
     {146, 24, 0, 24},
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

// The names a screen reader gives the two pictures.
const formkit::AccessibleNameRow kAccessibleNames[] = {
    {"Image1", "プログラムのアイコン"},
    {"lblURL", "Webサイト"},
};

constexpr std::uint32_t kBlue = 0x00FF0000;  // 0x00BBGGRR

}  // namespace

std::span<const LayoutRow> AboutDialogControls() { return kControls; }

std::string VersionText(ProgramVersion v) {
  return "Version " + std::to_string(v.major) + "." + std::to_string(v.minor) +
         std::to_string(v.revision);
}

namespace {

formkit::Form& Built(formkit::Form& form) {
  form.clientArea = {0, 0, kAboutClientWidth, kAboutClientHeight};
  form.Build(AboutDialogControls());
  form.SetAccessibleNames(kAccessibleNames);
  return form;
}

}  // namespace

AboutDialog::Controls AboutDialog::Bind(const formkit::Form& f) {
  return {
      .Image1 = f.picture("Image1"),
      .lblApp = {{&f.label("lblApp(0)"), &f.label("lblApp(1)")}},
      .lblURL = f.picture("lblURL"),
      .Label1 = f.label("Label1"),
      .lblMail = f.label("lblMail"),
      .cmdReadme = f.button("cmdReadme"),
      .cmdClose = f.button("cmdClose"),
  };
}

AboutDialog::AboutDialog(const AboutContext& context, formkit::FormBackend& backend)
    : context_(context), form_("frmAbout", backend), c_(Bind(Built(form_))) {
  const formkit::Color blue{formkit::Color::Source::Accent, kBlue};
  for (formkit::Label* label : {&c_.lblApp[0], &c_.lblApp[1], &c_.Label1, &c_.lblMail})
    label->SetForeColor(blue);
  // Tahoma has no Japanese character set: asked with it, the system would draw another font.
  for (formkit::Label* label : {&c_.lblApp[0], &c_.lblApp[1]}) {
    formkit::Font font = *label->font();
    font.charset = 0;  // ANSI_CHARSET
    label->set_font(font);
  }
  c_.Image1.SetPicture(kIdiProgram);
  c_.lblURL.SetPicture(kIdbBanner);
  c_.cmdClose.onClick = [this] {
    RestoreTopMost();
    form_.Close();
  };
  // The close box and Alt+F4; there is no cancel button, so Esc leaves the dialog open.
  form_.onQueryUnload = [this] { RestoreTopMost(); };
  c_.cmdReadme.onClick = [this] { ShowReadme(context_, form_); };
  c_.lblURL.onClick = [this] { ShellOpen(context_.shell, form_, context_.webAddress, 0); };
  c_.lblMail.onClick = [this] {
    ShellOpen(context_.shell, form_, "mailto:" + context_.mailAddress, 0);
  };
}

void AboutDialog::Load() {
  form_.caption = context_.mainCaption;
  c_.lblApp[0].SetText(context_.program.productName);
  c_.lblApp[1].SetText(VersionText(kProgramVersion));
  c_.lblURL.SetMouseIcon(kIdcHand);
  c_.lblMail.SetMouseIcon(kIdcHand);
}

void AboutDialog::RestoreTopMost() {
  RestoreOwnerTopMost(context_.program, context_.windows, context_.mainWindow);
}

void ShowAboutDialog(const AboutContext& context, formkit::FormBackend& backend,
                     formkit::Form* owner) {
  PrepareOwnerForDialog(context.program, context.windows, context.mainWindow);
  AboutDialog dialog(context, backend);
  dialog.Load();
  dialog.form().ShowModal(owner);
}

void ShowReadme(const AboutContext& context, formkit::FormServices& ui) {
  ShellOpen(context.shell, ui, context.programFolder + "\\README.TXT", 0);
}

}  // namespace pemka

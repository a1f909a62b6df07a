// The presets dialog on the headless backend over the loaded main window, with the presets file
// in a folder of its own: presets saved from the panel, renamed, moved, deleted and loaded back;
// the hotkey fields' rules; what Set writes and Cancel does not.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "case_names.h"
#include "formhelpers/input_helpers.h"
#include "main_form_fixture.h"
#include "presets/hotkey_actions.h"
#include "presets/presets_dialog.h"

namespace pemka {
namespace {

using formkit::kAltKey;
using formkit::kCtrlKey;
using formkit::kShiftKey;

class PresetsDialogTest : public MainFormTest {
 protected:
  std::string folder;
  std::unique_ptr<PresetStore> store;
  std::vector<PresetBook> saved;
  std::vector<Hotkey> heldByOthers;
  std::optional<bool> startup = false;  // none: the system has no such switch
  std::vector<bool> startupSet;
  bool startupRefused = false;

  void SetUp() override {
    MainFormTest::SetUp();
    SuppressWarnings();
    Load();
    char name[] = "/tmp/pemka-presets-dialog-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = std::string(name) + "/";
    store = std::make_unique<PresetStore>(SystemFiles(), folder);
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

  PresetsContext Context() {
    PresetsContext c{.program = program,
                     .windows = desktop,
                     .mainWindow = self,
                     .panel = &main->controls().settings,
                     .store = store.get(),
                     .heldElsewhere =
                         [this](Hotkey key) {
                           return std::find(heldByOthers.begin(), heldByOthers.end(), key) !=
                                  heldByOthers.end();
                         },
                     .saved = [this](const PresetBook& book) { saved.push_back(book); }};
    if (startup) {
      c.startsWithWindows = [this] { return *startup; };
      c.setStartWithWindows = [this](bool on) {
        startupSet.push_back(on);
        return !startupRefused;
      };
    }
    return c;
  }
  // Opens the dialog; `user` plays the user's part while it is shown.
  void Open(std::function<void(formkit::Form&)> user) {
    backend.onModal = std::move(user);
    ShowPresetsDialog(Context(), backend, &main->form());
  }
  std::string FileText() {
    std::ifstream in(folder + kPresetFileName, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& text) {
    std::ofstream(folder + kPresetFileName, std::ios::binary) << text;
  }
  PresetBook FileBook() {
    PresetTextRead read = ReadPresetText(FileText());
    EXPECT_TRUE(read.book.has_value()) << FileText();
    return read.book.value_or(PresetBook{});
  }
  bool Closed(formkit::Form& f) {
    return std::find(backend.closed.begin(), backend.closed.end(), &f) != backend.closed.end();
  }

  // The user's actions on the dialog.
  static void Name(formkit::Form& d, const std::string& text) {
    d.textBox("txtName").UserSetText(text);
  }
  static void Click(formkit::Form& d, const char* button) { d.button(button).UserClick(); }
  static void Choose(formkit::Form& d, int row) { d.list("lstPresets").UserSetListIndex(row); }
  static void Press(formkit::Form& d, const char* box, int key, int shift) {
    d.get<formkit::HotkeyBox>(box).UserPressKey(key, shift);
  }
  static std::vector<std::string> Rows(formkit::Form& d) { return d.list("lstPresets").items(); }
  // The panel typed to a size, as the user types it.
  void PanelTyped(const char* width, const char* height) {
    form().option("optSelect(0)").UserSelect();
    UserType("txtWidth", width);
    UserType("txtHeight", height);
  }
};

// The whole round: two presets saved from two panel states, one renamed, moved up, given a
// hotkey, another deleted, a third loaded back into the panel; Set writes exactly that.
TEST_F(PresetsDialogTest, PresetsSavedRenamedMovedAndDeletedAreWhatSetWrites) {
  Open([&](formkit::Form& d) {
    EXPECT_TRUE(Rows(d).empty());
    EXPECT_FALSE(d.button("cmdDelete").enabled());
    PanelTyped("1280", "720");
    Name(d, "  録画 🎬  ");
    Click(d, "cmdAdd");
    PanelTyped("800", "600");
    UserCheck("chkCentering", 1);
    Name(d, "資料");
    Click(d, "cmdAdd");
    Name(d, "削除するもの");
    Click(d, "cmdAdd");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"録画 🎬", "資料", "削除するもの"}));
    EXPECT_EQ(d.list("lstPresets").listIndex(), 2) << "the new preset is chosen";
    EXPECT_FALSE(d.button("cmdDown").enabled());

    Click(d, "cmdDelete");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"録画 🎬", "資料"}));
    EXPECT_EQ(d.list("lstPresets").listIndex(), 1);
    EXPECT_EQ(d.textBox("txtName").text(), "資料");
    EXPECT_EQ(d.label("lblSummary").text(), "800*600、中央へ移動");
    Name(d, "資料 800");
    Click(d, "cmdRename");
    Press(d, "hkyPreset", '2', kCtrlKey | kAltKey);
    Click(d, "cmdUp");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"資料 800\tCtrl+Alt+2", "録画 🎬"}));
    EXPECT_FALSE(d.button("cmdUp").enabled());
    EXPECT_TRUE(saved.empty()) << "nothing is written before Set";
    EXPECT_EQ(FileText(), "");
    Click(d, "cmdSet");
    EXPECT_TRUE(Closed(d));
  });
  ASSERT_EQ(saved.size(), 1u);
  const PresetBook book = FileBook();
  EXPECT_EQ(book, saved.front());
  ASSERT_EQ(book.presets.size(), 2u);
  EXPECT_EQ(book.presets[0].name, "資料 800");
  EXPECT_EQ(book.presets[0].hotkey, (Hotkey{'2', kModControl | kModAlt}));
  EXPECT_EQ(book.presets[0].move, PresetMove::Centre);
  EXPECT_EQ(PresetChange(book.presets[0]).width, 800);
  EXPECT_EQ(book.presets[1].name, "録画 🎬");
  EXPECT_EQ(BuildAdjustment(desktop, 0, PresetChange(book.presets[1]), WorkAreaOf::Primary)
                .adjustment.height,
            720);
  EXPECT_EQ(book.presets[1].move, PresetMove::Keep);
}

// Overwriting takes the panel's state and keeps the name and the hotkey; loading puts a preset
// back into the panel.
TEST_F(PresetsDialogTest, OverwriteKeepsNameAndKeyAndLoadPutsThePresetIntoThePanel) {
  Open([&](formkit::Form& d) {
    PanelTyped("640", "360");
    Name(d, "小");
    Click(d, "cmdAdd");
    Press(d, "hkyPreset", 0x70, 0);  // F1 alone
    PanelTyped("1000", "700");
    UserCheck("chkAlwaysTop", 1);
    Click(d, "cmdOverwrite");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"小\tF1"}));
    EXPECT_EQ(d.label("lblSummary").text(), "1000*700、常に前面");

    PanelTyped("320", "200");
    UserCheck("chkAlwaysTop", 0);
    Click(d, "cmdLoad");
    Click(d, "cmdSet");
  });
  const PresetBook book = FileBook();
  ASSERT_EQ(book.presets.size(), 1u);
  const Preset& p = book.presets[0];
  EXPECT_EQ(p.name, "小");
  EXPECT_EQ(p.hotkey, (Hotkey{0x70, 0}));
  EXPECT_EQ(p.width, "1000");
  EXPECT_TRUE(p.alwaysOnTop);
  // The panel shows the preset again.
  Preset back = CapturePreset(main->controls().settings, program.sizeBasis);
  back.name = p.name, back.hotkey = p.hotkey;
  EXPECT_EQ(back, p);
}

TEST_F(PresetsDialogTest, CancelWritesNothingAfterChanges) {
  Open([&](formkit::Form& d) {
    Name(d, "小");
    Click(d, "cmdAdd");
    Click(d, "cmdCancel");
    EXPECT_TRUE(Closed(d));
  });
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(FileText(), "");
}

TEST_F(PresetsDialogTest, CancelAndTheCloseBoxWriteNothingAndLeaveTheFileAsItWas) {
  PresetBook book;
  book.presets.push_back(Preset{.name = "A"});
  ASSERT_TRUE(store->Save(book));
  const std::string before = FileText();
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    Open([&](formkit::Form& d) {
      Click(d, "cmdDelete");
      d.check("chkCloseToTray").UserSetValue(1);
      if (closeBox)
        d.onQueryUnload();
      else
        Click(d, "cmdCancel");
    });
  }
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(FileText(), before);
}

struct NameCase {
  const char* label;
  const char* button;  // cmdAdd or cmdRename (of the first preset, "A")
  const char* typed;
  const char* says;  // the message; nullptr: taken
};

class PresetNameTest : public PresetsDialogTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PresetNameTest, ANameMustBeGivenAndBeNoOtherPresets) {
  const NameCase& c = GetParam();
  PresetBook book;
  book.presets = {Preset{.name = "A"}, Preset{.name = "B"}};
  ASSERT_TRUE(store->Save(book));
  Open([&](formkit::Form& d) {
    Name(d, c.typed);
    Click(d, c.button);
    if (c.says) {
      ASSERT_EQ(backend.messageBoxes.size(), 1u);
      EXPECT_NE(backend.messageBoxes[0].text.find(c.says), std::string::npos)
          << backend.messageBoxes[0].text;
      EXPECT_EQ(backend.focused, &d.control("txtName"));
      EXPECT_EQ(Rows(d), (std::vector<std::string>{"A", "B"}));
    } else {
      EXPECT_TRUE(backend.messageBoxes.empty()) << backend.messageBoxes[0].text;
    }
    Click(d, "cmdCancel");
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresetNameTest,
    ::testing::Values(NameCase{"add empty", "cmdAdd", "", "名前を入力"},
                      NameCase{"add blanks only", "cmdAdd", " \t\u3000 ", "名前を入力"},
                      NameCase{"add taken", "cmdAdd", "B", "「B」という名前"},
                      NameCase{"add taken with blanks", "cmdAdd", " A ", "「A」という名前"},
                      NameCase{"add new", "cmdAdd", "C", nullptr},
                      NameCase{"rename empty", "cmdRename", "", "名前を入力"},
                      NameCase{"rename to another's", "cmdRename", "B", "「B」という名前"},
                      NameCase{"rename to its own", "cmdRename", "A", nullptr}),
    [](const auto& info) { return CaseName(info.param.label); });

TEST_F(PresetsDialogTest, APanelWhoseSizeIsNoNumberIsNotSaved) {
  Open([&](formkit::Form& d) {
    PanelTyped("12a", "480");
    Name(d, "壊れた");
    Click(d, "cmdAdd");
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].text, kWidthNotNumber);
    EXPECT_TRUE(Rows(d).empty());
    // A size that is kept is not read.
    UserCheck("chkNoChangeWindowSize", 1);
    Click(d, "cmdAdd");
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"壊れた"}));
    Click(d, "cmdCancel");
  });
}

// The hotkey fields: a key without Ctrl or Alt (other than F1..F24) and a key another preset or
// action has are refused with a notice and the field shows the key it had; a key another program
// holds is kept and named in a notice.
struct KeyCase {
  const char* label;
  const char* box;  // hkyPreset (of preset "B") or hkyAction (of the first action)
  int key, shift;
  bool kept;
  const char* says;  // part of the notice; "" no notice
};

class HotkeyFieldTest : public PresetsDialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HotkeyFieldTest, TheFieldsRulesHold) {
  const KeyCase& c = GetParam();
  PresetBook book;
  book.presets = {Preset{.name = "A", .hotkey = {'1', kModControl | kModAlt}},
                  Preset{.name = "B", .hotkey = {'9', kModControl | kModAlt}}};
  book.key(HotkeyAction::Undo) = {'Z', kModControl | kModAlt};
  ASSERT_TRUE(store->Save(book));
  heldByOthers = {{'H', kModControl | kModShift}};
  const bool preset = std::string(c.box) == "hkyPreset";
  Open([&](formkit::Form& d) {
    if (preset) Choose(d, 1);
    auto& box = d.get<formkit::HotkeyBox>(c.box);
    const int keyBefore = box.key();
    backend.notices.clear();
    Press(d, c.box, c.key, c.shift);
    if (c.kept) {
      EXPECT_EQ(box.key(), c.key);
    } else {
      EXPECT_EQ(box.key(), keyBefore) << "the field shows the key it had";
    }
    const std::string notice = backend.notices.empty() ? "" : backend.notices.back().text;
    if (*c.says) {
      EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
      EXPECT_EQ(backend.notices.back().anchor, c.box);
    } else {
      EXPECT_EQ(notice, "");
    }
    Click(d, "cmdSet");
  });
  const PresetBook written = FileBook();
  const Hotkey now = preset ? written.presets.at(1).hotkey : written.actionKeys[0];
  EXPECT_EQ(now.key, c.kept ? c.key : preset ? '9' : 0);
}

// The dialog's own keys never reach a hotkey field (the Win32 backend leaves them to the dialog):
// Alt with a caption's letter, Space or F4, and Tab, Enter and Esc. In a field a modifier alone
// changes nothing (a Shift+Tab out of it leaves its key), Backspace alone takes the key away.
TEST_F(PresetsDialogTest, TheDialogsOwnKeysAreNotTheFieldsAndAModifierAloneChangesNothing) {
  PresetBook book;
  book.presets = {Preset{.name = "A", .hotkey = {'1', kModControl | kModAlt}},
                  Preset{.name = "B", .hotkey = {'9', kModControl | kModAlt}}};
  ASSERT_TRUE(store->Save(book));
  Open([&](formkit::Form& d) {
    struct {
      int key, shift;
      bool dialogs;
    } const keys[] = {
        {'G', kAltKey, true},   {'S', kAltKey, true},   {'S', kAltKey | kShiftKey, true},
        {' ', kAltKey, true},   {0x73, kAltKey, true},  {0x09, kShiftKey, true},
        {0x0D, kCtrlKey, true}, {0x1B, 0, true},        {'G', kCtrlKey | kAltKey, false},
        {'F', kAltKey, false},  {'7', kAltKey, false},  {0x70, 0, false},
        {'S', kCtrlKey, false}, {' ', kCtrlKey, false},
    };
    for (const auto& k : keys)
      EXPECT_EQ(d.UsesKey(k.key, k.shift), k.dialogs) << k.key << " with " << k.shift;

    Choose(d, 0);
    for (int modifier : {0x10, 0x11, 0x12, 0xA0, 0xA5, 0x5B}) {
      Press(d, "hkyPreset", modifier, kShiftKey | kCtrlKey | kAltKey);
      EXPECT_EQ(d.get<formkit::HotkeyBox>("hkyPreset").key(), '1') << modifier;
    }
    EXPECT_EQ(Rows(d).at(0), "A\tCtrl+Alt+1");
    Press(d, "hkyPreset", 0x08, 0);
    EXPECT_EQ(Rows(d).at(0), "A");
    Choose(d, 1);
    Press(d, "hkyPreset", 0x08, kCtrlKey | kAltKey);  // with modifiers Backspace is a key
    EXPECT_EQ(d.get<formkit::HotkeyBox>("hkyPreset").key(), 0x08);
    Click(d, "cmdSet");
  });
  EXPECT_TRUE(FileBook().presets.at(0).hotkey.empty());
}

// What the layouts dialog's OK changed is written at once, with the file as it stood: a Cancel
// of the presets dialog afterwards keeps the layouts and drops the presets dialog's own changes;
// its Set then writes both.
TEST_F(PresetsDialogTest, TheLayoutsDialogsOkWritesItsLayoutsAtOnce) {
  PresetBook book;
  book.presets = {Preset{.name = "A"}};
  ASSERT_TRUE(store->Save(book));
  const WindowLayout layout{.name = "仕事", .windows = {LayoutWindow{.program = "a.exe"}}};
  int opened = 0;
  auto context = Context();
  context.showLayouts = [&](PresetBook& copy, formkit::Form&) {
    ++opened;
    if (opened == 1) copy.layouts.push_back(layout);  // OK after a capture
  };
  backend.onModal = [&](formkit::Form& d) {
    Name(d, "B");
    Click(d, "cmdAdd");
    Click(d, "cmdLayouts");
    EXPECT_EQ(FileBook().layouts, std::vector<WindowLayout>{layout});
    EXPECT_EQ(FileBook().presets.size(), 1u) << "the new preset waits for Set";
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].layouts, std::vector<WindowLayout>{layout}) << "the resident has them";
    Click(d, "cmdLayouts");  // closed with nothing changed: nothing written
    EXPECT_EQ(saved.size(), 1u);
    Click(d, "cmdCancel");
  };
  ShowPresetsDialog(context, backend, &main->form());
  EXPECT_EQ(FileBook().layouts, std::vector<WindowLayout>{layout});
  EXPECT_EQ(FileBook().presets.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotkeyFieldTest,
    ::testing::Values(
        KeyCase{"preset with ctrl alt", "hkyPreset", 'P', kCtrlKey | kAltKey, true, ""},
        KeyCase{"preset f key alone", "hkyPreset", 0x7B, 0, true, ""},
        KeyCase{"preset letter alone", "hkyPreset", 'P', 0, false, "Ctrl か Alt"},
        KeyCase{"preset shift letter", "hkyPreset", 'P', kShiftKey, false, "Ctrl か Alt"},
        KeyCase{"preset another presets key", "hkyPreset", '1', kCtrlKey | kAltKey, false,
                "プリセット「A」"},
        KeyCase{"preset an actions key", "hkyPreset", 'Z', kCtrlKey | kAltKey, false,
                "「元に戻す」"},
        KeyCase{"preset held by another program", "hkyPreset", 'H', kCtrlKey | kShiftKey, true,
                "Ctrl+Shift+H は他のプログラム"},
        KeyCase{"action with alt", "hkyAction", 0x26, kAltKey, true, ""},
        KeyCase{"action a presets key", "hkyAction", '9', kCtrlKey | kAltKey, false,
                "プリセット「B」"}),
    [](const auto& info) { return CaseName(info.param.label); });

TEST_F(PresetsDialogTest, ActionKeysFollowTheChosenActionAndNoneTakesAKeyAway) {
  Open([&](formkit::Form& d) {
    auto& action = d.list("cmbAction");
    ASSERT_EQ(action.count(), static_cast<int>(kHotkeyActionCount));
    EXPECT_EQ(action.List(3), "元に戻す");
    action.UserSetListIndex(2);
    Press(d, "hkyAction", 'T', kCtrlKey | kAltKey);
    action.UserSetListIndex(3);
    EXPECT_EQ(d.get<formkit::HotkeyBox>("hkyAction").key(), 0);
    Press(d, "hkyAction", 'U', kCtrlKey | kAltKey);
    action.UserSetListIndex(2);
    EXPECT_EQ(d.get<formkit::HotkeyBox>("hkyAction").key(), 'T');
    Click(d, "cmdNoActionKey");
    Click(d, "cmdSet");
  });
  const PresetBook book = FileBook();
  EXPECT_TRUE(book.key(HotkeyAction::ToggleTopmost).empty());
  EXPECT_EQ(book.key(HotkeyAction::Undo), (Hotkey{'U', kModControl | kModAlt}));
}

// Starting with Windows is switched on Set only when it changed; a refusal is told.
TEST_F(PresetsDialogTest, StartingWithWindowsIsSwitchedOnSetOnly) {
  struct Case {
    bool was, checked, refused, cancel;
    std::vector<bool> set;
    bool message;
  } const cases[] = {
      {false, true, false, false, {true}, false}, {true, false, false, false, {false}, false},
      {true, true, false, false, {}, false},      {false, true, false, true, {}, false},
      {false, true, true, false, {true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.was << c.checked << c.refused << c.cancel);
    startup = c.was;
    startupRefused = c.refused;
    startupSet.clear();
    backend.messageBoxes.clear();
    Open([&](formkit::Form& d) {
      EXPECT_EQ(d.check("chkStartup").checked(), c.was);
      EXPECT_TRUE(d.check("chkStartup").enabled());
      d.check("chkStartup").UserSetValue(c.checked ? 1 : 0);
      Click(d, c.cancel ? "cmdCancel" : "cmdSet");
      EXPECT_TRUE(Closed(d));
    });
    EXPECT_EQ(startupSet, c.set);
    EXPECT_EQ(backend.messageBoxes.size(), c.message ? 1u : 0u);
  }
  startup.reset();
  Open([&](formkit::Form& d) {
    EXPECT_FALSE(d.check("chkStartup").enabled());
    Click(d, "cmdCancel");
  });
}

TEST_F(PresetsDialogTest, CloseToTrayIsThePresetFilesSetting) {
  Open([&](formkit::Form& d) {
    EXPECT_FALSE(d.check("chkCloseToTray").checked());
    d.check("chkCloseToTray").UserSetValue(1);
    Click(d, "cmdSet");
  });
  EXPECT_TRUE(FileBook().closeToTray);
  Open([&](formkit::Form& d) {
    EXPECT_TRUE(d.check("chkCloseToTray").checked());
    Click(d, "cmdCancel");
  });
}

// A file this version may not write (a later version's) is named at the opening; Set then says
// it cannot write and the dialog stays open.
TEST_F(PresetsDialogTest, AFileThatMayNotBeWrittenKeepsTheDialogOpenOnSet) {
  const std::string later = "[Pemka]\nversion=9\n";
  WriteFile(later);
  Open([&](formkit::Form& d) {
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_NE(backend.messageBoxes[0].text.find("新しいバージョン"), std::string::npos);
    Name(d, "A");
    Click(d, "cmdAdd");
    Click(d, "cmdSet");
    ASSERT_EQ(backend.messageBoxes.size(), 2u);
    EXPECT_EQ(backend.messageBoxes[1].text, kPresetFileNotWritten);
    EXPECT_FALSE(Closed(d));
    Click(d, "cmdCancel");
  });
  EXPECT_EQ(FileText(), later);
  EXPECT_TRUE(saved.empty());
}

TEST_F(PresetsDialogTest, TheMainWindowLeavesTheTopmostBandWhileTheDialogIsOpen) {
  program.flgTopMost = true;
  desktop.At(self).exStyle |= win::kWsExTopmost;
  for (const char* button : {"cmdSet", "cmdCancel"}) {
    SCOPED_TRACE(button);
    Open([&](formkit::Form& d) {
      EXPECT_FALSE(desktop.At(self).exStyle & win::kWsExTopmost);
      Click(d, button);
    });
    EXPECT_TRUE(desktop.At(self).exStyle & win::kWsExTopmost);
  }
}

TEST(PresetSummaryTest, SaysWhatThePresetDoes) {
  struct Case {
    Preset preset;
    const char* says;
  } const cases[] = {
      {{.sizeMode = 0, .width = "1280", .height = "720", .basis = SizeBasis::ClientArea},
       "1280*720(クライアント領域)"},
      {{.sizeMode = 1, .resolutionRow = 2, .move = PresetMove::Corner, .alwaysOnTop = true},
       "XGA 1024*768、左上へ移動、常に前面"},
      {{.sizeMode = 2, .patternRow = 0, .basis = SizeBasis::VisibleFrame},
       "作業領域の縦 2分の1(見える枠)"},
      {{.move = PresetMove::Centre, .forced = true, .show = PresetShow::Maximize}, "最大化、強制"},
      {{.keepSize = true, .translucent = true, .level = 200}, "サイズはそのまま、透明度200"},
  };
  for (const Case& c : cases) EXPECT_EQ(PresetSummary(c.preset), c.says);
}

}  // namespace
}  // namespace pemka

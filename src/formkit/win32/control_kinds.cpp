// The kinds of control, one row each: the window a kind is made of, its styles, and the handlers
// that make it behave (found in control_output.cpp, control_input.cpp and paint_layout.cpp).
// A new kind is a new row here.
#include "formkit/win32/form_state.h"

#include <commctrl.h>

namespace pemka::formkit::win32_detail {

namespace {

// Frames and picture boxes share this class and draw themselves; OwnControlClasses registers it
// once.
constexpr wchar_t kContainerClass[] = L"PemkaContainer";
// Images and shapes share this class; ReportMouse makes their clicks and double clicks, which the
// system's controls would otherwise send.
constexpr wchar_t kImageClass[] = L"PemkaImage";
// A drop-down list opens this many 96-dpi pixels below its closed box.
constexpr int kDropHeight96 = 8 * 16;

// List boxes report double clicks and follow their top row: ListCommand and FillList read
// LB_GETTOPINDEX only when the last field is true.
constexpr ListMessages kListBoxMessages{
    LB_RESETCONTENT, LB_INITSTORAGE, LB_ADDSTRING, LB_SETCURSEL,
    LB_GETCURSEL,    LBN_SELCHANGE,  LBN_DBLCLK,   true,
};
// A dropped list has no double-click notification (0, which ListCommand skips) and no top row to
// keep.
constexpr ListMessages kDropDownMessages{
    CB_RESETCONTENT, CB_INITSTORAGE, CB_ADDSTRING, CB_SETCURSEL, CB_GETCURSEL, CBN_SELCHANGE, 0,
    false,
};

// The first button of a group starts it; Tab stops once per group, at its chosen button.
DWORD OptionButtonStyle(const Control& c) {
  auto& option = static_cast<const OptionButton&>(c);
  // A button with no group starts a group of its own; in a group only the front button gets
  // WS_GROUP. In a group of three, the first starts it and the other two continue it.
  DWORD style = !option.group() || option.group()->buttons().front() == &option ? WS_GROUP : 0;
  if (&GroupTabStop(option) == &option) style |= WS_TABSTOP;
  return style;
}

// ES_LEFT is zero, so left alignment adds nothing to the text box's extra style.
DWORD TextBoxStyle(const Control& c) {
  DWORD style = static_cast<const TextBox&>(c).extraStyle();
  if (c.alignment() == Align::Right) style |= ES_RIGHT;
  if (c.alignment() == Align::Center) style |= ES_CENTER;
  return style;
}

// Any alignment that is neither right nor centre falls back to SS_LEFT.
DWORD LabelStyle(const Control& c) {
  return c.alignment() == Align::Right    ? SS_RIGHT
         : c.alignment() == Align::Center ? SS_CENTER
                                          : SS_LEFT;
}

// Only the window's first style is set here; a later change of the default reaches the window
// through BM_SETSTYLE in FormState::Changed.
DWORD ButtonStyle(const Control& c) {
  return static_cast<const Button&>(c).isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// TraitsOf indexes this table by a Kind's value, so each row sits at its kind's place. Fields left
// unnamed take their declared defaults. Check boxes and option buttons use the non-automatic
// BS_3STATE and BS_RADIOBUTTON styles: the window never checks itself, and CheckBoxCommand and
// OptionButtonCommand set the check from the model. A check box clicked from the mixed state
// (value 2) becomes checked. Kinds without applyValue, such as labels and buttons, ignore
// Property::Value.
constexpr KindTraits kKinds[] = {
    {
        .kind = Kind::CheckBox,
        .windowClass = L"BUTTON",
        .style = BS_3STATE | WS_TABSTOP | WS_GROUP,
        .setUp = SetUpCheckBox,
        .applyText = ApplyWindowText,
        .applyValue = ApplyCheckValue,
        .onCommand = CheckBoxCommand,
    },
    {
        .kind = Kind::OptionButton,
        .windowClass = L"BUTTON",
        .style = BS_RADIOBUTTON,
        .modelStyle = OptionButtonStyle,
        .setUp = ApplyOptionValue,
        .applyText = ApplyWindowText,
        .applyValue = ApplyOptionValue,
        .onCommand = OptionButtonCommand,
        .onFocus = OptionButtonFocus,
    },
    {
        .kind = Kind::TextBox,
        .windowClass = L"EDIT",
        .style = ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
        .exStyle = WS_EX_CLIENTEDGE,
        .modelStyle = TextBoxStyle,
        .showsContainerBack = false,
        .setUp = SetUpTextBox,
        .applyText = ApplyEditText,
        .applySelection = AskEditSelection,
        .onCommand = TextBoxCommand,
        .onFocus = TextBoxFocus,
        .onMessage = TextBoxMessage,
    },
    {
        .kind = Kind::ListBox,
        .windowClass = L"LISTBOX",
        .style = LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_TABSTOP | WS_GROUP,
        .exStyle = WS_EX_CLIENTEDGE,
        .showsContainerBack = false,
        .list = &kListBoxMessages,
        .setUp = SetUpList,
        .applyText = ApplyWindowText,
        .applyValue = ApplyListValue,
        .onCommand = ListCommand,
        .onMessage = ListBoxMessage,
    },
    {
        .kind = Kind::DropDownList,
        .windowClass = L"COMBOBOX",
        .style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
        .showsContainerBack = false,
        .extraHeight96 = kDropHeight96,
        .list = &kDropDownMessages,
        .setUp = SetUpList,
        .applyText = ApplyWindowText,
        .applyValue = ApplyListValue,
        .onCommand = ListCommand,
    },
    {
        .kind = Kind::HScrollBar,
        .windowClass = L"SCROLLBAR",
        .style = SBS_HORZ | WS_TABSTOP | WS_GROUP,
        .showsContainerBack = false,
        .setUp = ApplyScrollRange,
        .applyText = ApplyWindowText,
        .applyValue = ApplyScrollValue,
        .onScroll = ScrollBarScroll,
    },
    {
        .kind = Kind::Label,
        .windowClass = L"STATIC",
        .style = SS_NOTIFY | WS_GROUP,
        .modelStyle = LabelStyle,
        .borderExStyle = WS_EX_STATICEDGE,
        .mayBeTransparent = true,
        .applyText = ApplyLabelText,
        .onCommand = LabelCommand,
    },
    {
        .kind = Kind::Frame,
        .windowClass = kContainerClass,
        .exStyle = WS_EX_CONTROLPARENT,
        .ownClass = true,
        .dlgCode = DLGC_STATIC,
        .applyText = ApplyCaptionRedrawn,
        .paint = PaintFrame,
    },
    {
        .kind = Kind::PictureBox,
        .windowClass = kContainerClass,
        .exStyle = WS_EX_CONTROLPARENT,
        .borderExStyle = WS_EX_CLIENTEDGE,
        .ownClass = true,
        .pictures = PictureOrder::BitmapFirst,
        .setUp = LoadPicture,
        .applyText = ApplyCaptionRedrawn,
        .paint = PaintPictureBox,
    },
    {
        .kind = Kind::Image,
        .windowClass = kImageClass,
        .ownClass = true,
        .pictures = PictureOrder::CursorFirst,
        .setUp = LoadPicture,
        .applyText = ApplyCaptionRedrawn,
        .paint = PaintImage,
    },
    {
        .kind = Kind::Button,
        .windowClass = L"BUTTON",
        .style = WS_TABSTOP | WS_GROUP,
        .modelStyle = ButtonStyle,
        .applyText = ApplyWindowText,
        .onCommand = ButtonCommand,
    },
    {
        .kind = Kind::Shape,
        .windowClass = kImageClass,
        .ownClass = true,
        .applyText = ApplyCaptionRedrawn,
        .paint = PaintShape,
    },
    {
        .kind = Kind::ColumnList,
        .windowClass = L"LISTBOX",
        .style = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_TABSTOP |
                 WS_GROUP,
        .exStyle = WS_EX_CLIENTEDGE,
        .showsContainerBack = false,
        .list = &kListBoxMessages,
        .setUp = SetUpColumnList,
        .applyText = ApplyWindowText,
        .applyValue = ApplyListValue,
        .onCommand = ListCommand,
        .onMessage = ListBoxMessage,
    },
    {
        .kind = Kind::HotkeyBox,
        .windowClass = HOTKEY_CLASSW,
        .style = WS_TABSTOP | WS_GROUP,
        .exStyle = WS_EX_CLIENTEDGE,
        .showsContainerBack = false,
        .setUp = ApplyHotkeyValue,
        .applyText = ApplyWindowText,
        .applyValue = ApplyHotkeyValue,
        .onCommand = HotkeyCommand,
        .onMessage = HotkeyMessage,
    },
};

// Every kind has its row, at the place of its value.
constexpr bool RowsInKindOrder() {
  // Each row's kind must equal its index, and each row needs applyText, because FormState::Changed
  // calls it on every text change without checking for null.
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (static_cast<size_t>(kKinds[i].kind) != i || !kKinds[i].applyText) return false;
  // The row count must be one more than HotkeyBox's value, so a Kind added after it without a row
  // fails here.
  return std::size(kKinds) == static_cast<size_t>(Kind::HotkeyBox) + 1;
}
// Checked at compile time: a moved, missing or extra row, or a row without applyText, stops the
// build.
static_assert(RowsInKindOrder(), "one row per Kind, in the order of the enumeration");

}  // namespace

// No range check: the static_assert makes any valid Kind value a valid index.
const KindTraits& TraitsOf(Kind kind) { return kKinds[static_cast<size_t>(kind)]; }

// The rows in Kind order; OwnControlClasses walks them to find the classes to register.
std::span<const KindTraits> AllKinds() { return kKinds; }

}  // namespace pemka::formkit::win32_detail

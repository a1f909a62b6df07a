#include "adjustment/size_settings.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "formhelpers/input_helpers.h"
#include "foundation/option_value.h"
#include "foundation/win_constants.h"

namespace pemka {

const char* const kResolutionRows[5] = {"VGA   640*480", "SVGA  800*600", "XGA   1024*768",
                                        "SXGA  1280*1024", "UXGA  1600*1200"};
const char* const kPatternRows[4] = {"縦 2分の1", "横 2分の1", "全体の4分の1",
                                     "デスクトップの大きさ"};
const char* const kVgaQuestion =
    "幅を元に、比率を計算します。よろしいですか？\r\n\r\n"
    "※ [ いいえ(N) ]で、高さを元に比率計算します。";

std::optional<double> WholeValue(std::string_view text) {
  auto n = ParseNumber(text);
  if (!n) return std::nullopt;
  return RoundHalfEven(*n);
}

namespace {

// The exact decimal digits of a whole, finite, non-negative value. Above 2^64 the value is a
// 53-bit mantissa times a power of two, doubled into base-10^9 limbs (at most 309 digits).
void AppendWhole(std::string& text, double value) {
  constexpr std::uint32_t kBase = 1000000000;
  std::array<std::uint32_t, 36> limbs{};  // the lowest first
  std::size_t count = 0;
  int exponent = 0;
  std::uint64_t mantissa;
  if (value < 0x1p64) {
    mantissa = static_cast<std::uint64_t>(value);
  } else {
    mantissa = static_cast<std::uint64_t>(std::ldexp(std::frexp(value, &exponent), 53));
    exponent -= 53;
  }
  do {
    limbs[count++] = static_cast<std::uint32_t>(mantissa % kBase);
    mantissa /= kBase;
  } while (mantissa != 0);
  while (exponent > 0) {
    int shift = exponent < 32 ? exponent : 32;
    exponent -= shift;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < count; ++i) {
      std::uint64_t v = (static_cast<std::uint64_t>(limbs[i]) << shift) + carry;
      limbs[i] = static_cast<std::uint32_t>(v % kBase);
      carry = v / kBase;
    }
    while (carry != 0) {
      limbs[count++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }
  char digits[9];
  for (std::size_t i = count; i-- > 0;) {
    std::uint32_t limb = limbs[i];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    } while (limb != 0 || (i + 1 < count && n < 9));
    while (n > 0) text += digits[--n];
  }
}

}  // namespace

// What printf's "%.0f" (whole values) and "%.1f" (the rest) write into 64 bytes, as MinGW's
// printf writes it: the exact value rounded to the digits shown, a tie to the even digit; "inf"
// and "nan" (never "-nan").
std::string NumberText(double value) {
  if (std::isnan(value)) return "nan";
  std::string text = std::signbit(value) ? "-" : "";
  double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return text + "inf";
  double whole = std::floor(magnitude);
  if (whole == magnitude) {
    AppendWhole(text, whole);
    if (text.size() > 63) text.resize(63);
    return text;
  }
  // A value with a fraction is below 2^52, and its fraction is exact. Below 2^-8 the tenth is 0
  // and rounds down; from there up the fraction's lowest bit is worth 2^-60 or more, so it is a
  // whole count of 2^-60, and ten of it still fit 64 bits.
  double fraction = magnitude - whole;
  int tenth = 0;
  if (fraction >= 0x1p-8) {
    std::uint64_t scaled = static_cast<std::uint64_t>(std::ldexp(fraction, 60)) * 10;
    tenth = static_cast<int>(scaled >> 60);
    std::uint64_t rest = scaled & ((std::uint64_t{1} << 60) - 1), half = std::uint64_t{1} << 59;
    if (rest > half || (rest == half && tenth % 2 == 1)) ++tenth;
    if (tenth == 10) tenth = 0, whole += 1;
  }
  AppendWhole(text, whole);
  text += '.';
  text += static_cast<char>('0' + tenth);
  return text;
}

SizeSettings::SizeSettings(const SettingsControls& controls, formkit::FormServices& ui,
                           MainState& state, const ProgramState& program, WindowSystem& windows)
    : c_(controls), ui_(ui), state_(state), program_(program), windows_(windows) {}

void SizeSettings::Wire() {
  for (int i = 0; i < 3; ++i) c_.optSelect[i].onClick = [this, i] { SizeModeClick(i); };
  c_.lstResolution.onClick = [this] { ResolutionClick(); };
  c_.lstPattern.onClick = [this] { PatternClick(); };
  c_.chkVGA.onClick = [this] { VgaClick(); };
  for (formkit::TextBox* field : {&c_.txtWidth, &c_.txtHeight}) {
    auto& box = *field;
    box.SetMaxLength(4);
    box.onKeyPress = [](int& key) {
      key = NumericKeyFilter(static_cast<std::int16_t>(key), false);
    };
    box.onGotFocus = [&box] { SelectAllText(box); };
    box.onLostFocus = [this, &box] { ValidateField(box); };
  }
  c_.txtWidth.onChange = [this] { WidthChange(); };
  c_.txtHeight.onChange = [this] { HeightChange(); };
}

// The rows reach the drop-down lists in one go each.
void SizeSettings::FillResolutionRows() {
  c_.lstResolution.BeginUpdate();
  for (const char* row : kResolutionRows) c_.lstResolution.AddItem(row);
  c_.lstResolution.EndUpdate();
}

void SizeSettings::FillPatternRows() {
  c_.lstPattern.BeginUpdate();
  for (const char* row : kPatternRows) c_.lstPattern.AddItem(row);
  c_.lstPattern.EndUpdate();
}

void SizeSettings::EnableModeControls(int index) {
  bool typed = index == 0, resolution = index == 1, pattern = index == 2;
  SetControlEnabled(c_.txtWidth, typed);
  SetControlEnabled(c_.txtHeight, typed);
  c_.chkVGA.SetEnabled(typed);
  SetControlEnabled(c_.lstResolution, resolution);
  SetControlEnabled(c_.lstPattern, pattern);
}

void SizeSettings::SizeModeClick(int index) {
  bool resolution = index == 1, pattern = index == 2;
  EnableModeControls(index);
  if (resolution) ResolutionClick();
  if (pattern) PatternClick();

  if (pattern) {
    c_.chkCompulsion.SetEnabled(false);
    c_.chkMaxMin[0].SetEnabled(false);
    c_.chkMaxMin[1].SetEnabled(false);
  } else {
    c_.chkCompulsion.SetEnabled(!c_.chkNoChangeWindowSize.checked());
    if (compulsionClick) compulsionClick();
  }
}

std::optional<Point> ResolutionSize(int row) {
  if (row < 0 || row >= static_cast<int>(std::size(kResolutionRows))) return std::nullopt;
  std::string_view text = kResolutionRows[row];
  std::string_view sizes = text.substr(text.rfind(' ') + 1);
  const size_t star = sizes.find('*');
  auto width = WindowSizeValue(sizes.substr(0, star));
  auto height = WindowSizeValue(sizes.substr(star + 1));
  if (!width || !height) return std::nullopt;
  return Point{*width, *height};
}

namespace {

// The pattern's width and height before they are shown.
std::optional<std::pair<double, double>> PatternValues(int row, const Rect& work) {
  const double w = work.Width(), h = work.Height();
  switch (row) {
    case 0:
      return std::pair{w / 2, h};
    case 1:
      return std::pair{w, h / 2};
    case 2:
      return std::pair{w / 2, h / 2};
    case 3:
      return std::pair{w, h};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Point> PatternSize(int row, const Rect& work) {
  auto values = PatternValues(row, work);
  if (!values) return std::nullopt;
  auto width = WindowSizeValue(NumberText(values->first));
  auto height = WindowSizeValue(NumberText(values->second));
  if (!width || !height) return std::nullopt;
  return Point{*width, *height};
}

void SizeSettings::ResolutionClick() {
  auto& list = c_.lstResolution;
  std::string row = list.List(list.listIndex());
  auto blank = row.rfind(' ');
  std::string sizes = blank == std::string::npos ? row : row.substr(blank + 1);
  auto star = sizes.find('*');
  if (list.listIndex() >= 0 && star != std::string::npos) {
    state_.flgSettingHeight = true;
    state_.flgSettingWidth = true;
    c_.txtWidth.SetText(sizes.substr(0, star));
    c_.txtHeight.SetText(sizes.substr(star + 1));
  }
  state_.flgSettingHeight = false;
  state_.flgSettingWidth = false;
  state_.restoreFailure = false;
}

void SizeSettings::PatternClick() {
  auto values = PatternValues(c_.lstPattern.listIndex(), windows_.GetWorkArea());
  if (!values) return;
  c_.txtWidth.SetText(NumberText(values->first));
  c_.txtHeight.SetText(NumberText(values->second));
}

namespace {

// The change routine of one field; `other` receives the side that keeps the ratio with it: this
// field's whole value divided by `own` and multiplied by `opposite`, the sides of the ratio.
void FieldChange(const formkit::CheckBox& vga, formkit::TextBox& box, formkit::TextBox& other,
                 bool& ownFlag, bool& otherFlag, int own, int opposite) {
  if (box.text().empty()) {
    box.SetText("0");
    SelectAllText(box);
  }
  if (ownFlag || !vga.checked() || !vga.enabled()) return;
  // Text that is not a number (pasted) gives no ratio to follow.
  auto value = WholeValue(box.text());
  if (!value) return;
  otherFlag = true;
  other.SetText(NumberText(RoundHalfEven(*value / own * opposite)));
  otherFlag = false;
}

}  // namespace

std::string RatioCaption(AspectRatio ratio) { return RatioName(ratio) + "比率に自動計算(&V)"; }

std::string RatioTooltip(AspectRatio ratio) {
  return "入力された値から、縦横比が自動的に" + RatioName(ratio) + "になるように数値を計算します。";
}

void SizeSettings::ShowRatio() {
  // 4:3 keeps the box's own texts, with the note on SXGA's 5:4.
  if (vgaTexts_.first.empty()) vgaTexts_ = {c_.chkVGA.text(), c_.chkVGA.tooltip()};
  const AspectRatio ratio = program_.ratio;
  const bool own = ratio == AspectRatio::R4x3;
  const std::string caption = own ? vgaTexts_.first : RatioCaption(ratio);
  const std::string tip = own ? vgaTexts_.second : RatioTooltip(ratio);
  if (c_.chkVGA.text() != caption) c_.chkVGA.SetText(caption);
  if (c_.chkVGA.tooltip() != tip) c_.chkVGA.SetTooltip(tip);
  // Another ratio's caption ("16：10") takes 4 pixels more than the box's own.
  if (vgaWidth_ == 0) vgaWidth_ = c_.chkVGA.bounds().width;
  formkit::Rect96 r = c_.chkVGA.bounds();
  r.width = own ? vgaWidth_ : vgaWidth_ + 4;
  if (!(r == c_.chkVGA.bounds())) c_.chkVGA.SetBounds(r);
}

void SizeSettings::WidthChange() {
  const RatioSides sides = SidesOf(program_.ratio);
  FieldChange(c_.chkVGA, c_.txtWidth, c_.txtHeight, state_.flgSettingWidth, state_.flgSettingHeight,
              sides.width, sides.height);
}

void SizeSettings::HeightChange() {
  const RatioSides sides = SidesOf(program_.ratio);
  FieldChange(c_.chkVGA, c_.txtHeight, c_.txtWidth, state_.flgSettingHeight, state_.flgSettingWidth,
              sides.height, sides.width);
}

void SizeSettings::VgaClick() {
  auto& vga = c_.chkVGA;
  if (!vga.checked() || state_.flgLoading) return;
  const std::string& width = c_.txtWidth.text();
  const std::string& height = c_.txtHeight.text();
  if (width == "0" && height == "0") {
    ResolutionClick();
    return;
  }
  if (width == "0") {
    HeightChange();
    return;
  }
  if (height == "0") {
    WidthChange();
    return;
  }
  auto w = WholeValue(width), h = WholeValue(height);
  const RatioSides sides = SidesOf(program_.ratio);
  if (w && h && *h == *w / sides.width * sides.height) return;
  int answer =
      ui_.MsgBox(kVgaQuestion, win::kMbYesNoCancel | win::kMbIconQuestion, program_.appTitle);
  if (answer == win::kIdYes)
    WidthChange();
  else if (answer == win::kIdNo)
    HeightChange();
  else
    vga.SetValue(0);
}

void SizeSettings::ValidateField(formkit::TextBox& box) {
  if (auto value = WholeValue(box.text())) box.SetText(NumberText(*value));
}

}  // namespace pemka

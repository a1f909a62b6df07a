// The size group's arithmetic on any input: whole values and their text, the ratio between the
// typed fields (4:3 and the others the options offer), the shares of the work area, a window
// carried to another monitor's work area, and the key filter of the numeric fields. The
// main window runs on the in-memory desktop and the headless backend, as in the unit tests.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "fuzz_check.h"
#include "adjustment/size_settings.h"
#include "formhelpers/input_helpers.h"
#include "support/headless_backend.h"
#include "support/fake_desktop.h"
#include "foundation/monitors.h"
#include "foundation/option_file.h"
#include "foundation/option_value.h"
#include "support/fake_tab_strip.h"
#include "mainwindow/main_form.h"

namespace pemka::fuzz {
namespace {

class MemoryOptions final : public OptionFile {
 public:
  std::string ReadOptionValue(std::string_view s, std::string_view k) override {
    auto it = values_.find({std::string(s), std::string(k)});
    return it == values_.end() ? "" : it->second;
  }
  void WriteOptionValue(std::string_view s, std::string_view k, std::string_view v) override {
    values_[{std::string(s), std::string(k)}] = std::string(v);
  }

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

// Beyond 2^53 not every whole number is a double; the fields never come near.
constexpr double kExact = 9007199254740992.0;

// The loaded main window, built once and brought back to typed sizes with the 4:3 box checked
// before each input.
struct Harness {
  ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00", .flgLayered = true};
  MemoryOptions options;
  FakeDesktop desktop;
  formkit::HeadlessBackend backend;
  std::unique_ptr<MainForm> main;

  Harness() {
    WindowHandle self = desktop.Add(
        {.title = "", .style = 0x00CA0000, .rect = {100, 100, 833, 568}, .visible = false});
    main = std::make_unique<MainForm>(program, options, desktop, backend,
                                      [] { return std::make_unique<FakeTabStrip>(); });
    backend.Attach(main->form());
    main->Load(self);
  }
  formkit::Form& form() { return main->form(); }
  formkit::TextBox& width() { return form().textBox("txtWidth"); }
  formkit::TextBox& height() { return form().textBox("txtHeight"); }
  void Mode(int i) { form().option("optSelect(" + std::to_string(i) + ")").UserSelect(); }
  void Reset() {
    // The records kept for the unit tests would grow with every input of a long run.
    desktop.calls.clear();
    backend.pointers.clear();
    Mode(0);
    form().check("chkVGA").UserSetValue(0);
    width().SetText("640");
    height().SetText("480");
    form().check("chkVGA").UserSetValue(1);
    PEMKA_FUZZ_CHECK(backend.messageBoxes.empty());
  }
};

// What a field shows after the program wrote a whole number into it.
double ShownWhole(const formkit::TextBox& box) {
  auto shown = ParseNumber(box.text());
  if (!shown || *shown != std::floor(*shown)) Show(box.name().c_str(), box.text());
  PEMKA_FUZZ_CHECK(shown && *shown == std::floor(*shown));
  PEMKA_FUZZ_CHECK(box.text().find('.') == std::string::npos);
  return *shown;
}

void CheckWholeValue(const std::string& text) {
  auto number = ParseNumber(text);
  auto whole = WholeValue(text);
  PEMKA_FUZZ_CHECK(whole.has_value() == number.has_value());
  if (!whole) return;
  PEMKA_FUZZ_CHECK(*whole == std::floor(*whole));
  PEMKA_FUZZ_CHECK(std::fabs(*whole - *number) <= 0.5);
  if (std::fabs(*whole) < kExact) {
    // The field's text after leaving it stands for the same whole number.
    std::string shown = NumberText(*whole);
    PEMKA_FUZZ_CHECK(shown.find('.') == std::string::npos);
    PEMKA_FUZZ_CHECK(WholeValue(shown) == *whole);
  }
}

// Whole numbers and halves come back from their text exactly; halves keep one decimal.
void CheckNumberText(std::int64_t halves, double any) {
  halves %= static_cast<std::int64_t>(kExact);
  double value = static_cast<double>(halves) / 2;
  std::string text = NumberText(value);
  PEMKA_FUZZ_CHECK(ParseNumber(text) == value);
  bool whole = halves % 2 == 0;
  PEMKA_FUZZ_CHECK((text.find('.') == std::string::npos) == whole);
  if (!whole) PEMKA_FUZZ_CHECK(text.size() > 2 && text.compare(text.size() - 2, 2, ".5") == 0);
  std::string other = NumberText(any);  // any double at all, infinities and NaN included
  PEMKA_FUZZ_CHECK(!other.empty() && other.size() < 64);
}

void CheckKey(Harness& h, std::int16_t key, bool clipboard) {
  std::int16_t passed = NumericKeyFilter(key, clipboard);
  PEMKA_FUZZ_CHECK(passed == 0 || passed == key);
  bool editing = (key >= '0' && key <= '9') || key == 8 || key == 13 || key == 27;
  bool clipboardKey = key == 1 || key == 3 || key == 22 || key == 24 || key == 26;
  PEMKA_FUZZ_CHECK((passed != 0) == (editing || (clipboard && clipboardKey)));
  // The size fields take no clipboard keys.
  PEMKA_FUZZ_CHECK(h.width().UserKeyPress(key) == NumericKeyFilter(key, false));
}

// Typing into one field with the ratio box checked sets the other to the ratio's whole number,
// 4:3 unless the options chose another ratio.
void CheckRatio(Harness& h, bool intoWidth, const std::string& typed,
                AspectRatio ratio = AspectRatio::R4x3) {
  h.program.ratio = ratio;
  const RatioSides sides = SidesOf(ratio);
  formkit::TextBox& box = intoWidth ? h.width() : h.height();
  formkit::TextBox& other = intoWidth ? h.height() : h.width();
  std::string before = other.text();
  // Typing what the field already holds is no edit: nothing follows.
  bool edit = typed != box.text();
  box.UserSetText(typed);
  if (!edit) {
    PEMKA_FUZZ_CHECK(other.text() == before);
    return;
  }
  if (typed.empty()) {
    // An emptied field reads 0, and so does the other one.
    PEMKA_FUZZ_CHECK(box.text() == "0" && other.text() == "0");
    return;
  }
  PEMKA_FUZZ_CHECK(box.text() == typed);
  auto value = WholeValue(typed);
  if (!value) {
    PEMKA_FUZZ_CHECK(other.text() == before);
    return;
  }
  double result = ShownWhole(other);
  double exact =
      intoWidth ? *value * sides.height / sides.width : *value * sides.width / sides.height;
  PEMKA_FUZZ_CHECK(std::fabs(result - exact) <= 0.5 + std::fabs(exact) * 1e-15);
  // A width that is a multiple of the ratio's own gives the exact height, which the ratio box
  // accepts as having the ratio.
  if (intoWidth && std::fmod(*value, sides.width) == 0 && std::fabs(*value) < kExact / 32)
    PEMKA_FUZZ_CHECK(result == *value / sides.width * sides.height);
}

// A window carried to another work area: never larger than it and never outside it; a window
// inside the old area has each edge at its place in proportion, rounded, a half to the even one.
void CheckCarry(const Rect& window, const Rect& from, const Rect& to) {
  const Rect r = CarriedRect(window, from, to);
  if (to.Width() < 0 || to.Height() < 0) return;
  PEMKA_FUZZ_CHECK(r.Width() >= 0 && r.Width() <= to.Width());
  PEMKA_FUZZ_CHECK(r.Height() >= 0 && r.Height() <= to.Height());
  PEMKA_FUZZ_CHECK(r.left >= to.left && r.right <= to.right);
  PEMKA_FUZZ_CHECK(r.top >= to.top && r.bottom <= to.bottom);
  const bool inside = window.left >= from.left && window.right <= from.right &&
                      window.top >= from.top && window.bottom <= from.bottom &&
                      window.Width() >= 0 && window.Height() >= 0;
  if (!inside || from.Width() <= 0 || from.Height() <= 0) return;
  auto edge = [](std::int32_t e, std::int32_t low, std::int32_t high, std::int32_t toLow,
                 std::int32_t toHigh) {
    const double scale = (static_cast<double>(toHigh) - toLow) / (static_cast<double>(high) - low);
    return RoundHalfEven((static_cast<double>(e) - low) * scale) + toLow;
  };
  PEMKA_FUZZ_CHECK(r.left == edge(window.left, from.left, from.right, to.left, to.right));
  PEMKA_FUZZ_CHECK(r.right == edge(window.right, from.left, from.right, to.left, to.right));
  PEMKA_FUZZ_CHECK(r.top == edge(window.top, from.top, from.bottom, to.top, to.bottom));
  PEMKA_FUZZ_CHECK(r.bottom == edge(window.bottom, from.top, from.bottom, to.top, to.bottom));
}

// Leaving a field writes its whole value back; text that is not a number stays as it is.
void CheckLeave(Harness& h, bool width, const std::string& typed) {
  formkit::TextBox& box = width ? h.width() : h.height();
  box.UserSetText(typed);
  std::string before = box.text();
  box.UserFocusChanged(true);
  box.UserFocusChanged(false);
  auto value = WholeValue(before);
  if (!value) {
    PEMKA_FUZZ_CHECK(box.text() == before);
    return;
  }
  PEMKA_FUZZ_CHECK(ShownWhole(box) == *value);
}

// The pattern rows: half width, half height, a quarter and the whole of the work area.
void CheckPattern(Harness& h, Rect work, int row) {
  h.desktop.SetWorkArea(work);
  h.Mode(2);
  h.form().list("lstPattern").SetListIndex(row);
  h.main->size().PatternClick();
  double w = work.Width(), ht = work.Height();
  const double expected[4][2] = {{w / 2, ht}, {w, ht / 2}, {w / 2, ht / 2}, {w, ht}};
  PEMKA_FUZZ_CHECK(ParseNumber(h.width().text()) == expected[row][0]);
  PEMKA_FUZZ_CHECK(ParseNumber(h.height().text()) == expected[row][1]);
  h.Reset();
}

}  // namespace
}  // namespace pemka::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pemka::fuzz;
  static Harness* harness = new Harness();  // kept for the whole run
  Harness& h = *harness;
  h.Reset();
  FuzzedDataProvider in(data, size);
  // Corners within ±(2^30 - 1) keep a rectangle's sides inside 32 bits, as on any screen.
  constexpr std::int32_t kFar = (1 << 30) - 1;
  auto rect = [&in] {
    return pemka::Rect{
        in.ConsumeIntegralInRange(-kFar, kFar), in.ConsumeIntegralInRange(-kFar, kFar),
        in.ConsumeIntegralInRange(-kFar, kFar), in.ConsumeIntegralInRange(-kFar, kFar)};
  };
  for (int step = 0; step < 16 && in.remaining_bytes() > 0; ++step) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0:
        CheckWholeValue(in.ConsumeRandomLengthString(40));
        break;
      case 1:
        CheckNumberText(in.ConsumeIntegral<std::int64_t>(), in.ConsumeFloatingPoint<double>());
        break;
      case 2: {
        bool clipboard = in.ConsumeBool();
        CheckKey(h, in.ConsumeIntegral<std::int16_t>(), clipboard);
        break;
      }
      case 3: {
        bool intoWidth = in.ConsumeBool();
        CheckRatio(h, intoWidth, in.ConsumeRandomLengthString(12));
        break;
      }
      case 4: {
        bool width = in.ConsumeBool();
        CheckLeave(h, width, in.ConsumeRandomLengthString(12));
        break;
      }
      case 5: {
        pemka::Rect work = rect();
        CheckPattern(h, work, in.ConsumeIntegralInRange(0, 3));
        break;
      }
      case 6: {
        bool intoWidth = in.ConsumeBool();
        auto ratio = static_cast<pemka::AspectRatio>(
            in.ConsumeIntegralInRange(0, pemka::kAspectRatioCount - 1));
        CheckRatio(h, intoWidth, in.ConsumeRandomLengthString(12), ratio);
        h.program.ratio = pemka::AspectRatio::R4x3;
        break;
      }
      case 7: {
        pemka::Rect window = rect(), from = rect(), to = rect();
        CheckCarry(window, from, to);
        break;
      }
    }
  }
  return 0;
}

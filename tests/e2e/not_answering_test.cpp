// Windows that stop answering while Pemka changes them: some answer its probe and then block for
// half a minute inside a message that the change sends them (WM_GETMINMAXINFO,
// WM_WINDOWPOSCHANGING, WM_STYLECHANGING, WM_QUERYOPEN); some programs are stopped (SIGSTOP of
// their Unix process under Wine) before 実行, or stop themselves right after they answered the
// probe. Through 実行, a drop, 元に戻す and the command line, Pemka answers within its bound,
// says what happened, records only what was made and never changes the window behind the user's
// back: once the target goes on, it shows what it showed before, or what its record takes back.
//
// The time from the action until Pemka answered (its message box, or the command's end) counts as
// a click and is printed with the clicks after it; the test asserts only that it came well
// before the half minute a window blocks.
#include "adjustment/apply.h"
#include "adjustment/undo.h"
#include "driver/desktop.h"
#include "driver/input.h"
#include "hostile_fixture.h"

namespace pemka::e2e {
namespace {

// Far below the half minute a window blocks: an answer within it did not wait for the window.
constexpr Millis kWithinTheBound{10000};

enum class Path { kList, kDrop, kUndo, kCommandLine };

const char* PathName(Path p) {
  switch (p) {
    case Path::kList:
      return "List";
    case Path::kDrop:
      return "Drop";
    case Path::kUndo:
      return "Undo";
    case Path::kCommandLine:
      return "CommandLine";
  }
  return "";
}

// The target as the system shows it to every process, which can be read while its own process is
// stopped.
struct Seen {
  RECT rect{};
  bool topmost = false;
  bool layered = false;
  bool iconic = false;
  friend bool operator==(const Seen& a, const Seen& b) {
    return SameRect(a.rect, b.rect) && a.topmost == b.topmost && a.layered == b.layered &&
           a.iconic == b.iconic;
  }
};

Seen SeenOf(HWND h) {
  const LONG exStyle = GetWindowLongW(h, GWL_EXSTYLE);
  return {SystemRect(h), (exStyle & WS_EX_TOPMOST) != 0, (exStyle & WS_EX_LAYERED) != 0,
          IsIconic(h) != FALSE};
}

std::string Text(const Seen& s) {
  return RectText(s.rect) + (s.topmost ? " topmost" : "") + (s.layered ? " layered" : "") +
         (s.iconic ? " minimised" : "");
}

std::string FirstLine(const char* text) {
  const std::string all = text;
  return all.substr(0, all.find('\r'));
}

std::string HandleText(HWND h) { return std::to_string(reinterpret_cast<std::uintptr_t>(h)); }

class NotAnsweringTest : public HostileTest {
 protected:
  // Pemka with the window's row chosen in the list, or on the drag tab for a drop.
  bool StartFor(Path path, HWND target) {
    if (path == Path::kCommandLine) return true;
    if (path != Path::kDrop) return StartOn(target);
    return StartPemka(With(ListTabSettings(), "APP", "SELECT", "1")) != nullptr &&
           main_->Activate();
  }

  // The switches of the settings panel, checked in order.
  bool Check(std::initializer_list<const char*> boxes) {
    for (const char* box : boxes) {
      if (!main_->SetChecked(box, true)) {
        ADD_FAILURE() << box << ": " << main_->Error();
        return false;
      }
    }
    return true;
  }

  // 実行 on the chosen row, 元に戻す, or the icon dragged onto the target and let go there;
  // the time the action ended.
  std::chrono::steady_clock::time_point Act(Path path, HWND target) {
    if (path == Path::kDrop) {
      RECT r = SystemRect(target);
      // The title bar, or the middle of a minimised window's caption.
      POINT at{(r.left + r.right) / 2, IsIconic(target) ? (r.top + r.bottom) / 2 : r.top + 8};
      EXPECT_TRUE(PressAt(CentreOf(main_->Control("imgTarget"))));
      EXPECT_TRUE(DragTo(at));
      EXPECT_TRUE(WaitUntil([&] { return !main_->Text("lblWinTitle").empty(); }, kActionTimeout))
          << "the window under the icon is not shown";
      auto start = std::chrono::steady_clock::now();
      EXPECT_TRUE(ReleaseButton());
      return start;
    }
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(main_->Click(path == Path::kUndo ? "cmdUndo" : "cmdExec")) << main_->Error();
    return start;
  }

  // Pemka's message box once it comes, its first line checked, answered, and Pemka taking clicks
  // again; the time from `start` to the box counts as an answer.
  void ExpectBox(std::chrono::steady_clock::time_point start, const char* message) {
    HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle, kAnswerBound);
    ASSERT_NE(box, nullptr) << "no message";
    auto took = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
    Count(start);
    EXPECT_LT(took, kWithinTheBound) << "Pemka waited for the window";
    EXPECT_EQ(MessageBoxText(box).substr(0, FirstLine(message).size()), FirstLine(message))
        << MessageBoxText(box);
    // A click now and then never arrives under Xvfb (see ClickAndTime): a box still there gets
    // a second one, which is printed.
    if (!AnswerMessageBox(box, IDOK)) {
      std::printf("[   INFO   ] the click on the message's OK was lost; clicked again\n");
      ASSERT_TRUE(AnswerMessageBox(box, IDOK));
    }
    ASSERT_TRUE(ProbeClick()) << "Pemka does not take clicks after its message";
  }

  // Pemka.exe with the arguments, timed to its end.
  CommandResult TimedCommand(const std::vector<std::wstring>& arguments) {
    auto start = std::chrono::steady_clock::now();
    CommandResult r = Command(arguments);
    auto took = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
    Count(start);
    EXPECT_LT(took, kWithinTheBound) << "the command waited for the window";
    return r;
  }

  // The targets program's Unix process, once it is stopped (by the test, or by itself).
  std::optional<long> StoppedTargets() {
    auto pid = FindUnixProcess(targets_.Tag());
    EXPECT_TRUE(pid.has_value()) << "no Unix process with " << targets_.Tag();
    if (!pid) return std::nullopt;
    EXPECT_TRUE(WaitUntil([&] { return UnixProcessState(*pid) == 'T'; }, kActionTimeout))
        << "the targets program did not stop";
    return pid;
  }

  // Lets the window's thread go on: the process continued if it was stopped, the wait ended.
  void Wake(HWND target) {
    if (frozen_) {
      EXPECT_TRUE(SignalUnixProcess(*frozen_, "CONT"));
      frozen_.reset();
    }
    EXPECT_EQ(targets_.Command("wake " + HandleText(target)), "ok");
  }

  // The window shows `wanted` from a moment after it went on, and still 2 s later: nothing
  // arrives behind the user's back.
  void ExpectStays(HWND target, const Seen& wanted, const std::string& what) {
    EXPECT_TRUE(WaitUntil([&] { return SeenOf(target) == wanted; }, kActionTimeout))
        << what << ": " << Text(wanted) << "; the window shows " << Text(SeenOf(target));
    Sleep(2000);  // the assertion: still so 2 s later
    EXPECT_EQ(SeenOf(target), wanted)
        << what << " 2 s later: " << Text(wanted) << "; the window shows " << Text(SeenOf(target));
  }
};

// --- Windows that answer the probe, then block inside the change ----------------------------

struct BlockingKind {
  const char* kind;
  bool minimised;    // minimised when the change comes (what WM_QUERYOPEN is sent for)
  bool translucent;  // translucency asked for (what WM_STYLECHANGING is sent for)
  // After an undo that blocked, once the window went on: what the undo made before the call it
  // blocked in stays; that call is taken back.
  bool (*afterUndo)(const Seen& now, const Seen& before, const Seen& applied);
};

const BlockingKind kBlockingKinds[] = {
    // The undo's first call, the move, blocks: nothing of it stays.
    {"blockminmax", false, false,
     [](const Seen& now, const Seen&, const Seen& applied) { return now == applied; }},
    {"blockposchanging", false, false,
     [](const Seen& now, const Seen&, const Seen& applied) { return now == applied; }},
    // Place, band and show state are back; the layered style, last, is not taken away.
    {"blockstylechanging", false, true,
     [](const Seen& now, const Seen& before, const Seen&) {
       return SameRect(now.rect, before.rect) && now.topmost == before.topmost && now.layered &&
              !now.iconic;
     }},
    // Still minimised: the restore came late and was taken back.
    {"blockqueryopen", true, false,
     [](const Seen& now, const Seen&, const Seen&) { return now.iconic; }},
};

using BlockingCase = std::tuple<BlockingKind, Path>;

class BlockingWindowTest : public NotAnsweringTest,
                           public testing::WithParamInterface<BlockingCase> {};

// The window blocks for up to 30 s inside the message; Pemka answers within its bound, tells that
// the window did not answer (or stopped partway), keeps a record only of what was made and its
// command line exits with 4. Once the window goes on, what came through late is taken back: the
// window shows what it showed before, or what the record takes back with 元に戻す.
TEST_P(BlockingWindowTest, PemkaAnswersWithinItsBoundAndTheRecordHoldsWhatWasMade) {
  const auto& [k, path] = GetParam();
  const std::string title = std::string("止まる窓 ") + k.kind + " " + PathName(path);
  HWND target = Open(std::string(k.kind) + " at 1000 40 280 180", title);
  ASSERT_NE(target, nullptr);
  auto minimise = [&] {
    ShowWindow(target, SW_MINIMIZE);
    return WaitUntil([&] { return IsIconic(target) != FALSE; }, kActionTimeout);
  };
  // The undo's window is minimised after the apply, so that the undo is what opens it.
  if (k.minimised && path != Path::kUndo) {
    ASSERT_TRUE(minimise());
  }
  const Seen before = SeenOf(target);
  ASSERT_TRUE(StartFor(path, target));
  // A drop on a minimised window: its maximising (forced resize) is what asks it to open.
  const bool maximise = path == Path::kDrop && k.minimised;
  if (maximise) {
    ASSERT_TRUE(Check({"chkCompulsion", "chkMaxMin(0)"}));
  }
  if (k.translucent && path != Path::kCommandLine) {
    ASSERT_TRUE(Check({"chkTransparent"}));
  }

  // A disabled box takes no clicks, and forced resize disables 左上に移動.
  if (maximise) probe_ = "chkTransparent";
  // The undo needs a change to take back first, made while the window answers.
  Seen applied;
  if (path == Path::kUndo) {
    ASSERT_TRUE(ClickAndTime("cmdExec"));
    ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
    if (k.minimised) {
      ASSERT_TRUE(minimise());
    }
    applied = SeenOf(target);
    ASSERT_FALSE(applied == before) << "the apply changed nothing: " << Text(applied);
  }

  ASSERT_EQ(targets_.Command("arm " + HandleText(target)), "ok");
  // The style is the second change: the size before it is made.
  const bool partly = k.translucent && path != Path::kUndo;
  if (path == Path::kCommandLine) {
    std::vector<std::wstring> arguments{L"--title", Widen(title), L"--size", L"300x150"};
    if (k.translucent) arguments.insert(arguments.end(), {L"--alpha", L"128"});
    const CommandResult r = TimedCommand(arguments);
    EXPECT_EQ(r.code, 4u) << r.output;
    EXPECT_NE(r.output.find(partly ? "Stopped answering partway" : "Not answering"),
              std::string::npos)
        << r.output;
    // A style change that is still out when the command ends has no way back without waiting:
    // the command says it may still arrive. A place or a show state is taken back.
    EXPECT_EQ(r.output.find("may still arrive") != std::string::npos, k.translucent) << r.output;
  } else {
    ASSERT_TRUE(ProbeClick());
    const auto start = Act(path, target);
    ExpectBox(start, path == Path::kUndo ? kUndoNotAnswering
                     : partly            ? kStoppedAnsweringMessage
                                         : kNotAnsweringMessage);
    EXPECT_EQ(main_->Enabled("cmdUndo"), path == Path::kUndo || partly)
        << "the record does not say what was made";
  }

  Wake(target);
  if (path == Path::kUndo) {
    EXPECT_TRUE(
        WaitUntil([&] { return k.afterUndo(SeenOf(target), before, applied); }, kActionTimeout))
        << "after the undo that did not come back: " << Text(SeenOf(target));
    Sleep(2000);  // the assertion: nothing arrives behind the user's back
    EXPECT_TRUE(k.afterUndo(SeenOf(target), before, applied))
        << "2 s later: " << Text(SeenOf(target));
  } else if (partly) {
    Seen sized = before;
    sized.rect = MakeRect(before.rect.left, before.rect.top, 300, 150);
    // What the command said may still arrive does, under Wine, where the window's own thread
    // makes the change it was asked for (on Windows the change ends with the command's worker).
    sized.layered = path == Path::kCommandLine && UnixPathOf(L"C:\\").size() > 0;
    ExpectStays(target, sized, "the size made, the style that came late taken back");
  } else {
    ExpectStays(target, before, "the change that came late taken back");
  }
  if (path == Path::kCommandLine || (path != Path::kUndo && !partly)) return;
  // What the record holds takes the window back, now that it answers. (A window minimised after
  // the apply is opened at its last normal place: the undo's move, made first, places its icon.)
  ASSERT_TRUE(ClickAndTime("cmdUndo"));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const Seen now = SeenOf(target);
        return path == Path::kUndo && k.minimised ? !now.iconic : now == before;
      },
      kActionTimeout))
      << "after 元に戻す: " << Text(before) << "; the window shows " << Text(SeenOf(target));
  EXPECT_TRUE(WaitUntil([&] { return !main_->Enabled("cmdUndo"); }, kActionTimeout));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockingWindowTest,
                         testing::Combine(testing::ValuesIn(kBlockingKinds),
                                          testing::Values(Path::kList, Path::kDrop, Path::kUndo,
                                                          Path::kCommandLine)),
                         [](const testing::TestParamInfo<BlockingCase>& info) {
                           std::string name = std::get<0>(info.param).kind;
                           name[0] =
                               static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
                           return name + "_" + PathName(std::get<1>(info.param));
                         });

// --- Programs that are stopped --------------------------------------------------------------

enum class What { kSize, kTopmost, kTranslucency };
enum class When { kBeforeTheClick, kAfterTheProbe };

using StoppedCase = std::tuple<Path, What, When>;

class StoppedProgramTest : public NotAnsweringTest,
                           public testing::WithParamInterface<StoppedCase> {};

// The whole targets program is stopped before the click, or stops itself right after it answered
// Pemka's probe. The user is told at once that the window does not answer; nothing is recorded
// (an undo keeps its record for a later try), and nothing reaches the window later: 2 s after the
// program goes on, it is as it was. An undo tried again then takes it back.
TEST_P(StoppedProgramTest, TheUserIsToldAtOnceAndNothingArrivesLater) {
  const auto& [path, what, when] = GetParam();
  if (UnixPathOf(L"C:\\").empty()) GTEST_SKIP() << "not under Wine: no Unix process to stop";
  HWND target = Open("stopafterprobe at 1000 40 280 180", "止められる窓");
  ASSERT_NE(target, nullptr);
  const Seen before = SeenOf(target);
  ASSERT_TRUE(StartFor(path, target));
  switch (what) {
    case What::kSize:
      break;
    case What::kTopmost:
      ASSERT_TRUE(Check({"chkAlwaysTop", "chkNoChangeWindowSize"}));
      break;
    case What::kTranslucency:
      ASSERT_TRUE(Check({"chkTransparent", "chkNoChangeWindowSize_Dummy"}));
      break;
  }
  Seen applied = before;
  if (path == Path::kUndo) {
    ASSERT_TRUE(ClickAndTime("cmdExec"));
    ASSERT_TRUE(WaitUntil([&] { return !(SeenOf(target) == before); }, kActionTimeout));
    applied = SeenOf(target);
  }
  ASSERT_TRUE(ProbeClick());

  if (when == When::kBeforeTheClick) {
    auto pid = FindUnixProcess(targets_.Tag());
    ASSERT_TRUE(pid.has_value()) << "no Unix process with " << targets_.Tag();
    ASSERT_TRUE(SignalUnixProcess(*pid, "STOP")) << "the targets program did not stop";
    frozen_ = pid;
  } else {
    auto pid = FindUnixProcess(targets_.Tag());
    ASSERT_TRUE(pid.has_value()) << "no Unix process with " << targets_.Tag();
    ASSERT_EQ(targets_.Command("arm " + HandleText(target) + " " + std::to_string(*pid)), "ok");
  }
  const auto start = Act(path, target);
  if (when == When::kAfterTheProbe) {
    frozen_ = StoppedTargets();
    ASSERT_TRUE(frozen_.has_value());
  }
  ExpectBox(start, path == Path::kUndo ? kUndoNotAnswering : kNotAnsweringMessage);
  EXPECT_EQ(main_->Enabled("cmdUndo"), path == Path::kUndo)
      << (path == Path::kUndo ? "the record was dropped"
                              : "a change that was not made is recorded");
  EXPECT_EQ(UnixProcessState(*frozen_), 'T') << "the program went on too early";
  EXPECT_TRUE(SeenOf(target) == applied) << "the window shows " << Text(SeenOf(target));

  Wake(target);
  ExpectStays(target, applied, "nothing arrives once the program goes on");
  if (path != Path::kUndo) return;
  ASSERT_TRUE(ClickAndTime("cmdUndo"));
  EXPECT_TRUE(WaitUntil([&] { return SeenOf(target) == before; }, kActionTimeout))
      << "after 元に戻す again: " << Text(before) << "; the window shows " << Text(SeenOf(target));
  EXPECT_TRUE(WaitUntil([&] { return !main_->Enabled("cmdUndo"); }, kActionTimeout));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StoppedProgramTest,
    testing::Combine(testing::Values(Path::kList, Path::kDrop, Path::kUndo),
                     testing::Values(What::kSize, What::kTopmost, What::kTranslucency),
                     testing::Values(When::kBeforeTheClick, When::kAfterTheProbe)),
    [](const testing::TestParamInfo<StoppedCase>& info) {
      const Path path = std::get<0>(info.param);
      const What what = std::get<1>(info.param);
      const When when = std::get<2>(info.param);
      const char* whatName = what == What::kSize      ? "Size"
                             : what == What::kTopmost ? "Topmost"
                                                      : "Translucency";
      return std::string(PathName(path)) + "_" + whatName + "_" +
             (when == When::kBeforeTheClick ? "StoppedBeforeTheClick" : "StoppedAfterTheProbe");
    });

}  // namespace
}  // namespace pemka::e2e

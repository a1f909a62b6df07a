// What the tests of windows that work against Pemka share: a Pemka on the list tab with the
// targets program, real clicks timed until Pemka takes them, and the longest of those times
// printed ("[   INFO   ]" lines and the test's "longest_click_ms" property). No test asserts a
// time beyond "it did answer" (and, where a window blocks for half a minute, "it did not wait
// for it").
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "driver/unix_process.h"
#include "pemka_fixture.h"

namespace pemka::e2e {

// Long enough for anything Pemka does for one click, even against a window that never answers.
inline constexpr Millis kAnswerBound{15000};

inline bool Topmost(const TargetState& s) { return (s.exStyle & WS_EX_TOPMOST) != 0; }
inline bool Layered(const TargetState& s) { return (s.exStyle & WS_EX_LAYERED) != 0; }

inline std::string Describe(const TargetState& s) {
  if (!s.alive) return "(gone)";
  return RectText(s.rect) + (Topmost(s) ? " topmost" : "") + (Layered(s) ? " layered" : "") +
         " alpha=" + std::to_string(s.alpha);
}

// The window as the system reports it to any process, with no help from its own thread (a
// frozen process cannot answer the targets program's "state").
inline RECT SystemRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// Each test starts its own targets program: one quits it, and the suites of windows that stop
// answering (not_answering_test.cpp) stop it or leave a window of it blocked.
class HostileTest : public PemkaTest {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }

  void TearDown() override {
    if (frozen_) SignalUnixProcess(*frozen_, "CONT");
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::printf("[   INFO   ] %s: %d clicks answered, the longest in %lld ms\n", name.c_str(),
                clicks_, static_cast<long long>(longest_.count()));
    RecordProperty("longest_click_ms", static_cast<int>(longest_.count()));
    if (pemka_ && main_) {
      EXPECT_TRUE(pemka_->Running()) << "Pemka ended";
      EXPECT_TRUE(Responds(main_->hwnd(), 5000)) << "Pemka does not answer";
    }
  }

  bool StartOn(HWND target, const std::vector<IniSetting>& settings = ListTabSettings()) {
    if (!target || !StartPemka(settings)) return false;
    int row = main_->WaitForListed(target, kStartTimeout);
    EXPECT_GE(row, 0) << "the target is not listed";
    return row >= 0 && ChooseRow(row);
  }

  bool ChooseRow(int row) {
    if (main_->SelectedRow("lstWindows") != row && !main_->ClickRow("lstWindows", row)) {
      return false;
    }
    return WaitUntil([&] { return main_->SelectedRow("lstWindows") == row; }, kActionTimeout);
  }

  // Real input: a click on the probe box (左上に移動 unless a test needs another), timed from the
  // click until the box shows it. Clicked twice, so the box ends as it was. False when Pemka did
  // not answer within the bound.
  bool ProbeClick() {
    for (int i = 0; i < 2; ++i) {
      const bool before = main_->Checked(probe_);
      auto start = std::chrono::steady_clock::now();
      if (!main_->Click(probe_)) {
        ADD_FAILURE() << "probe click: " << main_->Error();
        return false;
      }
      if (!WaitUntil([&] { return main_->Checked(probe_) != before; }, kAnswerBound)) {
        ADD_FAILURE() << "probe click: no answer within " << kAnswerBound.count() << " ms"
                      << BoxShown();
        return false;
      }
      Count(start);
    }
    return true;
  }

  // Clicks the button and waits until Pemka takes the next input; that time counts as the
  // button's answer.
  bool ClickAndTime(const char* button, Millis bound = kAnswerBound) {
    const bool before = main_->Checked(probe_);
    auto start = std::chrono::steady_clock::now();
    if (!main_->Click(button) || !main_->Click(probe_)) {
      ADD_FAILURE() << button << ": " << main_->Error();
      return false;
    }
    if (!WaitUntil([&] { return main_->Checked(probe_) != before; }, bound)) {
      ADD_FAILURE() << button << ": no answer within " << bound.count() << " ms" << BoxShown();
      return false;
    }
    Count(start);
    // Back as it was, for the moves of the next apply.
    return main_->SetChecked(probe_, before);
  }

  void Count(std::chrono::steady_clock::time_point start) {
    auto took = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
    longest_ = std::max(longest_, took);
    ++clicks_;
  }

  template <typename Condition>
  void ExpectState(HWND target, Condition condition, const std::string& what,
                   Millis timeout = kActionTimeout) {
    EXPECT_TRUE(WaitForState(target, condition, timeout))
        << what << "; the target shows " << Describe(StateOf(target));
  }

  // The box the clicks go to; it must be enabled (a disabled window takes no clicks: forced
  // resize disables 左上に移動).
  const char* probe_ = "chkMove0";
  std::optional<long> frozen_;  // the Unix process stopped by the test, let go at the end
  Millis longest_{0};
  int clicks_ = 0;
};

}  // namespace pemka::e2e

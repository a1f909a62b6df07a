// One targets program for all the tests of a suite. Starting it under Wine costs every test that
// needs one about a third of a second; a suite whose fixture is WithSharedTargets<Fixture> starts
// it once, at the first test that asks for it, brings it back to no windows after each test
// ("closeall") and ends it with the suite.
//
// Only for suites whose tests never stop the program (SIGSTOP), never leave a window of it hung
// or blocked past their own end (hang, arm, stopafterprobe), never quit it, and never need a new
// process (its id, say). Between two tests the program is as a new one would be: no window (so
// Pemka's list, which shows every window of the program, shows none of an earlier test's), and
// the next window opens where a new program's first one does. A clean-up that fails fails the
// test and ends the program; the suite's next test starts another.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/desktop.h"
#include "driver/targets_client.h"
#include "e2e_config.h"

namespace pemka::e2e {

class SuiteTargets {
 public:
  static bool Shared() { return shared_; }
  static void Begin() { shared_ = true; }
  static void End() {
    shared_ = false;
    program_.reset();
  }

  // The suite's program: a new one, not started yet, when there is none or the last one ended.
  static TargetsProgram& Program() {
    if (!program_ || (program_->Process().Handle() && !program_->Process().Running()))
      program_ = std::make_unique<TargetsProgram>();
    return *program_;
  }

  // After a test: every window of the program closed and gone. When that fails the program is
  // ended (the next test starts another) and `why` says what stayed.
  static bool Clean(std::string& why) {
    if (!program_ || !program_->Process().Handle()) return true;  // no test started it yet
    if (!program_->Process().Running()) {
      why = "the suite's targets program ended during the test";
      return false;
    }
    const DWORD pid = program_->Pid();
    if (!program_->CloseAll()) {
      why = "the suite's targets program could not close its windows: " + program_->LastReply();
    } else if (const size_t left = TopLevelWindowsOf(pid, false).size()) {
      why = "the suite's targets program still shows " + std::to_string(left) + " windows";
    } else {
      return true;
    }
    program_->Quit();
    return false;
  }

 private:
  static inline bool shared_ = false;
  static inline std::unique_ptr<TargetsProgram> program_;
};

// Starts the program unless it runs already (the suite's, started by an earlier test).
inline void StartTargetsProgram(TargetsProgram& targets) {
  if (targets.Process().Running()) return;
  ASSERT_EQ(targets.Process().Handle(), nullptr) << "the suite's targets program ended";
  ASSERT_TRUE(targets.Start(Config().targetsExe))
      << "pemka_targets.exe did not start: " << targets.LastReply() << " "
      << targets.Process().Error();
}

// A fixture whose suite shares one targets program. The fixture takes its program from
// SuiteTargets::Program() when SuiteTargets::Shared(), and starts it with StartTargetsProgram.
template <typename Fixture>
class WithSharedTargets : public Fixture {
 public:
  static void SetUpTestSuite() {
    Fixture::SetUpTestSuite();
    SuiteTargets::Begin();
  }
  static void TearDownTestSuite() {
    SuiteTargets::End();
    Fixture::TearDownTestSuite();
  }

 protected:
  void TearDown() override {
    Fixture::TearDown();
    std::string why;
    if (!SuiteTargets::Clean(why)) ADD_FAILURE() << why;
  }
};

}  // namespace pemka::e2e

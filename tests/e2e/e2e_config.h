// What the end-to-end test program was told on its command line.
#pragma once

#include <string>

namespace pemka::e2e {

struct E2eConfig {
  std::wstring pemkaDir;    // --pemka-dir=: the release folder holding Pemka.exe
  std::wstring targetsExe;  // --targets=: pemka_targets.exe
  // --two-monitors: the display has two monitors, and the suites whose names hold "TwoMonitors"
  // run (only they; without it, all but they).
  bool twoMonitors = false;
};

const E2eConfig& Config();

}  // namespace pemka::e2e

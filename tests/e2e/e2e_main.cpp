// The end-to-end test program: GoogleTest with inputs of its own,
//   e2e_tests --pemka-dir=<release folder> --targets=<pemka_targets.exe> [--two-monitors]
//             [gtest flags]
// Paths may be Unix paths (under Wine they map to drive Z:).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "driver/files.h"
#include "e2e_config.h"

namespace pemka::e2e {
namespace {
E2eConfig g_config;
}

const E2eConfig& Config() { return g_config; }

namespace {

// The suites that need two monitors run on their own display: the filter given (on the command
// line or in GTEST_FILTER) is narrowed to them with --two-monitors, and to the others without it.
void KeepSuitesForTheDisplay(bool twoMonitors) {
  std::string excluded;
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  for (int i = 0; i < all.total_test_suite_count(); ++i) {
    const std::string name = all.GetTestSuite(i)->name();
    if ((name.find("TwoMonitors") != std::string::npos) != twoMonitors)
      excluded += (excluded.empty() ? "" : ":") + name + ".*";
  }
  if (excluded.empty()) return;
  std::string filter = GTEST_FLAG_GET(filter);
  filter += (filter.find('-') == std::string::npos ? "-" : ":") + excluded;
  GTEST_FLAG_SET(filter, filter);
}

}  // namespace
}  // namespace pemka::e2e

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  using pemka::e2e::ToWindowsPath;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.rfind("--pemka-dir=", 0) == 0) {
      pemka::e2e::g_config.pemkaDir = ToWindowsPath(arg.substr(12));
    } else if (arg.rfind("--targets=", 0) == 0) {
      pemka::e2e::g_config.targetsExe = ToWindowsPath(arg.substr(10));
    } else if (arg == "--two-monitors") {
      pemka::e2e::g_config.twoMonitors = true;
    } else {
      std::fprintf(stderr, "e2e_tests: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (pemka::e2e::g_config.pemkaDir.empty() || pemka::e2e::g_config.targetsExe.empty()) {
    std::fprintf(stderr, "usage: e2e_tests --pemka-dir=<folder> --targets=<exe> [gtest flags]\n");
    return 2;
  }
  pemka::e2e::KeepSuitesForTheDisplay(pemka::e2e::g_config.twoMonitors);
  return RUN_ALL_TESTS();
}

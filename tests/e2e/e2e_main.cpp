// The end-to-end test program: GoogleTest with two inputs of its own,
//   e2e_tests --pemka-dir=<release folder> --targets=<pemka_targets.exe> [gtest flags]
// Paths may be Unix paths (under Wine they map to drive Z:).
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "driver/files.h"
#include "e2e_config.h"

namespace pemka::e2e {
namespace {
E2eConfig g_config;
}

const E2eConfig& Config() { return g_config; }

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
    } else {
      std::fprintf(stderr, "e2e_tests: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (pemka::e2e::g_config.pemkaDir.empty() || pemka::e2e::g_config.targetsExe.empty()) {
    std::fprintf(stderr, "usage: e2e_tests --pemka-dir=<folder> --targets=<exe> [gtest flags]\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}

// The program's own command-line splitter against the system's CommandLineToArgvW, on the rows
// the Linux tests check it with.
#include "commandline/command_line_split.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/command_line_rows.h"
#include "foundation/utf16_text.h"
#include "unit/case_names.h"

namespace pemka {
namespace {

std::vector<std::string> InUtf8(const std::vector<std::u16string>& words) {
  std::vector<std::string> utf8;
  for (const auto& word : words) utf8.push_back(ToUtf8(word));
  return utf8;
}

std::vector<std::u16string> SystemWords(const std::u16string& line) {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(reinterpret_cast<const wchar_t*>(line.c_str()), &count);
  std::vector<std::u16string> words;
  for (int i = 0; argv && i < count; ++i) words.emplace_back(reinterpret_cast<char16_t*>(argv[i]));
  LocalFree(argv);
  return words;
}

class SplitLikeTheSystem : public ::testing::TestWithParam<testing::SplitRow> {};

TEST_P(SplitLikeTheSystem, GivesTheWordsOfCommandLineToArgvW) {
  const testing::SplitRow& row = GetParam();
  const std::vector<std::u16string> system = SystemWords(row.line);
  if (row.line.empty()) {
    // For an empty line the system names its own program; the program never splits one (its
    // line always holds its name), and gives one empty name.
    EXPECT_EQ(system.size(), 1u);
    EXPECT_EQ(InUtf8(SplitCommandLine(row.line)), std::vector<std::string>{""});
    return;
  }
  EXPECT_EQ(InUtf8(SplitCommandLine(row.line)), InUtf8(system)) << ToUtf8(row.line);
  EXPECT_EQ(InUtf8(row.words), InUtf8(system)) << "the row itself";
}

INSTANTIATE_TEST_SUITE_P(Table, SplitLikeTheSystem, ::testing::ValuesIn(testing::SplitRows()),
                         [](const auto& info) { return CaseName(info.param.label); });

}  // namespace
}  // namespace pemka

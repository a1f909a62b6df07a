// Linux builds (the unit tests) use code page 932 through iconv, the code page of the Japanese
// systems the program is written for.
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "foundation/ansi_text.h"

namespace pemka {
namespace {

std::string Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  std::vector<char> buffer(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer.data(), dst);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // A byte the code page cannot carry becomes '?', as the system's conversion does.
      out += '?';
      ++src;
      --srcLeft;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8); }
std::string AnsiToUtf8(std::string_view ansi) { return Convert("UTF-8", "CP932", ansi); }

}  // namespace pemka

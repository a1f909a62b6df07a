// What ends the program when an exception escapes or a noexcept function throws. The C++
// library's default prints the exception's demangled type to a console this program does not
// have, and the demangler alone is a sixth of the exe; ending at once says the same to a crash
// report and the debugger.
#include <cstdlib>

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

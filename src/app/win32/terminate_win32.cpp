// How the program ends when the C++ library meets a failure it reports by throwing. Nothing in
// the program catches such an exception, so each would end it through std::terminate; these end
// it at once instead, which is the same to a crash report and the debugger, and keeps the
// library's exception classes and the strings they carry (a quarter of the exe) out of it.
//
// The library's default terminate handler prints the exception's demangled type to a console
// this program does not have, and the demangler alone is a sixth of the exe.
//
// The link fails (the same name defined twice) if the program comes to need another of the
// library's failure paths: add it here.
#include <cstddef>
#include <cstdlib>

namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace std {
[[noreturn]] void __throw_bad_alloc() { std::abort(); }
[[noreturn]] void __throw_bad_array_new_length() { std::abort(); }
[[noreturn]] void __throw_bad_function_call() { std::abort(); }
[[noreturn]] void __throw_length_error(const char*) { std::abort(); }
[[noreturn]] void __throw_logic_error(const char*) { std::abort(); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
}  // namespace std

// An allocation that fails ends the program as the library's would (its std::bad_alloc reaches
// no handler); the library's own operator new would bring its exception runtime in.
void* operator new(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1)) return p;
  std::abort();
}
void* operator new[](std::size_t size) { return operator new(size); }

// libstdc++'s default terminate handler prints the uncaught exception's type
// to stderr, and for that links its name demangler and printf: some 70 KB of
// the program. A windowed program has no stderr to print to, so ending at once
// looks the same to the user. Linked into wexlor.exe only, and only with
// libstdc++, where this definition takes the place of the library's.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  std::abort();
}

}  // namespace __gnu_cxx

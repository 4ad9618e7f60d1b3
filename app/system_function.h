#pragma once

#include <windows.h>

namespace wexlor {

// A function of a system DLL that the program has already loaded, looked up
// by name; null where this Windows lacks it. Functions newer than Windows 7
// are reached this way, so that the loader does not refuse to start the
// program on a system without them.
template <typename Function>
Function SystemFunction(const wchar_t* dll, const char* name) {
  const HMODULE module = GetModuleHandleW(dll);
  if (!module) return nullptr;
  // GetProcAddress answers with one function pointer type for all; the step
  // through a pointer to a function without parameters is the cast between
  // function pointer types that every compiler takes without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace wexlor

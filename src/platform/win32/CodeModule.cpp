/*
 * Returns the module containing this code, found from this function's own address without raising
 * its reference count.
 */
#include "platform/win32/CodeModule.h"

namespace sonvira {

HINSTANCE CodeModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&CodeModule), &module);
  return module;
}

}  // namespace sonvira

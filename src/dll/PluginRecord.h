#pragma once
// The record a general-purpose plug-in hands to the player: seven 32-bit fields at one
// address for the life of the library. The player writes the two handles before init.
#include <windows.h>

namespace sonvira {

struct TPluginRecord {
  int version;               // the record version the player expects
  const char* description;   // shown in the player's plug-in list
  int (*init)();             // 0 for success
  void (*config)();
  void (*quit)();
  HWND hwndParent;           // the player's main window
  HINSTANCE hDllInstance;    // this library
};

constexpr int kPluginRecordVersion = 0x10;

}  // namespace sonvira

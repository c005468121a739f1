#pragma once
// The module this code lives in (the plug-in inside the player, or a test program): the
// window classes the platform layer registers belong to it.
#include <windows.h>

namespace sonvira {

HINSTANCE CodeModule();

}  // namespace sonvira

#pragma once
// What a person sees of the plug-in's windows, as text: each shown window with its place and
// client area on the screen, and its controls with their texts and places in the client area.
#include <windows.h>

#include <string>
#include <vector>

namespace sonvira {

// "work area: LEFT TOP RIGHT BOTTOM"
std::string WorkAreaLine();
// "window: CAPTION at X,Y size W x H client X,Y size W x H", then per control
// "control: CLASS "TEXT" at X,Y size W x H" (client coordinates, the text as it shows), for the
// shown ones.
std::vector<std::string> WindowLines(const std::vector<HWND>& windows);
// The popup menu window of this thread that is shown, null when none is.
HWND ShownMenuWindow();
// "menu window at X,Y size W x H", then each entry as MenuLine gives it.
std::vector<std::string> MenuLines(HWND menuWindow);

}  // namespace sonvira

#pragma once
// Windows and synchronous window messages: the channel to the player.
// Win32: real windows and SendMessage. POSIX: an in-process table of windows whose
// procedures are called directly, so a simulated player can stand in for the host.
#include <cstdint>
#include <functional>
#include <string>

namespace sonvira {

using WindowHandle = std::uintptr_t;  // 0 is no window
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

constexpr unsigned WM_CLOSE_MESSAGE = 16;
constexpr unsigned WM_COMMAND_MESSAGE = 273;
constexpr unsigned WM_USER_MESSAGE = 1024;

using WindowHandler = std::function<LResult(WindowHandle, unsigned message, WParam, LParam)>;

// Sends a message and returns the window's answer; a message to window 0, or to a window
// that does not exist, answers 0.
LResult SendWindowMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// Creates a top-level, never-shown window of the given class name whose messages go to
// `handler` (on the creating thread). Used by the simulated player and by the scheduler.
WindowHandle CreateHandlerWindow(const std::string& className, WindowHandler handler);
void DestroyHandlerWindow(WindowHandle window);

// The first top-level window of that class name, one of this process before others; 0 when
// there is none.
WindowHandle FindWindowByClass(const std::string& className);

// Subclassing: from now on the window's messages go to `hook`, which passes them on by calling
// the procedure this returns (the one the window had). Window 0, or one that does not exist, is
// left alone and gives a procedure that answers 0.
WindowHandler SubclassWindow(WindowHandle window, WindowHandler hook);
// Gives the window back the procedure it had before SubclassWindow. When another subclass was
// put on top of ours meanwhile (Win32), ours stays in the chain as a plain pass-through, so
// that the other one keeps working, and the answer is false.
bool RestoreWindowProcedure(WindowHandle window);

}  // namespace sonvira

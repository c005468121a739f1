#pragma once
// The player's message interface: the numbers the player answers on its main window, the
// extended-information record and the helpers that ask. Everything goes synchronously through
// SendWindowMessage; texts the player hands back by address are copied before returning.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Window.h"

namespace sonvira {

// Questions to the main window: WM_USER with the question number as lParam.
constexpr LParam IPC_GETVERSION = 0;
constexpr LParam IPC_ISPLAYING = 104;
constexpr LParam IPC_GETOUTPUTTIME = 105;
constexpr LParam IPC_GETLISTPOS = 125;
constexpr LParam IPC_GETINFO = 126;
constexpr LParam IPC_GETPLAYLISTFILE = 211;
constexpr LParam IPC_GETPLAYLISTTITLE = 212;
constexpr LParam IPC_GET_EXTENDED_FILE_INFO = 290;
constexpr LParam IPC_GET_EXTENDED_FILE_INFO_HOOKABLE = 296;
constexpr LParam IPC_REGISTER_WINAMP_IPCMESSAGE = 65536;

// wParam values of IPC_GETOUTPUTTIME and IPC_GETINFO.
constexpr WParam OUTPUT_TIME_POSITION_MS = 0;
constexpr WParam OUTPUT_TIME_LENGTH_S = 1;
constexpr WParam INFO_BITRATE_KBPS = 1;

// Answers of IPC_ISPLAYING.
constexpr std::int32_t PLAY_STATE_STOPPED = 0;
constexpr std::int32_t PLAY_STATE_PLAYING = 1;
constexpr std::int32_t PLAY_STATE_PAUSED = 3;

// Menu commands (WM_COMMAND wParam) of the main window.
constexpr std::uint16_t WINAMP_PREVIOUS = 40044;
constexpr std::uint16_t WINAMP_PLAY = 40045;
constexpr std::uint16_t WINAMP_STOP = 40047;
constexpr std::uint16_t WINAMP_NEXT = 40048;

// What the player tells its own windows when its state changes.
constexpr unsigned WM_WINAMP_END_OF_FILE = WM_USER_MESSAGE + 2;  // 1026, on the main window
constexpr WParam PLAYLIST_CHANGED_WPARAM = 666;                  // WM_USER on the playlist editor

constexpr char MAIN_WINDOW_CLASS[] = "Winamp v1.x";
constexpr char PLAYLIST_WINDOW_CLASS[] = "Winamp PE";
// Registered with IPC_REGISTER_WINAMP_IPCMESSAGE; the registered number, sent with wParam -1,
// answers the media library's window.
constexpr char LIBRARY_GET_WND_NAME[] = "LibraryGetWnd";

// The length the plug-in declares for the result buffer of 290 and 296; the buffer itself has
// one byte more for the terminating zero.
constexpr std::size_t EXTENDED_INFO_RESULT_LENGTH = 255;

// Exchanged with IPC_GET_EXTENDED_FILE_INFO(_HOOKABLE): four 32-bit fields on the player's
// target, the address of the record travelling as wParam.
struct extendedFileInfoStruct {
  const char* fileName;
  const char* fieldName;
  char* result;
  std::size_t resultLength;
};
static_assert(sizeof(void*) != 4 || sizeof(extendedFileInfoStruct) == 16);

// WM_USER with lParam = ipc; the player's answer.
LResult SendIpc(WindowHandle window, LParam ipc, WParam wParam);

// WM_USER like SendIpc, the answer being the address of a zero-terminated text in the
// player's memory; copied at once. A zero address gives an empty text.
std::string GetIpcString(WindowHandle window, LParam ipc, WParam wParam);

// WM_COMMAND with wParam = id (zero-extended) and lParam 0.
void SendCommand(WindowHandle window, std::uint16_t id);

// The value of `fieldName` for the current playlist entry, by 290 or 296 respectively;
// empty unless the player answers exactly 1.
std::string GetExtendedFileInfo(WindowHandle window, const std::string& fieldName);
std::string GetExtendedFileInfoHookable(WindowHandle window, const std::string& fieldName);

// The player's version written as at least four upper-case hexadecimal digits ("5035").
std::string VersionHexText(LResult version);
// Players whose version text begins with "5" know the hookable question (296).
bool UsesHookableExtendedInfo(LResult version);
// Asks the version (every time) and then the extended value by 296 or 290 accordingly.
std::string GetExtendedFileInfoByVersion(WindowHandle window, const std::string& fieldName);

// The media library's window in two steps: register "LibraryGetWnd", then ask the registered
// number with wParam -1. 0 when there is no library.
WindowHandle GetLibraryWindow(WindowHandle mainWindow);

}  // namespace sonvira

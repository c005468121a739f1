/*
 * Wraps the player's synchronous WM_USER questions on its main window: SendIpc puts the question
 * number in lParam, and GetIpcString copies a text whose address comes back. The
 * extended-information helpers share one path: find the current entry's file, pass a zeroed stack
 * buffer by address, and copy what was written. GetExtendedFileInfoByVersion picks question 296 or
 * 290 from the version's hexadecimal text. GetLibraryWindow registers a name first to learn which
 * question answers the library's window.
 */
#include "player/WinampMessages.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace sonvira {

namespace {

std::string AskExtendedFileInfo(WindowHandle window, LParam ipc, const std::string& fieldName) {
  const LResult position = SendIpc(window, IPC_GETLISTPOS, 0);
  const std::string fileName = GetIpcString(window, IPC_GETPLAYLISTFILE, static_cast<WParam>(position));

  // One byte beyond the declared 255 keeps a zero at the end when the player writes the full
  // declared length.
  char result[EXTENDED_INFO_RESULT_LENGTH + 1] = {};
  extendedFileInfoStruct info{fileName.c_str(), fieldName.c_str(), result, EXTENDED_INFO_RESULT_LENGTH};
  // Any answer other than 1 gives an empty text, even if the buffer was written.
  if (SendIpc(window, ipc, reinterpret_cast<WParam>(&info)) != 1) return {};
  // Bounded by the buffer: a player that ignores the declared length leaves no zero behind.
  const void* end = std::memchr(result, 0, sizeof result);
  return std::string(result, end ? static_cast<std::size_t>(static_cast<const char*>(end) - result) : sizeof result);
}

}  // namespace

LResult SendIpc(WindowHandle window, LParam ipc, WParam wParam) {
  return SendWindowMessage(window, WM_USER_MESSAGE, wParam, ipc);
}

std::string GetIpcString(WindowHandle window, LParam ipc, WParam wParam) {
  const LResult address = SendIpc(window, ipc, wParam);
  if (address == 0) return {};
  // Copied before returning, so the caller keeps no address into the player's memory.
  return std::string(reinterpret_cast<const char*>(address));
}

void SendCommand(WindowHandle window, std::uint16_t id) {
  SendWindowMessage(window, WM_COMMAND_MESSAGE, static_cast<WParam>(id), 0);
}

std::string GetExtendedFileInfo(WindowHandle window, const std::string& fieldName) {
  return AskExtendedFileInfo(window, IPC_GET_EXTENDED_FILE_INFO, fieldName);
}

std::string GetExtendedFileInfoHookable(WindowHandle window, const std::string& fieldName) {
  return AskExtendedFileInfo(window, IPC_GET_EXTENDED_FILE_INFO_HOOKABLE, fieldName);
}

std::string VersionHexText(LResult version) {
  char text[16];
  // The 32-bit cast drops any upper bits; %04X pads to four digits, so 0x5035 gives "5035" and
  // 0x2091 gives "2091".
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(static_cast<std::uint32_t>(version)));
  return text;
}

// Only the first digit decides: "5035" selects 296, "2091" selects 290.
bool UsesHookableExtendedInfo(LResult version) { return VersionHexText(version).front() == '5'; }

std::string GetExtendedFileInfoByVersion(WindowHandle window, const std::string& fieldName) {
  if (UsesHookableExtendedInfo(SendIpc(window, IPC_GETVERSION, 0)))
    return GetExtendedFileInfoHookable(window, fieldName);
  return GetExtendedFileInfo(window, fieldName);
}

WindowHandle GetLibraryWindow(WindowHandle mainWindow) {
  const LResult number =
      SendIpc(mainWindow, IPC_REGISTER_WINAMP_IPCMESSAGE, reinterpret_cast<WParam>(LIBRARY_GET_WND_NAME));
  // Without a registered number the second question would be lParam 0, the version question,
  // and the version would be taken for a window.
  if (number == 0) return 0;
  // The answer is taken as the library's window handle as it stands.
  return static_cast<WindowHandle>(SendIpc(mainWindow, number, static_cast<WParam>(-1)));
}

}  // namespace sonvira

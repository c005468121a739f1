/*
 * Checks and runs the hosts' script. The constructor splits the script on ";", trims each command
 * and throws on any command it does not know. Next then runs commands in order until it reaches a
 * wait, a command the host side finishes later, or a quit. A wait starts a one-shot timer, and the
 * side's commands get a resume callback. Both call Next again, so next_ and done_ carry progress
 * from one call to the next.
 */
#include "host/HostScript.h"

#include <chrono>
#include <sstream>
#include <stdexcept>

#include "player/WinampMessages.h"

namespace sonvira {

namespace {

bool IsWait(const std::string& command) { return command.rfind("wait ", 0) == 0; }

bool Known(const std::string& command) {
  static const char* const kPlain[] = {"play", "stop", "pause", "next", "playlist", "menu", "windows", "config", "close", "quit"};
  for (const char* plain : kPlain)
    if (command == plain) return true;
  // "update " and "dialog " are 7 characters, so each needs a non-empty name after its prefix.
  if (command.rfind("update ", 0) == 0) return command.size() > 7;
  if (command.rfind("dialog ", 0) == 0) return command.size() > 7;
  if (!IsWait(command)) return false;
  try {
    std::size_t used = 0;
    // The seconds must be read whole by stod and must not be negative: "wait 1.5" passes, while
    // "wait 2s" and "wait -1" fail.
    const double seconds = std::stod(command.substr(5), &used);
    return used == command.size() - 5 && seconds >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::string UpdateCaption(const std::string& name) { return name == "All" ? "Update All" : name; }

std::string MenuLine(const std::vector<std::string>& path, bool enabled, bool checked) {
  std::string line = "menu:";
  // For example, {"&Update Now", "Home page"} becomes "menu: &Update Now > Home page".
  for (std::size_t i = 0; i < path.size(); ++i) line += (i == 0 ? " " : " > ") + path[i];
  if (!enabled) line += " (disabled)";
  if (checked) line += " (checked)";
  return line;
}

TScriptRunner::TScriptRunner(TEventLoop& loop, TSimPlayer& player, THostSide& side, const std::string& script)
    : loop_(loop), player_(player), side_(side) {
  std::stringstream in(script);
  for (std::string command; std::getline(in, command, ';');) {
    const auto first = command.find_first_not_of(" \t\r\n");
    // Blank commands, such as the empty one after a trailing ";", are skipped.
    if (first == std::string::npos) continue;
    command = command.substr(first, command.find_last_not_of(" \t\r\n") - first + 1);
    if (!Known(command)) throw std::invalid_argument("unknown command: " + command);
    commands_.push_back(command);
  }
}

void TScriptRunner::Next() {
  while (!done_ && next_ < commands_.size()) {
    const std::string& command = commands_[next_];
    if (IsWait(command)) {
      // next_ moves past the wait before the timer starts, so the timer's Next goes on with the
      // following command; "wait 1.5" gives a 1500 ms timer.
      ++next_;
      const auto delay = std::chrono::milliseconds(static_cast<long long>(std::stod(command.substr(5)) * 1000));
      loop_.StartTimer(delay, false, [this] { Next(); });
      return;
    }
    // The command runs once the way is clear; "update" chooses from a menu that is open.
    if (command.rfind("update ", 0) != 0 && !side_.Settle([this] { Next(); })) return;
    // Reached for an "update" command or when Settle found the way clear. When Settle returns
    // false, next_ is left unchanged, so its later call to Next runs this same command.
    ++next_;
    if (!Run(command)) return;
  }
  // A script that ends without close or quit quits here; done_ keeps this from running after a
  // quit.
  if (!done_) Run("quit");
}

// False when the script goes on later (or not at all).
bool TScriptRunner::Run(const std::string& command) {
  const auto resume = [this] { Next(); };
  if (command == "play") {
    player_.PressButton(WINAMP_PLAY);
  } else if (command == "stop") {
    player_.PressButton(WINAMP_STOP);
  } else if (command == "pause") {
    player_.PressButton(WINAMP_PAUSE);
  } else if (command == "next") {
    player_.NotifyEndOfFile();
  } else if (command == "playlist") {
    player_.NotifyPlaylistChange();
  } else if (command == "menu") {
    // Side commands return false when they finish later; they call resume then, and that carries
    // on the script.
    return side_.Menu(resume);
  } else if (command.rfind("update ", 0) == 0) {
    return side_.Update(UpdateCaption(command.substr(7)), resume);
  } else if (command == "windows") {
    side_.ShowWindows();
  } else if (command == "config") {
    return side_.Config(resume);
  } else if (command.rfind("dialog ", 0) == 0) {
    return side_.Dialog(command.substr(7), resume);
  } else if (command == "close" || command == "quit") {
    // The player closing its main window quits, as on the user's command.
    if (command == "close") player_.Close();
    // Once done_ is set, any later resume or timer call to Next runs no further commands.
    done_ = true;
    side_.Quit();
    loop_.Quit();
    return false;
  }
  return true;
}

}  // namespace sonvira

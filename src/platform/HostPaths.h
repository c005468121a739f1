#pragma once
// The host executable's full path. Paths inside the core are Windows-style ("C:\..."):
// the POSIX layer answers with a "Z:\" path, as Wine does, and its file functions accept both.
#include <string>

namespace sonvira {

// Full path of the process's executable, in the 8-bit code page.
std::string HostExecutablePath();
// The folder of HostExecutablePath() with its trailing backslash.
std::string HostFolder();
// Stands in another executable path (the simulated player's host folder); "" restores the real one.
void OverrideHostExecutablePath(const std::string& path);
// The platform's own answer, before any override (each platform layer implements it).
std::string SystemExecutablePath();

}  // namespace sonvira

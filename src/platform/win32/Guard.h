#pragma once
// Code the player's thread runs on our behalf (window procedures, timers, posted callbacks,
// the plug-in record's routines) must never let an exception reach the player: it is caught
// at that border, reported, and the player carries on.
#include <exception>
#include <string>

namespace sonvira {

// Where reports go; the plug-in points it at its log (ERROR). Until then they go to the
// debugger's output.
using TGuardReporter = void (*)(const std::string& where, const std::string& what);
void SetGuardReporter(TGuardReporter reporter);
// Never throws, whatever the reporter does.
void ReportGuarded(const char* where, const char* what) noexcept;

// Runs `body`; when it throws, reports it and returns `fallback`.
template <class Result, class Body>
Result Guarded(const char* where, Result fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& error) {
    ReportGuarded(where, error.what());
  } catch (...) {
    ReportGuarded(where, "unknown exception");
  }
  return fallback;
}

template <class Body>
void Guarded(const char* where, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    ReportGuarded(where, error.what());
  } catch (...) {
    ReportGuarded(where, "unknown exception");
  }
}

}  // namespace sonvira

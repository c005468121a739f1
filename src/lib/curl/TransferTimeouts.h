#pragma once
// How long a network transfer may wait before it counts as failed, so that a dead or hung
// server cannot hold up every later pass.
#include <chrono>

namespace sonvira {

struct TTransferTimeouts {
  // Until the connection stands (for FTP: until logged in, and until the server has connected
  // back in active mode).
  std::chrono::milliseconds Connect{15000};
  // How long a transfer may go on below StallSpeed, and how long an FTP server may take to
  // answer a command. curl counts these in whole seconds. curl averages the speed over the
  // last few seconds, so a transfer that stops after sending some bytes ends a few seconds
  // after Stall.
  std::chrono::seconds Stall{30};
  long StallSpeed = 1;  // bytes per second
};

}  // namespace sonvira

/*
 * Checks that HostFolder is the executable path up to and including its last backslash, and that
 * an override replaces that path until an empty override restores the real one.
 */
#include <gtest/gtest.h>

#include "platform/HostPaths.h"

namespace sonvira {
namespace {

TEST(HostPaths, TheExecutableAndItsFolder) {
  const std::string real = HostExecutablePath();
  EXPECT_NE(real.find("sonvira_tests"), std::string::npos) << real;
  EXPECT_EQ(HostFolder(), real.substr(0, real.find_last_of('\\') + 1));

  OverrideHostExecutablePath("C:\\Program Files\\Winamp\\winamp.exe");
  EXPECT_EQ(HostFolder(), "C:\\Program Files\\Winamp\\");
  OverrideHostExecutablePath("");
  EXPECT_EQ(HostExecutablePath(), real);
}

}  // namespace
}  // namespace sonvira

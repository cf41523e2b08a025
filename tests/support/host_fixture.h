// The fixture every native test of the module stands on: a fresh simulated
// host, the module's host function table bound to it, and every host fault
// turned into a test failure.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hostsim/hostsim.h"

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs one call into the module under the host's balance checks.
  template <class F>
  auto Call(const char* what, F&& f) {
    return host.Call(what, std::forward<F>(f));
  }

  hostsim::Host host;

 private:
  std::size_t reportedFaults_ = 0;
};

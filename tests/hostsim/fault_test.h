// Tests of the host's strictness: faults are collected instead of failing, and
// each test takes the ones it expects. Any left over still fail the test.
#pragma once

#include <string>
#include <vector>

#include "support/host_fixture.h"

class FaultTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    host.SetFaultHandler([](const std::string&) {});
  }

  std::vector<std::string> TakeFaults() {
    std::vector<std::string> faults = host.Faults();
    host.ClearFaults();
    return faults;
  }

  // Exactly one fault since the last look, and it mentions every part.
  ::testing::AssertionResult OneFault(std::initializer_list<const char*> parts) {
    const std::vector<std::string> faults = TakeFaults();
    if (faults.size() != 1) {
      auto failure = ::testing::AssertionFailure() << faults.size() << " faults:";
      for (const auto& f : faults) failure << "\n  " << f;
      return failure;
    }
    for (const char* part : parts) {
      if (faults[0].find(part) == std::string::npos) {
        return ::testing::AssertionFailure() << "fault \"" << faults[0] << "\" lacks \"" << part
                                             << "\"";
      }
    }
    return ::testing::AssertionSuccess();
  }
};

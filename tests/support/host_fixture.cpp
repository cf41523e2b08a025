#include "support/host_fixture.h"

#include "core/api_host.h"

void HostTest::SetUp() {
  host.SetFaultHandler([this](const std::string& fault) {
    ++reportedFaults_;
    ADD_FAILURE() << "host fault: " << fault;
  });
  CarregarApiHost(&hostsim::GetFunc);
}

// Faults recorded while the fixture's handler was replaced still fail the
// test, and so does an accessor the test itself left alive. The slots are
// cleared so nothing reaches this host after it is gone.
void HostTest::TearDown() {
  const auto& faults = host.Faults();
  for (std::size_t i = reportedFaults_; i < faults.size(); ++i) {
    ADD_FAILURE() << "host fault: " << faults[i];
  }
  EXPECT_EQ(host.LiveAccessors(), 0) << "audio accessors left alive at the end of the test";
  CarregarApiHost([](const char*) -> void* { return nullptr; });
}

// The C exports on the process-wide link and monitor, driven the way the
// program drives them.

#include "descriptors.h"
#include "device/device_abi.h"
#include "fake_system.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using fake::FakeSystem;

// Drops every message, for tests that only need the monitor to run.
void Ignore(void*, unsigned, uintptr_t, intptr_t) {}

class ExportsTest : public ::testing::Test {
  protected:
    void SetUp() override { FakeSystem::Get().Reset(); }
    // Closing here means a failed assertion mid-test leaves no handle or monitor open on the
    // process-wide state the next test uses.
    void TearDown() override {
        Close_DevMonitor();
        Close_FeatureDevice();
        Close_ReportDevice();
        FakeSystem::Get().Reset();
    }
};

// By their descriptors, hidraw2 serves the feature role and hidraw3 the report role. After both
// closes, transfers fail and the fake counts no open hid handles.
TEST_F(ExportsTest, StartUpSequenceOpensTheMouseAndMovesReports) {
    auto& system = FakeSystem::Get();
    system.AddNode(fake::Node("/dev/hidraw2", fake::FrameInterface()));
    system.AddNode(fake::Node("/dev/hidraw3", fake::PacketInterface()));
    EXPECT_EQ(TorvaneAbiVersion(), TORVANE_ABI_VERSION);
    EXPECT_NE(Set_VIDPID(fake::kVid, fake::kPid), 0);
    EXPECT_NE(Open_DevMonitor(&Ignore, nullptr, 1325, 1326), 0);
    EXPECT_NE(Open_FeatureDevice(), 0);
    EXPECT_NE(Open_ReportDevice(), 0);

    std::array<unsigned char, 8> frame{0x83, 0, 0, 0, 0, 0, 0, 0x7C};
    std::array<unsigned char, 32> packet{};
    EXPECT_EQ(SetFeature(frame.data(), 8), 1);
    EXPECT_EQ(GetFeature(frame.data(), 8), 1);
    EXPECT_EQ(WriteUSB(packet.data(), 32), 1);
    EXPECT_EQ(SetFeature(nullptr, 8), 0);
    EXPECT_EQ(WriteUSB(packet.data(), 8), 0);

    Close_FeatureDevice();
    Close_ReportDevice();
    EXPECT_EQ(SetFeature(frame.data(), 8), 0);
    EXPECT_EQ(WriteUSB(packet.data(), 32), 0);
    EXPECT_EQ(system.OpenHandles(), 0);
}

// No node is listed, so both opens fail and a read on the unopened report interface returns 0; the
// null callback makes Open_DevMonitor fail.
TEST_F(ExportsTest, AbsentMouseOpensNothing) {
    EXPECT_NE(Set_VIDPID(fake::kVid, fake::kPid), 0);
    EXPECT_EQ(Open_FeatureDevice(), 0);
    EXPECT_EQ(Open_ReportDevice(), 0);
    std::array<unsigned char, 32> packet{};
    EXPECT_EQ(ReadUSB(packet.data(), 32), 0);
    EXPECT_EQ(Open_DevMonitor(nullptr, nullptr, 1325, 1326), 0);
    Close_DevMonitor();
}

} // namespace

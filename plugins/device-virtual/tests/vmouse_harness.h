#pragma once
// Loads the simulated mouse as the program does (dlopen, exports by name)
// and gives each test a fresh mouse with its own trace, state file and
// control FIFO in a temporary folder.

#include "device/device_abi.h"
#include "device/frame.h"
#include "vmouse_test_api.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vmouse_test {

using mousecfg::Frame;
using Packet = mousecfg::DataPacket;

struct Api {
    decltype(&::TorvaneAbiVersion) abi_version;
    decltype(&::Set_VIDPID) set_vidpid;
    decltype(&::Open_DevMonitor) open_monitor;
    decltype(&::Close_DevMonitor) close_monitor;
    decltype(&::Open_FeatureDevice) open_feature;
    decltype(&::Close_FeatureDevice) close_feature;
    decltype(&::Open_ReportDevice) open_report;
    decltype(&::Close_ReportDevice) close_report;
    decltype(&::SetFeature) set_feature;
    decltype(&::GetFeature) get_feature;
    decltype(&::WriteUSB) write_usb;
    decltype(&::ReadUSB) read_usb;
    decltype(&::VMouse_Reset) reset;
    decltype(&::VMouse_Control) control;
    decltype(&::VMouse_BadFrameCount) bad_frames;
};

// The plug-in, loaded once per test process.
const Api& Plugin();

// The host's side of the link, by value.
Frame Sealed(Frame frame);
Frame Scramble(Frame plain, const mousecfg::FrameKey& key);
Frame Unscramble(Frame wire, const mousecfg::FrameKey& key);
// Low 8 bits of each UTF-16 unit, as the program takes its key.
mousecfg::FrameKey KeyOf(const std::u16string& text);

std::string HexOf(const uint8_t* bytes, size_t count);

// A recorded callback message.
struct Posted {
    unsigned msg;
    uintptr_t wparam;
    intptr_t lparam;
    bool operator==(const Posted&) const = default;
};

class VMouseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sets VMOUSE_* variables (beside the trace and state paths of the
    // fixture) and resets the mouse so they take effect.
    void Configure(const std::map<std::string, std::string>& environment);
    // Set_VIDPID, Open_FeatureDevice, Open_ReportDevice as the program does at start.
    void Attach();

    // The host side: checksum, scramble when a key was configured, send.
    int Send(Frame plain);
    int Write(const Packet& packet);
    // Scrambles the request when keyed, asks, unscrambles the reply.
    bool Query(Frame request, Frame& plain_reply);

    std::string StateFile() const;
    // The raw JSON value of one member of the state file ("" when absent).
    std::string StateValue(const std::string& member) const;
    std::vector<std::string> TraceLines() const;

    std::filesystem::path dir_;
    std::filesystem::path trace_path_;
    std::filesystem::path state_path_;
    std::filesystem::path control_path_;
    mousecfg::FrameKey key_{};
    bool keyed_ = false;
};

} // namespace vmouse_test

#pragma once
// A fake device-access plug-in: a function table over one process-wide fake
// that records every call in the simulated mouse's trace words (without the
// time stamp) and answers as configured.

#include "device/device_library.h"

#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace mousecfg::testing {

struct FakeDevice {
    int abi_version = TORVANE_ABI_VERSION;
    bool report_opens = true; // what Open_ReportDevice reports
    bool accept_set = true;
    bool accept_get = true;
    bool accept_write = true;
    Frame reply{}; // GetFeature's answer, as it crosses the interface

    std::vector<std::string> Calls() const;
    void Record(std::string call);

    // Monitor registration, to post presence messages as the plug-in would.
    MessageCallback callback = nullptr;
    void* callback_ctx = nullptr;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// The fake, reset to its defaults.
FakeDevice& ResetFake();
FakeDevice& Fake();

DeviceFunctions FakeFunctions();

std::string Hex(std::span<const uint8_t> bytes);

} // namespace mousecfg::testing

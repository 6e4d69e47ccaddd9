/*
 * Provides the fake plug-in's function table. A single `FakeDevice` lives behind a function-local
 * static pointer. Each lambda in `FakeFunctions` looks up the current fake through `Fake()` on
 * every call, appends a text line to its mutex-guarded call list, and returns 1 or 0 according to
 * the fake's flags. `ResetFake` replaces the object, so any reference taken before the reset no
 * longer refers to it.
 */
#include "fake_device.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace mousecfg::testing {
namespace {

// The pointer is created once, on first use, and reassigned only by `ResetFake`.
std::unique_ptr<FakeDevice>& Instance() {
    static std::unique_ptr<FakeDevice> fake = std::make_unique<FakeDevice>();
    return fake;
}

std::string Bytes(const unsigned char* buffer, int length) {
    return Hex({buffer, static_cast<size_t>(length)});
}

// Turns a flag into the plug-in's integer result, 1 or 0.
int Result(bool ok) {
    return ok ? 1 : 0;
}

} // namespace

// Returns a copy taken under the lock, so callers get a snapshot even while calls are still being
// recorded.
std::vector<std::string> FakeDevice::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void FakeDevice::Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

FakeDevice& ResetFake() {
    Instance() = std::make_unique<FakeDevice>();
    return *Instance();
}

FakeDevice& Fake() {
    return *Instance();
}

// Two lowercase hex digits per byte with no separators: {0x0A, 0xFF} gives "0aff", and no bytes
// give "". `pair` holds the two digits plus the terminator.
std::string Hex(std::span<const uint8_t> bytes) {
    std::string text;
    char pair[3];
    for (const uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        text += pair;
    }
    return text;
}

DeviceFunctions FakeFunctions() {
    DeviceFunctions f;
    // Each lambda calls `Fake()` when it runs, so it follows whichever fake `ResetFake` made last.
    f.TorvaneAbiVersion = [] { return Fake().abi_version; };
    f.Set_VIDPID = [](uint32_t vid, uint32_t pid) {
        char text[32];
        // Vendor 0x3A7C and product 0x51E2 are recorded as "SET_VIDPID 3a7c 51e2".
        std::snprintf(text, sizeof text, "SET_VIDPID %04x %04x", vid, pid);
        Fake().Record(text);
        return 1;
    };
    f.Open_DevMonitor = [](TorvaneMessageCallback callback, void* ctx, unsigned event_msg,
                           unsigned presence_msg) {
        // Kept so a test can post presence messages through the registered callback.
        Fake().callback = callback;
        Fake().callback_ctx = ctx;
        Fake().Record("OPEN_MONITOR " + std::to_string(event_msg) + " " +
                      std::to_string(presence_msg));
        return 1;
    };
    f.Close_DevMonitor = [] { Fake().Record("CLOSE_MONITOR"); };
    f.Open_FeatureDevice = [] {
        Fake().Record("OPEN_FEATURE");
        return 1;
    };
    f.Close_FeatureDevice = [] { Fake().Record("CLOSE_FEATURE"); };
    f.Open_ReportDevice = [] {
        Fake().Record("OPEN_REPORT " + std::to_string(Result(Fake().report_opens)));
        return Result(Fake().report_opens);
    };
    f.Close_ReportDevice = [] { Fake().Record("CLOSE_REPORT"); };
    f.SetFeature = [](unsigned char* buffer, int length) {
        Fake().Record("SET " + Bytes(buffer, length) + " " +
                      std::to_string(Result(Fake().accept_set)));
        return Result(Fake().accept_set);
    };
    f.GetFeature = [](unsigned char* buffer, int length) {
        // The request is captured before the reply overwrites the buffer. The line shows the bytes
        // before and after, and on refusal the buffer is left unchanged, so both match.
        const std::string request = Bytes(buffer, length);
        if (Fake().accept_get) {
            std::memcpy(buffer, Fake().reply.data(), Fake().reply.size());
        }
        Fake().Record("GET " + request + " " + Bytes(buffer, length) + " " +
                      std::to_string(Result(Fake().accept_get)));
        return Result(Fake().accept_get);
    };
    f.WriteUSB = [](unsigned char* buffer, int length) {
        Fake().Record("WRITE " + Bytes(buffer, length) + " " +
                      std::to_string(Result(Fake().accept_write)));
        return Result(Fake().accept_write);
    };
    // Never recorded, and always reports failure.
    f.ReadUSB = [](unsigned char*, int) { return 0; };
    return f;
}

} // namespace mousecfg::testing

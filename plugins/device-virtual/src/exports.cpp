// The device-access exports and the test exports, each handed to the one
// simulated mouse.

#include "device/device_abi.h"
#include "virtual_mouse.h"
#include "vmouse_test_api.h"

using vmouse::Mouse;

extern "C" {

// Returns the version constant from device_abi.h unchanged.
int TorvaneAbiVersion(void) {
    return TORVANE_ABI_VERSION;
}

// Like every export below, this forwards to the one object that Mouse() returns and passes its
// result back unchanged.
int Set_VIDPID(uint32_t vendor_id, uint32_t product_id) {
    return Mouse().SetVidPid(vendor_id, product_id);
}

// The callback, its ctx and both message numbers are handed on to the mouse as given.
int Open_DevMonitor(TorvaneMessageCallback callback, void* ctx, unsigned device_event_msg,
                    unsigned presence_msg) {
    return Mouse().OpenMonitor(callback, ctx, device_event_msg, presence_msg);
}

void Close_DevMonitor(void) {
    Mouse().CloseMonitor();
}

int Open_FeatureDevice(void) {
    return Mouse().OpenFeature();
}

void Close_FeatureDevice(void) {
    Mouse().CloseFeature();
}

int Open_ReportDevice(void) {
    return Mouse().OpenReport();
}

void Close_ReportDevice(void) {
    Mouse().CloseReport();
}

int SetFeature(unsigned char* buffer, int length) {
    return Mouse().SetFeature(buffer, length);
}

int GetFeature(unsigned char* buffer, int length) {
    return Mouse().GetFeature(buffer, length);
}

int WriteUSB(unsigned char* buffer, int length) {
    return Mouse().WriteUsb(buffer, length);
}

int ReadUSB(unsigned char* buffer, int length) {
    return Mouse().ReadUsb(buffer, length);
}

void VMouse_Reset(void) {
    Mouse().Reset();
}

// A null line is answered with 0 without reaching the mouse; otherwise Control's result is turned
// into 1 or 0.
int VMouse_Control(const char* line) {
    return line != nullptr && Mouse().Control(line) ? 1 : 0;
}

// A count read from the mouse itself; the C interface adds nothing to it.
unsigned VMouse_BadFrameCount(void) {
    return Mouse().BadFrameCount();
}

} // extern "C"

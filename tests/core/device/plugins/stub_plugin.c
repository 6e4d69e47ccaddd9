/* A stand-in device plug-in for the binding tests, built in three flavours:
 * complete, lacking one export (STUB_OMIT_SET_FEATURE) and speaking another
 * interface version (STUB_ABI_VERSION). Every call succeeds and does nothing. */
#include "device/device_abi.h"

#ifndef STUB_ABI_VERSION
#define STUB_ABI_VERSION TORVANE_ABI_VERSION
#endif

int TorvaneAbiVersion(void) {
    return STUB_ABI_VERSION;
}
int Set_VIDPID(uint32_t vendor_id, uint32_t product_id) {
    return (int)(vendor_id | product_id) | 1;
}
int Open_DevMonitor(TorvaneMessageCallback callback, void* ctx, unsigned device_event_msg,
                    unsigned presence_msg) {
    (void)callback;
    (void)ctx;
    (void)device_event_msg;
    (void)presence_msg;
    return 1;
}
void Close_DevMonitor(void) {}
int Open_FeatureDevice(void) {
    return 1;
}
void Close_FeatureDevice(void) {}
int Open_ReportDevice(void) {
    return 1;
}
void Close_ReportDevice(void) {}
#ifndef STUB_OMIT_SET_FEATURE
int SetFeature(unsigned char* buffer, int length) {
    return buffer != 0 && length == TORVANE_FEATURE_LENGTH;
}
#endif
int GetFeature(unsigned char* buffer, int length) {
    return buffer != 0 && length == TORVANE_FEATURE_LENGTH;
}
int WriteUSB(unsigned char* buffer, int length) {
    return buffer != 0 && length == TORVANE_PACKET_LENGTH;
}
int ReadUSB(unsigned char* buffer, int length) {
    (void)buffer;
    (void)length;
    return 0;
}

/*
 * The device-access library's C interface. The program loads "Torvane.so"
 * from its folder and looks up every export below by name; the hardware
 * plug-in (hidapi) and the simulated mouse both implement it.
 *
 * Pure C so any toolchain can build a plug-in. Results are int: non-zero
 * means success.
 */
#ifndef MOUSECFG_DEVICE_ABI_H
#define MOUSECFG_DEVICE_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bump when any signature or meaning below changes; the program refuses a
 * plug-in whose TorvaneAbiVersion() differs from the one it was built with. */
#define TORVANE_ABI_VERSION 1

#define TORVANE_FEATURE_LENGTH 8 /* one command frame */
#define TORVANE_PACKET_LENGTH 32 /* one data packet */

/* Where the library reports device events, from any thread:
 *   msg == device_event_msg (1325): wParam low 16 bits = event code (high
 *       byte: 0x05 report rate, 0x07 DPI stage, 0x08 button mode), lParam low
 *       16 bits = the value.
 *   msg == presence_msg (1326): wParam 1 = arrived, 0 = removed. */
typedef void (*TorvaneMessageCallback)(void* ctx, unsigned msg, uintptr_t wParam, intptr_t lParam);

#ifndef TORVANE_EXPORT
#define TORVANE_EXPORT __attribute__((visibility("default")))
#endif

TORVANE_EXPORT int TorvaneAbiVersion(void);

/* Selects the device that later opens look for. Result ignored by callers. */
TORVANE_EXPORT int Set_VIDPID(uint32_t vendor_id, uint32_t product_id);

/* Starts watching for arrival/removal and device events of the selected
 * device. The callback stays registered until Close_DevMonitor. */
TORVANE_EXPORT int Open_DevMonitor(TorvaneMessageCallback callback, void* ctx,
                                   unsigned device_event_msg, unsigned presence_msg);
TORVANE_EXPORT void Close_DevMonitor(void);

TORVANE_EXPORT int Open_FeatureDevice(void);
TORVANE_EXPORT void Close_FeatureDevice(void);

/* Non-zero = the device is present and its packet interface is open. */
TORVANE_EXPORT int Open_ReportDevice(void);
TORVANE_EXPORT void Close_ReportDevice(void);

/* One 8-byte frame to the device. Non-zero = sent. */
TORVANE_EXPORT int SetFeature(unsigned char* buffer, int length);
/* On entry the buffer holds the request; on success it holds the reply. */
TORVANE_EXPORT int GetFeature(unsigned char* buffer, int length);
/* One 32-byte data packet to the device. Non-zero = written. */
TORVANE_EXPORT int WriteUSB(unsigned char* buffer, int length);
/* Reads one 32-byte packet from the device. Non-zero = read. Unused by the
 * program; kept for completeness of the interface. */
TORVANE_EXPORT int ReadUSB(unsigned char* buffer, int length);

#ifdef __cplusplus
}
#endif

#endif /* MOUSECFG_DEVICE_ABI_H */

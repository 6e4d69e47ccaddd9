#pragma once
// The two open HID interfaces of the selected mouse and the reports that go
// through them. Thread-safe: one mutex serialises every open, close and
// transfer, so a close never frees a handle another thread is using.

#include "device_selection.h"
#include "report_descriptor.h"

#include <cstdint>
#include <hidapi.h>
#include <mutex>
#include <string>

namespace torvane {

class HidLink {
  public:
    HidLink() = default;
    HidLink(const HidLink&) = delete;
    HidLink& operator=(const HidLink&) = delete;
    ~HidLink();

    void Select(uint32_t vendor_id, uint32_t product_id);
    DeviceId Selected() const;

    // Opening an interface that is already open reopens it, so a device that
    // went away without a removal being seen is picked up afresh.
    bool OpenFeature();
    void CloseFeature();
    bool OpenReport();
    void CloseReport();

    // Each refuses a null buffer, a length other than 8 (frames) or 32
    // (packets), and a closed interface; it returns true only when hidapi
    // moved the whole report.
    bool SetFeature(unsigned char* buffer, int length);
    bool GetFeature(unsigned char* buffer, int length);
    bool WritePacket(unsigned char* buffer, int length);
    bool ReadPacket(unsigned char* buffer, int length);

  private:
    struct Channel {
        hid_device* handle = nullptr;
        std::string usb_device;
        std::string devnode;
    };

    bool Open(Channel& channel, const Channel& other, InterfaceRole role);
    static void Close(Channel& channel);
    bool SendFeatureLocked(const unsigned char* frame);

    mutable std::mutex mutex_;
    DeviceId id_;
    Channel feature_;
    Channel report_;
};

} // namespace torvane

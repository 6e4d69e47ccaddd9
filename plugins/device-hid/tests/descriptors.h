#pragma once
// Report descriptors built by hand, item by item, and the hidraw nodes of
// the mice the tests plug in.

#include "hid_system.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fake {

class Descriptor {
  public:
    Descriptor& UsagePage(uint32_t page) { return Item(0x04, page); }
    Descriptor& ReportSize(uint32_t bits) { return Item(0x74, bits); }
    Descriptor& ReportId(uint32_t id) { return Item(0x84, id); }
    Descriptor& ReportCount(uint32_t count) { return Item(0x94, count); }
    Descriptor& Push() { return Bare(0xA4); }
    Descriptor& Pop() { return Bare(0xB4); }
    Descriptor& Usage(uint32_t usage) { return Item(0x08, usage); }
    Descriptor& Collection() { return Item(0xA0, 0x01); }
    Descriptor& EndCollection() { return Bare(0xC0); }
    Descriptor& Input() { return Item(0x80, 0x02); }
    Descriptor& Output() { return Item(0x90, 0x02); }
    Descriptor& Feature() { return Item(0xB0, 0x02); }
    Descriptor& Raw(std::vector<uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // size x count bits of the given kind in one go.
    Descriptor& Field(Descriptor& (Descriptor::*kind)(), uint32_t size, uint32_t count) {
        ReportSize(size).ReportCount(count);
        return (this->*kind)();
    }
    std::vector<uint8_t> bytes() const { return bytes_; }

  private:
    // Short item with the smallest data size that holds the value.
    Descriptor& Item(uint8_t type_and_tag, uint32_t value) {
        const int size = value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : 4;
        bytes_.push_back(static_cast<uint8_t>(type_and_tag | (size == 4 ? 3 : size)));
        for (int i = 0; i < size; ++i) {
            bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    Descriptor& Bare(uint8_t prefix) {
        bytes_.push_back(prefix);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

constexpr uint32_t kVendorPage = 0xFF00;
constexpr uint32_t kGenericDesktop = 0x01;

// The vendor interface: 8-byte feature frames and 8-byte event input.
inline std::vector<uint8_t> FrameInterface() {
    return Descriptor()
        .UsagePage(kVendorPage)
        .Usage(1)
        .Collection()
        .Field(&Descriptor::Input, 8, 8)
        .Field(&Descriptor::Feature, 8, 8)
        .EndCollection()
        .bytes();
}

// The packet interface: 32-byte output reports.
inline std::vector<uint8_t> PacketInterface() {
    return Descriptor()
        .UsagePage(kVendorPage + 1)
        .Usage(1)
        .Collection()
        .Field(&Descriptor::Output, 8, 32)
        .EndCollection()
        .bytes();
}

// The pointer itself: an 8-byte input report on the Generic Desktop page.
inline std::vector<uint8_t> PointerInterface() {
    return Descriptor()
        .UsagePage(kGenericDesktop)
        .Usage(2)
        .Collection()
        .Field(&Descriptor::Input, 8, 8)
        .EndCollection()
        .bytes();
}

constexpr uint32_t kVid = 0x04D9;
constexpr uint32_t kPid = 0xA09F;

inline torvane::HidNode Node(std::string devnode, std::vector<uint8_t> descriptor,
                             std::string usb_device = "usb1/1-1", uint32_t vid = kVid,
                             uint32_t pid = kPid) {
    return {std::move(devnode), std::move(usb_device), vid, pid, std::move(descriptor)};
}

} // namespace fake

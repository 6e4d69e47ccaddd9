#pragma once
// The mouse's firmware: what it keeps and how it reacts to each plain
// (already unscrambled) frame and data packet. No I/O here.

#include "device/frame.h"
#include "settings.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace vmouse {

using mousecfg::Frame;
using Packet = mousecfg::DataPacket;

struct FirmwareCounters {
    unsigned frames = 0;           // frames with a valid checksum
    unsigned packets = 0;          // data packets received
    unsigned bad_frames = 0;       // checksum wrong (or wrong key): ignored
    unsigned unknown_frames = 0;   // valid checksum, command or parameters not understood
    unsigned stray_packets = 0;    // a packet nobody announced: ignored
    unsigned broken_transfers = 0; // an announced transfer cut short by the next frame
    unsigned closing_frames = 0;   // 08 AA CC EE: the host's "download complete"
    unsigned queries = 0;          // GetFeature requests answered
};

struct FirmwareState {
    std::array<uint8_t, 2> firmware{}; // answered to 0x80: high, low
    std::array<uint8_t, 6> status{};   // status bytes 1..6 (0x8B read, 0x03 write)
    // Single settings keep the byte the host sent, so a test sees exactly
    // what arrived, valid or not.
    uint8_t button_mode = 1;                        // 0x02: 1 office layer, 2 game layer
    uint8_t report_rate = 1;                        // 0x01: polling interval code 8, 4, 2 or 1
    uint8_t dpi_stage = 1;                          // 0x0B: current stage, counted from 1
    std::array<uint8_t, 3> light_color{};           // 0x0C: R, G, B
    std::array<uint8_t, 3> light_effect{};          // 0x0D: mode and its two parameters
    std::array<uint8_t, 24> cycle_colors{};         // colour table 0: 8 x R, G, B
    std::array<uint8_t, 24> dpi_colors{};           // colour table 1: 8 x R, G, B
    std::array<uint8_t, 12> slot_color_table{};     // colour table 3: FF 00 00, then 3 x R, G, B
    uint8_t dpi_stage_count = 0;                    // 0x11 byte 1
    std::array<uint8_t, 8> dpi_codes{};             // stage codes 0..7
    std::array<uint8_t, 128> key_table{};           // 32 buttons x 4 bytes
    std::map<uint8_t, std::vector<uint8_t>> blocks; // 0x13 block number -> its bytes
    uint8_t lift_off_code = 0;                      // 0x04 byte 1
    uint8_t key_response_ms = 0;                    // 0x04 byte 2
    uint8_t high_res_mask = 0; // 0x07 byte 2: bit i = stage i above the sensor's threshold
    FirmwareCounters counters;
};

class Firmware {
  public:
    explicit Firmware(const Settings& settings);

    // A frame that reached the firmware by SetFeature, unscrambled.
    void Receive(const Frame& plain);
    void ReceivePacket(const Packet& packet);
    // The plain reply to a GetFeature request; nullopt when the firmware has
    // no answer for it (the request stalls).
    std::optional<Frame> Answer(const Frame& plain_request);

    // Power lost (unplugged): a transfer in progress is gone; the settings,
    // kept in flash, stay.
    void PowerLost();

    // The mouse's own buttons. Only values the firmware can be in change it.
    void SelectStage(unsigned stage);
    void SelectRate(unsigned interval_code);
    void SelectMode(unsigned mode);

    const FirmwareState& state() const { return state_; }

  private:
    // Data packets announced by a frame (0x10 to 0x13) and still to come.
    struct Transfer {
        Frame announce{};
        size_t expected_bytes = 0;
        std::vector<uint8_t> data;
    };

    void FinishTransfer();

    FirmwareState state_;
    std::optional<Transfer> transfer_;
};

} // namespace vmouse

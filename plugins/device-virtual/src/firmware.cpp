#include "firmware.h"

#include <algorithm>
#include <span>

using mousecfg::SealFrame;

namespace vmouse {
namespace {

// How the firmware took a frame: understood or not, and how many data bytes
// (sent as 32-byte packets) it now waits for.
struct Reaction {
    bool understood = true;
    size_t data_bytes = 0;
};

constexpr Reaction kNotUnderstood{false, 0};

using FrameRule = Reaction (*)(FirmwareState&, const Frame&);
using DataRule = void (*)(FirmwareState&, const Frame& announce, const std::vector<uint8_t>& data);

// As much of DATA as fits into TARGET from OFFSET on; the rest is dropped.
void CopyInto(std::span<uint8_t> target, size_t offset, const std::vector<uint8_t>& data) {
    if (offset >= target.size()) {
        return;
    }
    std::copy_n(data.begin(), std::min(target.size() - offset, data.size()),
                target.begin() + offset);
}

Reaction Acknowledge(FirmwareState&, const Frame&) {
    return {};
}

// A setting held in one parameter byte of its frame, kept as sent.
template <uint8_t FirmwareState::*setting, size_t byte>
Reaction StoreByte(FirmwareState& s, const Frame& f) {
    s.*setting = f[byte];
    return {};
}

// A setting held in parameter bytes 1..N of its frame.
template <size_t N, std::array<uint8_t, N> FirmwareState::*setting>
Reaction StoreBytes(FirmwareState& s, const Frame& f) {
    std::copy_n(f.begin() + 1, N, (s.*setting).begin());
    return {};
}

Reaction SetLiftOff(FirmwareState& s, const Frame& f) {
    s.lift_off_code = f[1];
    s.key_response_ms = f[2];
    return {};
}

// 08 AA CC EE: anything else under 0x08 is not the closing frame.
Reaction CloseDownload(FirmwareState& s, const Frame& f) {
    if (f[1] != 0xAA || f[2] != 0xCC || f[3] != 0xEE) {
        return kNotUnderstood;
    }
    ++s.counters.closing_frames;
    return {};
}

// Colour tables: 0 cycle colours, 1 DPI stage colours, 3 slot colours;
// empty for a table the firmware does not have.
std::span<uint8_t> ColourTable(FirmwareState& s, uint8_t table) {
    switch (table) {
    case 0:
        return s.cycle_colors;
    case 1:
        return s.dpi_colors;
    case 3:
        return s.slot_color_table;
    default:
        return {};
    }
}

Reaction AnnounceColourTable(FirmwareState& s, const Frame& f) {
    if (ColourTable(s, f[1]).empty()) {
        return kNotUnderstood;
    }
    return {true, f[2]};
}

void StoreColourTable(FirmwareState& s, const Frame& announce, const std::vector<uint8_t>& data) {
    CopyInto(ColourTable(s, announce[1]), 0, data);
}

Reaction AnnounceDpiTable(FirmwareState& s, const Frame& f) {
    s.dpi_stage_count = f[1];
    return {true, f[2]};
}

void StoreDpiCodes(FirmwareState& s, const Frame&, const std::vector<uint8_t>& data) {
    CopyInto(s.dpi_codes, 0, data);
}

// Key table in two halves: byte 1 = 1 for bytes 0..63, 2 for 64..127.
Reaction AnnounceKeyTable(FirmwareState&, const Frame& f) {
    if (f[1] != 1 && f[1] != 2) {
        return kNotUnderstood;
    }
    return {true, f[2]};
}

void StoreKeyTable(FirmwareState& s, const Frame& announce, const std::vector<uint8_t>& data) {
    CopyInto(s.key_table, 64u * (announce[1] - 1u), data);
}

// Macro blocks are numbered from 1, slot blocks from 5; block 0 does not exist.
Reaction AnnounceBlock(FirmwareState&, const Frame& f) {
    if (f[1] == 0) {
        return kNotUnderstood;
    }
    return {true, f[2]};
}

void StoreBlock(FirmwareState& s, const Frame& announce, const std::vector<uint8_t>& data) {
    s.blocks[announce[1]] = data;
}

struct CommandRule {
    uint8_t code;
    FrameRule on_frame;
    DataRule on_data; // for commands followed by data packets
};

constexpr CommandRule kCommands[] = {
    {0x01, StoreByte<&FirmwareState::report_rate, 1>, nullptr},
    {0x02, StoreByte<&FirmwareState::button_mode, 1>, nullptr},
    {0x03, StoreBytes<6, &FirmwareState::status>, nullptr}, // the whole status back
    {0x04, SetLiftOff, nullptr},
    {0x07, StoreByte<&FirmwareState::high_res_mask, 2>, nullptr},
    {0x08, CloseDownload, nullptr},
    {0x0B, StoreByte<&FirmwareState::dpi_stage, 1>, nullptr},
    {0x0C, StoreBytes<3, &FirmwareState::light_color>, nullptr},
    {0x0D, StoreBytes<3, &FirmwareState::light_effect>, nullptr},
    {0x10, AnnounceColourTable, StoreColourTable},
    {0x11, AnnounceDpiTable, StoreDpiCodes},
    {0x12, AnnounceKeyTable, StoreKeyTable},
    {0x13, AnnounceBlock, StoreBlock},
    {0x80, Acknowledge, nullptr}, // version request; the version is read with GetFeature
    {0x83, Acknowledge, nullptr}, // status prepare; the status is read with GetFeature
};

const CommandRule* FindCommand(uint8_t code) {
    for (const CommandRule& rule : kCommands) {
        if (rule.code == code) {
            return &rule;
        }
    }
    return nullptr;
}

// Replies carry the request's command in byte 0 and a valid checksum.
Frame VersionReply(const FirmwareState& s) {
    Frame reply{0x80, s.firmware[0], s.firmware[1]};
    SealFrame(reply);
    return reply;
}

Frame StatusReply(const FirmwareState& s) {
    Frame reply{0x8B};
    std::copy(s.status.begin(), s.status.end(), reply.begin() + 1);
    SealFrame(reply);
    return reply;
}

} // namespace

Firmware::Firmware(const Settings& settings) {
    state_.firmware = settings.firmware;
    state_.status = settings.status;
}

void Firmware::Receive(const Frame& plain) {
    if (!mousecfg::HasValidChecksum(plain)) {
        ++state_.counters.bad_frames;
        return;
    }
    ++state_.counters.frames;
    if (transfer_) {
        ++state_.counters.broken_transfers;
        transfer_.reset();
    }
    const CommandRule* rule = FindCommand(plain[0]);
    const Reaction reaction = rule ? rule->on_frame(state_, plain) : kNotUnderstood;
    if (!reaction.understood) {
        ++state_.counters.unknown_frames;
        return;
    }
    if (reaction.data_bytes > 0 && rule->on_data != nullptr) {
        transfer_ = Transfer{plain, reaction.data_bytes, {}};
    }
}

void Firmware::ReceivePacket(const Packet& packet) {
    ++state_.counters.packets;
    if (!transfer_) {
        ++state_.counters.stray_packets;
        return;
    }
    transfer_->data.insert(transfer_->data.end(), packet.begin(), packet.end());
    if (transfer_->data.size() >= transfer_->expected_bytes) {
        FinishTransfer();
    }
}

void Firmware::FinishTransfer() {
    transfer_->data.resize(transfer_->expected_bytes);
    FindCommand(transfer_->announce[0])->on_data(state_, transfer_->announce, transfer_->data);
    transfer_.reset();
}

std::optional<Frame> Firmware::Answer(const Frame& plain_request) {
    // The version request is prepared without a checksum, so requests are
    // recognised by their command byte alone.
    switch (plain_request[0]) {
    case 0x80:
        ++state_.counters.queries;
        return VersionReply(state_);
    case 0x8B:
        ++state_.counters.queries;
        return StatusReply(state_);
    default:
        ++state_.counters.unknown_frames;
        return std::nullopt;
    }
}

void Firmware::PowerLost() {
    if (transfer_) {
        ++state_.counters.broken_transfers;
        transfer_.reset();
    }
}

void Firmware::SelectStage(unsigned stage) {
    if (stage >= 1 && stage <= 8) {
        state_.dpi_stage = static_cast<uint8_t>(stage);
    }
}

void Firmware::SelectRate(unsigned interval_code) {
    if (interval_code == 1 || interval_code == 2 || interval_code == 4 || interval_code == 8) {
        state_.report_rate = static_cast<uint8_t>(interval_code);
    }
}

void Firmware::SelectMode(unsigned mode) {
    if (mode == 1 || mode == 2) {
        state_.button_mode = static_cast<uint8_t>(mode);
    }
}

} // namespace vmouse

#pragma once
// Buttons, macros and recoil patterns on the wire.
//
// Key table: 4 bytes per button slot j = 0..31 (128 bytes), sent in two
// halves:  0x12 k 0x40, then 2 packets with bytes 64(k-1) .. 64k-1.
// Blocks:  0x13 n 0x80, then 4 packets with the 128-byte block n.
//          Macro buttons (b0 = 9) own blocks 1..10 in button order; gun and
//          colour-macro buttons own slots s = 0..4, each two blocks 2s+5
//          (first half) and 2s+6 (second half).
// Colours: 0x10 03 0C, then 1 packet FF 00 00, R G B of slots 0, 1, 2, zeros.
//
// Macro block:  loop count (high byte first), then one element per action
//               (see EncodeMacroElement), packed, rest zero; only whole
//               elements that fit are kept. No actions: all zero.
// Gun block:    loop count, then one element per step (see EncodeGunElement);
//               after 15 steps the first block ends with 2s+6 FE and the
//               second block goes on with 00 01 and the remaining steps. No
//               steps: the first block is 00 01 and zeros.
//
// Counts come from the entry's event_count, held to the 40 actions and 30
// steps an entry has room for, so a damaged record never reads past them.

#include "config/device_description.h"
#include "device/download_channel.h"
#include "model/action_catalogue.h"
#include "model/profile_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mousecfg {

inline constexpr uint8_t kCommandKeyTable = 0x12;
inline constexpr uint8_t kCommandBlock = 0x13;
inline constexpr int kButtonDataPauseMs = 10;

inline constexpr size_t kBlockBytes = 128;
inline constexpr int kMacroBlockRoom = 10;   // macro blocks per download
inline constexpr int kMacroNumberLimit = 11; // macro numbers given in b2
inline constexpr int kSlotRoom = 5;          // gun / colour-macro slots per download
inline constexpr int kSentSlotColors = 3;

using KeyTable = std::array<uint8_t, kButtonCount * 4>;
using DeviceBlock = std::array<uint8_t, kBlockBytes>;
using FixedButtons = std::array<FixedButtonEntry, kFixedButtonSlots>;

// One element of a block: up to 10 bytes.
struct BlockElement {
    std::array<uint8_t, 10> bytes{};
    size_t size = 0;
};

struct SlotBlocks {
    DeviceBlock first{};
    DeviceBlock second{};
    std::array<uint8_t, 3> color{}; // R, G, B of assign_color
};

// Everything step 11 of a download sends, in sending order.
struct ButtonUpload {
    KeyTable key_table{};
    std::vector<DeviceBlock> macro_blocks; // block n at index n - 1, at most 10
    std::vector<SlotBlocks> slots;         // slot s at index s, at most 5
};

// Delay d = delay_ms. Up to 1270 ms: d / 10 in the first byte (with bit 0
// for a press, bits 0 and 7 for a release) and the code, or for a pointer move
// d / 10, FB and x, y as 16-bit little-endian. Above 1270 ms the delay goes in
// a trailing 00 01 q-high q-low (q = d / 20), with the rounded rest
// r = ((d mod 20) + 5) / 10 in the first byte of presses and releases.
BlockElement EncodeMacroElement(const MacroAction& action);
// e = (delay / 10) OR 1, then e F0 81 F0 for a step without movement, or
// e F0 00 FA x y 81 F0 (x, y as 8-bit two's complement).
BlockElement EncodeGunElement(const GunBullet& step);

DeviceBlock EncodeMacroBlock(const ButtonEntry& entry);
// SLOT numbers the continuation mark 2 * SLOT + 6.
SlotBlocks EncodeGunBlocks(const ButtonEntry& entry, int slot);

ButtonUpload BuildButtonUpload(const ProfileRecord& profile, const FixedButtons& fixed);

// Step 11 of a download. Every pause is taken whatever the device answers.
void SendButtonData(DownloadChannel& channel, const DeviceDescription& description,
                    const ProfileRecord& profile);

} // namespace mousecfg

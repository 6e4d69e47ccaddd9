/*
 * Turns a profile's button entries into the device upload: a key table of four bytes per button,
 * macro blocks, and per-slot gun or colour-macro blocks with their colours. BuildButtonUpload
 * walks the buttons in order, numbering macros and slots as it meets them, and stores either the
 * entry's code or the fixed-button bytes. SendButtonData sends the key table, the macro blocks
 * numbered from 1, each slot's two blocks from number 5 on, and the colour packet last; every
 * command and packet is followed by the button-data pause.
 */
#include "device/button_upload.h"

#include "device/download_frames.h"

#include <algorithm>

namespace mousecfg {
namespace {

constexpr uint8_t kMacroCode = 0x09;     // b0 of a button that plays a macro block
constexpr uint8_t kSlotCode = 0x08;      // b0 of a gun or colour-macro button
constexpr uint8_t kFirstSlotNumber = 4;  // b2 of slot 0
constexpr uint8_t kFireClickMark = 0xF0; // b1 of a fire click
constexpr uint8_t kMoveMark = 0xFB;      // pointer move in a macro element
constexpr int kShortDelayLimitMs = 1270; // longer delays take the 00 01 q form
constexpr uint8_t kPressBit = 0x01;
constexpr uint8_t kReleaseBits = 0x81;
constexpr uint8_t kReleaseBit = 0x80;
constexpr uint8_t kContinuationMark = 0xFE;
constexpr uint8_t kGunStepCode = 0xF0;
constexpr uint8_t kGunMoveMark = 0xFA;
constexpr uint8_t kGunStepEnd = 0x81;
constexpr size_t kStepsInFirstBlock = 15;
constexpr size_t kKeyTableHalfBytes = 64;
constexpr uint8_t kBlockDataBytes = 0x80;
constexpr std::array<uint8_t, 3> kSlotColorLead = {0xFF, 0x00, 0x00};

enum MacroKind : uint8_t { kKindMove = 0, kKindPress = 1, kKindRelease = 2 };

// Writes each byte at the element's current size and advances it; the longest element built here
// is ten bytes (a move with a long delay).
class ElementWriter {
  public:
    explicit ElementWriter(BlockElement& element) : element_(element) {}
    ElementWriter& operator<<(uint8_t byte) {
        element_.bytes[element_.size++] = byte;
        return *this;
    }
    // 16-bit two's complement, low byte first.
    ElementWriter& Word16(int32_t value) { return *this << LowByte(value) << LowByte(value >> 8); }

  private:
    BlockElement& element_;
};

// Packs whole elements into a block after its first bytes; an element that
// would not fit in the room left is dropped with everything after it.
class BlockWriter {
  public:
    explicit BlockWriter(DeviceBlock& block, size_t limit = kBlockBytes)
        : block_(block), limit_(limit) {}
    bool Fits(size_t size) const { return used_ + size <= limit_; }
    void Bytes(const uint8_t* bytes, size_t size) {
        std::copy(bytes, bytes + size, block_.begin() + static_cast<std::ptrdiff_t>(used_));
        used_ += size;
    }
    bool Element(const BlockElement& element) {
        if (!Fits(element.size)) {
            return false;
        }
        Bytes(element.bytes.data(), element.size);
        return true;
    }
    void Pair(uint8_t first, uint8_t second) {
        const uint8_t pair[] = {first, second};
        Bytes(pair, 2);
    }

  private:
    DeviceBlock& block_;
    size_t limit_;
    size_t used_ = 0;
};

// The loop count goes high byte first, unlike the low-byte-first coordinate words.
void LoopCount(BlockWriter& writer, int32_t loop_count) {
    writer.Pair(LowByte(loop_count >> 8), LowByte(loop_count));
}

// Clamping to the array size keeps the indexing inside the action array.
size_t MacroActionCount(const ButtonEntry& entry) {
    return std::min<size_t>(entry.event_count, kMacroActionCount);
}

size_t GunStepCount(const ButtonEntry& entry) {
    return std::min<size_t>(entry.event_count, kGunBulletCount);
}

// The key code an entry asks for before numbering: the catalogue's bytes with
// the entry's own fields where the action carries them.
DeviceBytes EntryCode(const ButtonEntry& entry) {
    DeviceBytes code = BaseDeviceBytes(entry.action_id);
    switch (static_cast<ActionId>(entry.action_id)) {
    case ActionId::kFireClick:
        code[1] = kFireClickMark;
        code[2] = LowByte(entry.fire_click_delay);
        code[3] = LowByte(entry.fire_click_times);
        break;
    case ActionId::kShortcut:
        code[1] = entry.shortcut_modifiers;
        code[2] = entry.shortcut_key;
        break;
    case ActionId::kSelectMacro:
        code[1] = LowByte(entry.macro_mode);
        break;
    case ActionId::kSelectLeftMacro:
    case ActionId::kSelectGun:
        // Slot actions start from 08 00 00 00; BuildButtonUpload writes the slot number into byte
        // 2.
        code = {kSlotCode, 0, 0, 0};
        break;
    default:
        break;
    }
    return code;
}

bool UsesSlot(const ButtonEntry& entry) {
    return entry.action_id == ToByte(ActionId::kSelectLeftMacro) ||
           entry.action_id == ToByte(ActionId::kSelectGun);
}

// A gun fills one or two blocks; a colour macro is encoded as one macro block in the first.
SlotBlocks EncodeSlot(const ButtonEntry& entry, int slot) {
    SlotBlocks blocks;
    if (entry.action_id == ToByte(ActionId::kSelectGun)) {
        blocks = EncodeGunBlocks(entry, slot);
    } else {
        blocks.first = EncodeMacroBlock(entry);
    }
    blocks.color = ColorBytes(entry.assign_color);
    return blocks;
}

void SendBlock(DownloadChannel& channel, int number, const DeviceBlock& block) {
    // The command carries the block number and 0x80 data bytes; the block then follows in
    // packet-sized pieces.
    channel.Send(kCommandBlock, {LowByte(number), kBlockDataBytes}, 0);
    channel.Pause(kButtonDataPauseMs);
    for (size_t offset = 0; offset < block.size(); offset += kPacketBytes) {
        DataPacket packet;
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(offset), kPacketBytes,
                    packet.begin());
        channel.Write(packet);
        channel.Pause(kButtonDataPauseMs);
    }
}

void SendKeyTable(DownloadChannel& channel, const KeyTable& table) {
    // The table goes in two halves of 64 bytes, numbered 1 and 2: half 1 holds bytes 0-63 (buttons
    // 0-15 at four bytes each) and half 2 holds bytes 64-127.
    for (uint8_t half = 1; half <= 2; ++half) {
        channel.Send(kCommandKeyTable, {half, static_cast<uint8_t>(kKeyTableHalfBytes)}, 0);
        channel.Pause(kButtonDataPauseMs);
        const size_t start = kKeyTableHalfBytes * (half - 1u);
        for (size_t offset = start; offset < start + kKeyTableHalfBytes; offset += kPacketBytes) {
            DataPacket packet;
            std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(offset), kPacketBytes,
                        packet.begin());
            channel.Write(packet);
            channel.Pause(kButtonDataPauseMs);
        }
    }
}

// Three lead bytes come first, then three colour bytes per slot for at most kSentSlotColors slots;
// the remaining bytes stay zero.
DataPacket SlotColorPacket(const std::vector<SlotBlocks>& slots) {
    DataPacket packet{};
    std::copy(kSlotColorLead.begin(), kSlotColorLead.end(), packet.begin());
    const size_t sent = std::min<size_t>(slots.size(), kSentSlotColors);
    for (size_t s = 0; s < sent; ++s) {
        std::copy(slots[s].color.begin(), slots[s].color.end(),
                  packet.begin() + static_cast<std::ptrdiff_t>(3 + 3 * s));
    }
    return packet;
}

} // namespace

BlockElement EncodeMacroElement(const MacroAction& action) {
    BlockElement element;
    ElementWriter out(element);
    const int d = action.delay_ms;
    // Short form: the delay in 10 ms units shares the first byte with the press bit or the release
    // bits. A 250 ms press of code 0x04 gives 25 | 0x01 = 0x19, then 0x04; the release gives 0x99,
    // 0x04.
    if (d <= kShortDelayLimitMs) {
        const auto tenths = static_cast<uint8_t>(d / 10);
        switch (action.kind) {
        case kKindMove:
            out << tenths << kMoveMark;
            out.Word16(action.x).Word16(action.y);
            break;
        case kKindPress:
            out << static_cast<uint8_t>(tenths | kPressBit) << action.code;
            break;
        case kKindRelease:
            out << static_cast<uint8_t>(tenths | kReleaseBits) << action.code;
            break;
        default:
            out << tenths << action.code;
            break;
        }
        return element;
    }
    // Long form: q counts 20 ms units and r rounds the remainder to 10 ms. At 1515 ms, q = 75 and
    // r = (15 + 5) / 10 = 2, so a press of 0x04 gives 02 04 00 01 00 4B.
    const int q = d / 20;
    const auto r = static_cast<uint8_t>(((d % 20) + 5) / 10);
    switch (action.kind) {
    case kKindMove:
        out << 0x00 << kMoveMark;
        out.Word16(action.x).Word16(action.y);
        break;
    case kKindPress:
        out << r << action.code;
        break;
    case kKindRelease:
        out << static_cast<uint8_t>(r | kReleaseBit) << action.code;
        break;
    default:
        out << 0x00 << 0x00;
        break;
    }
    out << 0x00 << 0x01 << LowByte(q >> 8) << LowByte(q);
    return element;
}

// The delay in 10 ms units with the press bit set: 50 ms standing still gives 05 F0 81 F0, and a
// move of (3, 2) gives 05 F0 00 FA 03 02 81 F0.
BlockElement EncodeGunElement(const GunBullet& step) {
    BlockElement element;
    ElementWriter out(element);
    const auto e = static_cast<uint8_t>(LowByte(step.delay_ms / 10) | kPressBit);
    if (step.x == 0 && step.y == 0) {
        out << e << kGunStepCode << kGunStepEnd << kGunStepCode;
    } else {
        out << e << kGunStepCode << 0x00 << kGunMoveMark << LowByte(step.x) << LowByte(step.y)
            << kGunStepEnd << kGunStepCode;
    }
    return element;
}

// With no actions the block stays all zero; otherwise it holds the loop count and then as many
// whole elements as fit.
DeviceBlock EncodeMacroBlock(const ButtonEntry& entry) {
    DeviceBlock block{};
    const size_t count = MacroActionCount(entry);
    if (count == 0) {
        return block;
    }
    BlockWriter writer(block);
    LoopCount(writer, entry.loop_count);
    for (size_t i = 0; i < count; ++i) {
        if (!writer.Element(EncodeMacroElement(entry.macro_actions[i]))) {
            break;
        }
    }
    return block;
}

// Steps 0-14 go in the first block. With more steps, the first block ends with a pair naming block
// 2*slot+6, which is the number SendButtonData gives this slot's second block; that block starts
// with 00 01 and holds the remaining steps.
SlotBlocks EncodeGunBlocks(const ButtonEntry& entry, int slot) {
    SlotBlocks blocks;
    const size_t count = GunStepCount(entry);
    BlockWriter first(blocks.first);
    if (count == 0) {
        first.Pair(0x00, 0x01);
        return blocks;
    }
    LoopCount(first, entry.loop_count);
    const size_t in_first = std::min(count, kStepsInFirstBlock);
    for (size_t i = 0; i < in_first; ++i) {
        first.Element(EncodeGunElement(entry.gun_steps[i]));
    }
    if (count > kStepsInFirstBlock) {
        first.Pair(LowByte(2 * slot + 6), kContinuationMark);
        BlockWriter second(blocks.second);
        second.Pair(0x00, 0x01);
        for (size_t i = kStepsInFirstBlock; i < count; ++i) {
            second.Element(EncodeGunElement(entry.gun_steps[i]));
        }
    }
    return blocks;
}

ButtonUpload BuildButtonUpload(const ProfileRecord& profile, const FixedButtons& fixed) {
    ButtonUpload upload;
    int macro_numbers = 0;
    int slots = 0;
    for (size_t j = 0; j < static_cast<size_t>(kButtonCount); ++j) {
        const ButtonEntry& entry = profile.buttons[j];
        DeviceBytes code = EntryCode(entry);
        // Macro buttons get numbers 1, 2, ... in byte 2 up to kMacroNumberLimit, and only the
        // first kMacroBlockRoom of them get a block. A macro button past the limit keeps its byte
        // 2 unnumbered.
        if (code[0] == kMacroCode && macro_numbers < kMacroNumberLimit) {
            code[2] = LowByte(++macro_numbers);
            if (macro_numbers <= kMacroBlockRoom) {
                upload.macro_blocks.push_back(EncodeMacroBlock(entry));
            }
        } else if (UsesSlot(entry)) {
            // Every gun or colour-macro button is numbered from 4 (the first 04, the next 05), but
            // only the first kSlotRoom get blocks.
            const int slot = slots++;
            code[2] = LowByte(kFirstSlotNumber + slot);
            if (slot < kSlotRoom) {
                upload.slots.push_back(EncodeSlot(entry, slot));
            }
        }
        const FixedButtonEntry& fixed_entry = fixed[j];
        // Unless the fixed entry's fifth byte is 1, its own four bytes go into the key table; the
        // counters above have still counted this button.
        const bool use_profile = fixed_entry[kFixedButtonUseProfile] == 1;
        const uint8_t* bytes = use_profile ? code.data() : fixed_entry.data();
        std::copy_n(bytes, 4, upload.key_table.begin() + static_cast<std::ptrdiff_t>(4 * j));
    }
    return upload;
}

void SendButtonData(DownloadChannel& channel, const DeviceDescription& description,
                    const ProfileRecord& profile) {
    const ButtonUpload upload = BuildButtonUpload(profile, description.fixed_buttons);
    SendKeyTable(channel, upload.key_table);
    for (size_t n = 0; n < upload.macro_blocks.size(); ++n) {
        SendBlock(channel, static_cast<int>(n) + 1, upload.macro_blocks[n]);
    }
    for (size_t s = 0; s < upload.slots.size(); ++s) {
        // Slot s uses blocks 2s+5 and 2s+6, and the second block is sent even when the slot filled
        // only the first.
        const int first_number = 2 * static_cast<int>(s) + 5;
        SendBlock(channel, first_number, upload.slots[s].first);
        SendBlock(channel, first_number + 1, upload.slots[s].second);
    }
    channel.Send(kCommandColorTable, {kColorTableSlots, 0x0C}, 0);
    channel.Pause(kButtonDataPauseMs);
    channel.Write(SlotColorPacket(upload.slots));
    channel.Pause(kButtonDataPauseMs);
}

} // namespace mousecfg

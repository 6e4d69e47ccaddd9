/*
 * Tests how a profile's buttons are turned into what is sent to the device. EncodeMacroElement and
 * EncodeGunElement turn one macro action or gun step into a short element of bytes;
 * EncodeMacroBlock and EncodeGunBlocks pack elements behind a two-byte header into fixed-size
 * blocks, a gun entry taking a pair of blocks. BuildButtonUpload combines a ProfileRecord with a
 * FixedButtons table into a key table of four bytes per button, plus numbered macro blocks and
 * colour slots, each in button order and limited by the room available. Entries are filled with
 * the fixture helpers Action, Step, AssignMacro and AssignGun.
 */
#include "device/button_upload.h"
#include "profile_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace mousecfg {
namespace {

using testing::Action;
using testing::AssignGun;
using testing::AssignMacro;
using testing::Step;
using Bytes = std::vector<uint8_t>;

// Only the first e.size bytes of an element are meaningful; the rest of its array is not compared.
Bytes ElementBytes(const BlockElement& e) {
    return Bytes(e.bytes.begin(), e.bytes.begin() + static_cast<std::ptrdiff_t>(e.size));
}

// The block's bytes up to the last non-zero one.
Bytes Used(const DeviceBlock& block) {
    // Trailing zeros are trimmed, so expected blocks can be written without their padding and an
    // all-zero block compares as empty.
    size_t end = block.size();
    while (end > 0 && block[end - 1] == 0) {
        --end;
    }
    return Bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(end));
}

// Every slot "use profile": the key table is the profile's own codes.
FixedButtons AllFromProfile() {
    FixedButtons fixed{};
    for (auto& entry : fixed) {
        entry[kFixedButtonUseProfile] = 1;
    }
    return fixed;
}

// Button j's entry takes four bytes starting at key_table[4 * j].
DeviceBytes KeyEntry(const ButtonUpload& upload, size_t j) {
    return {upload.key_table[4 * j], upload.key_table[4 * j + 1], upload.key_table[4 * j + 2],
            upload.key_table[4 * j + 3]};
}

// Delays up to 1270 ms fit in two bytes, the first reaching 0x7F at 1270; from 1271 ms on the
// element grows to six bytes, and kind 2 sets 0x80 in the first byte (0x05 against 0x85).
TEST(EncodeMacroElement, ShortAndLongDelaysOfEveryKind) {
    struct Case {
        MacroAction action;
        Bytes bytes;
    };
    const Case cases[] = {
        {Action(1, 4, 50), {0x05, 0x04}},
        {Action(2, 4, 50), {0x85, 0x04}},
        {Action(0, 246, 30, -1, 2), {0x03, 0xFB, 0xFF, 0xFF, 0x02, 0x00}},
        {Action(7, 9, 1270), {0x7F, 0x09}},
        {Action(1, 4, 1270), {0x7F, 0x04}},
        {Action(1, 4, 2000), {0x00, 0x04, 0x00, 0x01, 0x00, 0x64}},
        {Action(1, 4, 2006), {0x01, 0x04, 0x00, 0x01, 0x00, 0x64}},
        {Action(1, 4, 1271), {0x01, 0x04, 0x00, 0x01, 0x00, 0x3F}},
        {Action(2, 5, 1295), {0x82, 0x05, 0x00, 0x01, 0x00, 0x40}},
        {Action(0, 246, 65535, 300, -300),
         {0x00, 0xFB, 0x2C, 0x01, 0xD4, 0xFE, 0x00, 0x01, 0x0C, 0xCC}},
        {Action(9, 4, 5000), {0x00, 0x00, 0x00, 0x01, 0x00, 0xFA}},
    };
    for (const Case& c : cases) {
        // The kind and delay are printed so a failing row can be found.
        EXPECT_EQ(ElementBytes(EncodeMacroElement(c.action)), c.bytes)
            << "kind " << int(c.action.kind) << " delay " << c.action.delay_ms;
    }
}

// A step that does not move takes four bytes; any movement, even with a delay of 0, takes eight,
// with x and y (3 and 0xFE for -2) before the closing 81 F0.
TEST(EncodeGunElement, StillAndMovingSteps) {
    EXPECT_EQ(ElementBytes(EncodeGunElement(Step(0, 0, 100))), (Bytes{0x0B, 0xF0, 0x81, 0xF0}));
    EXPECT_EQ(ElementBytes(EncodeGunElement(Step(3, -2, 20))),
              (Bytes{0x03, 0xF0, 0x00, 0xFA, 0x03, 0xFE, 0x81, 0xF0}));
    EXPECT_EQ(ElementBytes(EncodeGunElement(Step(0, 1, 0))),
              (Bytes{0x01, 0xF0, 0x00, 0xFA, 0x00, 0x01, 0x81, 0xF0}));
}

// The block opens with the loop count high byte first (0x1234 gives 12 34), followed by the
// elements back to back.
TEST(EncodeMacroBlock, LoopCountThenPackedElements) {
    ButtonEntry e{};
    AssignMacro(e, 22, {Action(1, 4, 50), Action(2, 4, 2000)}, 0x1234);
    EXPECT_EQ(Used(EncodeMacroBlock(e)),
              (Bytes{0x12, 0x34, 0x05, 0x04, 0x80, 0x04, 0x00, 0x01, 0x00, 0x64}));

    e.event_count = 0; // no actions: nothing at all, not even the loop count
    EXPECT_EQ(Used(EncodeMacroBlock(e)), Bytes{});
}

// Forty six-byte actions would need 240 bytes; the block ends after the twenty-first element and
// keeps no partial one.
TEST(EncodeMacroBlock, StopsAtTheLastElementThatFits) {
    ButtonEntry e{};
    e.action_id = 22;
    e.loop_count = 1;
    e.event_count = 40;
    for (auto& action : e.macro_actions) {
        action = Action(1, 4, 2000); // 6 bytes each: 21 fit into 126
    }
    const DeviceBlock block = EncodeMacroBlock(e);
    // The twenty-first element starts at offset 2 + 120, and its last byte, 0x64, lands at 125.
    EXPECT_EQ(block[2 + 20 * 6], 0x00);
    EXPECT_EQ(block[2 + 20 * 6 + 5], 0x64);
    EXPECT_EQ(Used(block).size(), 2u + 21 * 6);
}

// An event_count of 0xFFFF lies far beyond the 40 actions an entry holds, so only those 40 are
// read, at 2 bytes each plus the header.
TEST(EncodeMacroBlock, DamagedEventCountReadsNoFurtherThanTheActions) {
    ButtonEntry e{};
    e.action_id = 22;
    e.event_count = 0xFFFF;
    for (auto& action : e.macro_actions) {
        action = Action(1, 4, 10); // 2 bytes each: all 40 fit
    }
    EXPECT_EQ(Used(EncodeMacroBlock(e)).size(), 2u + 40 * 2);
}

TEST(EncodeGunBlocks, ZeroFifteenSixteenAndThirtySteps) {
    const auto still = [](int) { return Step(0, 0, 100); };
    ButtonEntry e{};

    AssignGun(e, 0, still, 7);
    SlotBlocks blocks = EncodeGunBlocks(e, 0);
    // With no steps the block still holds the header 00 01, not the loop count 7, and the second
    // block stays empty.
    EXPECT_EQ(Used(blocks.first), (Bytes{0x00, 0x01}));
    EXPECT_EQ(Used(blocks.second), Bytes{});

    const Bytes step = {0x0B, 0xF0, 0x81, 0xF0};
    const auto steps = [&](size_t n) {
        Bytes bytes;
        for (size_t i = 0; i < n; ++i) {
            bytes.insert(bytes.end(), step.begin(), step.end());
        }
        return bytes;
    };
    const auto concat = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    // Fifteen steps fit in the first block, behind the loop count 01 02.
    AssignGun(e, 15, still, 0x0102);
    blocks = EncodeGunBlocks(e, 1);
    EXPECT_EQ(Used(blocks.first), concat({0x01, 0x02}, steps(15)));
    EXPECT_EQ(Used(blocks.second), Bytes{});

    // Slot 1: the continuation mark names block 2 * 1 + 6 = 8.
    AssignGun(e, 16, still, 2);
    blocks = EncodeGunBlocks(e, 1);
    // With 16 steps the first block ends in the continuation mark 08 FE, and the second block
    // opens with its own header 00 01 followed by the sixteenth step.
    EXPECT_EQ(Used(blocks.first), concat(concat({0x00, 0x02}, steps(15)), {0x08, 0xFE}));
    EXPECT_EQ(Used(blocks.second), concat({0x00, 0x01}, steps(1)));

    // Thirty moving steps: 2 + 15 x 8 + 2 = 124 and 2 + 15 x 8 = 122 bytes.
    AssignGun(
        e, 30, [](int i) { return Step(i + 1, -(i + 1), 20); }, 1);
    blocks = EncodeGunBlocks(e, 0);
    EXPECT_EQ(Used(blocks.first).size(), 124u);
    EXPECT_EQ(blocks.first[122], 0x06);
    EXPECT_EQ(blocks.first[123], 0xFE);
    EXPECT_EQ(Used(blocks.second).size(), 122u);
    // The sixteenth step, Step(16, -16, 20), opens the second block, with x as 16 and y as 0xF0.
    EXPECT_EQ((Bytes(blocks.second.begin(), blocks.second.begin() + 10)),
              (Bytes{0x00, 0x01, 0x03, 0xF0, 0x00, 0xFA, 16, 0xF0, 0x81, 0xF0}));

    e.event_count = 500; // damaged: held to the 30 steps an entry holds
    EXPECT_EQ(EncodeGunBlocks(e, 0).second, blocks.second);
}

// With every slot following the profile, the key table is the catalogue codes of the default
// profile; button 7 stays zero, and there are no macro blocks and no slots.
TEST(BuildButtonUpload, DefaultProfileHasOnlyTheKeyTable) {
    const ButtonUpload upload = BuildButtonUpload(MakeDefaultRecord(3335), AllFromProfile());
    EXPECT_EQ(KeyEntry(upload, 0), (DeviceBytes{0x01, 0x00, 0xF0, 0x00}));
    EXPECT_EQ(KeyEntry(upload, 6), (DeviceBytes{0x07, 0x00, 0x02, 0x00}));
    EXPECT_EQ(KeyEntry(upload, 7), (DeviceBytes{0, 0, 0, 0}));
    EXPECT_EQ(KeyEntry(upload, 16), (DeviceBytes{0x0C, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(upload.macro_blocks.empty());
    EXPECT_TRUE(upload.slots.empty());
}

TEST(BuildButtonUpload, EntryFieldsReplaceCatalogueBytes) {
    ProfileRecord p = MakeDefaultRecord(3335);
    p.buttons[1].action_id = 10; // fire click
    p.buttons[1].fire_click_delay = 0x132;
    p.buttons[1].fire_click_times = 3;
    p.buttons[2].action_id = 21; // shortcut Ctrl+Alt+C
    p.buttons[2].shortcut_modifiers = 0x05;
    p.buttons[2].shortcut_key = 0x06;
    p.buttons[3].action_id = 39;  // not a menu item, still in the device table
    p.buttons[4].action_id = 200; // not in the catalogue at all
    const ButtonUpload upload = BuildButtonUpload(p, AllFromProfile());
    // Only the low byte 0x32 of fire_click_delay 0x132 is sent, with the click count 3 after it.
    EXPECT_EQ(KeyEntry(upload, 1), (DeviceBytes{0x0A, 0xF0, 0x32, 0x03}));
    EXPECT_EQ(KeyEntry(upload, 2), (DeviceBytes{0x00, 0x05, 0x06, 0x00}));
    EXPECT_EQ(KeyEntry(upload, 3), (DeviceBytes{0x00, 0x01, 0x1D, 0x00}));
    EXPECT_EQ(KeyEntry(upload, 4), (DeviceBytes{0, 0, 0, 0}));
}

TEST(BuildButtonUpload, MacroNumbersAndSlotsInButtonOrder) {
    ProfileRecord p = MakeDefaultRecord(3335);
    AssignMacro(p.buttons[3], 22, {Action(1, 4, 50)});
    p.buttons[3].macro_mode = 2;
    AssignGun(p.buttons[5], 1, [](int) { return Step(0, 0, 10); });
    p.buttons[5].assign_color = 0x00332211;
    AssignMacro(p.buttons[9], 57, {Action(1, 5, 50)});
    AssignMacro(p.buttons[20], 22, {Action(1, 6, 50)});
    const ButtonUpload upload = BuildButtonUpload(p, AllFromProfile());
    // Macro mode 2 goes into the second byte and macro number 1 into the third; the macro on
    // button 20 becomes number 2.
    EXPECT_EQ(KeyEntry(upload, 3), (DeviceBytes{0x09, 0x02, 0x01, 0x00}));
    // The gun on button 5 and the macro with action 57 on button 9 become slots 0 and 1, sent as 4
    // and 5, the slot index plus 4.
    EXPECT_EQ(KeyEntry(upload, 5), (DeviceBytes{0x08, 0x00, 0x04, 0x00}));
    EXPECT_EQ(KeyEntry(upload, 9), (DeviceBytes{0x08, 0x00, 0x05, 0x00}));
    EXPECT_EQ(KeyEntry(upload, 20), (DeviceBytes{0x09, 0x00, 0x02, 0x00}));
    ASSERT_EQ(upload.macro_blocks.size(), 2u);
    // The second macro block holds button 20's loop count 00 01 and its one element, 05 06.
    EXPECT_EQ(Used(upload.macro_blocks[1]), (Bytes{0x00, 0x01, 0x05, 0x06}));
    ASSERT_EQ(upload.slots.size(), 2u);
    // assign_color 0x00332211 is stored low byte first as 11 22 33.
    EXPECT_EQ((upload.slots[0].color), (std::array<uint8_t, 3>{0x11, 0x22, 0x33}));
    // The colour macro's block is the first half of its slot; the second stays zero.
    EXPECT_EQ(Used(upload.slots[1].first), (Bytes{0x00, 0x01, 0x05, 0x05}));
    EXPECT_EQ(Used(upload.slots[1].second), Bytes{});
}

// Ten macros get blocks, numbered 1 to 10, and the eleventh is numbered 11 without a block; for
// the guns, slot codes start at 4, so button 16, slot index 4, gets 8, and button 18 gets 10
// without a slot.
TEST(BuildButtonUpload, ButtonsBeyondTheRoomKeepTheirCodesButGetNoBlock) {
    ProfileRecord p = MakeDefaultRecord(3335);
    for (size_t j = 0; j < 12; ++j) {
        AssignMacro(p.buttons[j], 22, {Action(1, static_cast<uint8_t>(j + 4), 50)});
    }
    for (size_t j = 12; j < 19; ++j) {
        AssignGun(p.buttons[j], 1, [](int) { return Step(0, 0, 10); });
    }
    const ButtonUpload upload = BuildButtonUpload(p, AllFromProfile());
    EXPECT_EQ(KeyEntry(upload, 9)[2], 10);
    EXPECT_EQ(KeyEntry(upload, 10)[2], 11); // numbered, no block
    EXPECT_EQ(KeyEntry(upload, 11)[2], 0);  // twelfth: no number either
    EXPECT_EQ(upload.macro_blocks.size(), 10u);
    EXPECT_EQ(KeyEntry(upload, 16)[2], 8);  // slot 4, the last with blocks
    EXPECT_EQ(KeyEntry(upload, 18)[2], 10); // slot 6: code only
    EXPECT_EQ(upload.slots.size(), 5u);
}

// Fixed slots send their own first four bytes in place of the profile's code, yet button 4's macro
// still takes number 1 and its block, which is why button 6 gets number 2 (09 00 02).
TEST(BuildButtonUpload, FixedSlotsSendTheirBytesButStillCountAndSendBlocks) {
    ProfileRecord p = MakeDefaultRecord(3335);
    AssignMacro(p.buttons[4], 22, {Action(1, 4, 50)});
    AssignMacro(p.buttons[6], 22, {Action(1, 5, 50)});
    FixedButtons fixed = AllFromProfile();
    fixed[4] = {0x01, 0x00, 0xF0, 0x00, 0x00};
    fixed[7] = {0x01, 0x02, 0x03, 0x04, 0x02}; // anything but 1 means fixed
    const ButtonUpload upload = BuildButtonUpload(p, fixed);
    EXPECT_EQ(KeyEntry(upload, 4), (DeviceBytes{0x01, 0x00, 0xF0, 0x00}));
    EXPECT_EQ(KeyEntry(upload, 6), (DeviceBytes{0x09, 0x00, 0x02, 0x00}));
    EXPECT_EQ(KeyEntry(upload, 7), (DeviceBytes{0x01, 0x02, 0x03, 0x04}));
    ASSERT_EQ(upload.macro_blocks.size(), 2u);
    EXPECT_EQ(Used(upload.macro_blocks[0]), (Bytes{0x00, 0x01, 0x05, 0x04}));
}

} // namespace
} // namespace mousecfg

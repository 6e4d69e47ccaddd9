// The firmware's reaction to frames and packets: checksums, queries, and the
// settings a download leaves in the state file.

#include "vmouse_harness.h"

namespace vmouse_test {
namespace {

using FirmwareTest = VMouseTest;

// Fills a 32-byte packet with consecutive values starting at first, wrapping past 0xFF. For
// example, Counting(0x21) holds 0x21 through 0x40.
Packet Counting(uint8_t first) {
    Packet packet{};
    for (size_t i = 0; i < packet.size(); ++i) {
        packet[i] = static_cast<uint8_t>(first + i);
    }
    return packet;
}

// Checks that the plugin reports the TORVANE_ABI_VERSION it was compiled against.
TEST(VirtualMouseAbi, ReportsTheAbiVersionItWasBuiltFor) {
    EXPECT_EQ(Plugin().abi_version(), TORVANE_ABI_VERSION);
}

// The transport accepts every frame; the firmware drops those whose plain
// checksum does not hold, whatever made it wrong.
TEST_F(FirmwareTest, FrameWithBadChecksumIsCountedAndIgnored) {
    struct Case {
        const char* what;
        const char* mouse_key; // nullptr = no key
        bool host_scrambles;
        std::u16string host_key;
        // Added to byte 7 before any scrambling. An offset of 0 leaves that byte correct, so in
        // those cases only the key mismatch spoils the frame.
        uint8_t checksum_offset;
    };
    const Case cases[] = {
        {"checksum off by one", nullptr, false, u"", 1},
        {"checksum off by one, keyed", "Qx7#pz", true, u"Qx7#pz", 1},
        {"host scrambles with another key", "Qx7#pz", true, u"Qx7#pa", 0},
        {"host sends plain to a keyed mouse", "Qx7#pz", false, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reconfigures, so counters start at zero and every case expects exactly one bad
        // frame.
        Configure(c.mouse_key ? std::map<std::string, std::string>{{"VMOUSE_KEY", c.mouse_key}}
                              : std::map<std::string, std::string>{});
        Attach();
        Frame wire = Sealed(Frame{0x02, 0x02});
        wire[7] = static_cast<uint8_t>(wire[7] + c.checksum_offset);
        if (c.host_scrambles) {
            wire = Scramble(wire, KeyOf(c.host_key));
        }
        // The transport still returns 1; only the counters show that the firmware dropped the
        // frame.
        EXPECT_EQ(Plugin().set_feature(wire.data(), 8), 1);
        EXPECT_EQ(Plugin().bad_frames(), 1u);
        EXPECT_EQ(StateValue("bad_frames"), "1");
        EXPECT_EQ(StateValue("frames"), "0");
        // The download test shows Frame{0x02, 0x02} setting button_mode to 2, so a value of 1 here
        // shows the frame was not applied.
        EXPECT_EQ(StateValue("button_mode"), "1") << "the frame must not act";
    }
}

// Replies come back scrambled with the mouse's key (or plain without one),
// laid out as the host reads them: command, then the data bytes, checksum.
TEST_F(FirmwareTest, QueriesAreAnsweredWithTheMousesKey) {
    struct Case {
        const char* what;
        const char* mouse_key;
        bool scrambling;
        std::u16string key_units;
    };
    // Only the six-character keys turn scrambling on; five and seven characters, like an empty
    // key, leave the link plain.
    const Case cases[] = {
        {"no key", "", false, u""},
        {"five characters leave the link plain", "abcde", false, u""},
        {"seven characters leave the link plain", "abcdefg", false, u""},
        {"six ASCII characters", "Qx7#pz", true, u"Qx7#pz"},
        {"non-ASCII counts its low 8 bits", "\u00e9\u0141abcd", true, u"\u00e9\u0141abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The firmware digits mix upper and lower case; both forms are read, giving the version
        // bytes 0x0A and 0x0B in the reply.
        Configure({{"VMOUSE_KEY", c.mouse_key},
                   {"VMOUSE_FIRMWARE", "0A0b"},
                   {"VMOUSE_STATUS", "112233445566"}});
        // keyed_ and key_ make the harness scramble and unscramble as the host does, so Send and
        // Query work with plain frames in every case.
        keyed_ = c.scrambling;
        key_ = KeyOf(c.key_units);
        Attach();
        EXPECT_EQ(StateValue("scrambling"), c.scrambling ? "true" : "false");

        // Each Query is preceded by a Send: 0x80 before the version query, and 0x83 before the
        // 0x8B status query.
        ASSERT_EQ(Send(Frame{0x80}), 1);
        Frame version{};
        ASSERT_TRUE(Query(Frame{0x80}, version)); // the version request has no checksum
        EXPECT_EQ(version, Sealed(Frame{0x80, 0x0A, 0x0B}));

        ASSERT_EQ(Send(Frame{0x83}), 1);
        Frame status{};
        ASSERT_TRUE(Query(Sealed(Frame{0x8B}), status));
        EXPECT_EQ(status, Sealed(Frame{0x8B, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
        EXPECT_EQ(Plugin().bad_frames(), 0u);

        // Calls get_feature directly so the raw reply can be compared: it equals the plain sealed
        // reply only when the link is not scrambled.
        Frame raw = keyed_ ? Scramble(Sealed(Frame{0x8B}), key_) : Sealed(Frame{0x8B});
        ASSERT_EQ(Plugin().get_feature(raw.data(), 8), 1);
        EXPECT_EQ(raw == Sealed(Frame{0x8B, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}), !c.scrambling)
            << "the reply crosses the link scrambled exactly when keyed";
    }
}

// An unknown command gets no reply. get_feature returns 0, the buffer still holds the request, and
// unknown_frames counts it.
TEST_F(FirmwareTest, UnknownQueryStallsAndLeavesTheBuffer) {
    Attach();
    Frame request = Sealed(Frame{0x42});
    const Frame before = request;
    EXPECT_EQ(Plugin().get_feature(request.data(), 8), 0);
    EXPECT_EQ(request, before);
    EXPECT_EQ(StateValue("unknown_frames"), "1");
}

// A fragment of a settings download, keyed, as the host sends it.
TEST_F(FirmwareTest, DownloadFragmentLandsInTheState) {
    Configure({{"VMOUSE_KEY", "Qx7#pz"}, {"VMOUSE_STATUS", "a1b2c4d4e5f6"}});
    keyed_ = true;
    key_ = KeyOf(u"Qx7#pz");
    Attach();

    Frame status{};
    ASSERT_EQ(Send(Frame{0x83}), 1);
    ASSERT_TRUE(Query(Sealed(Frame{0x8B}), status));
    // The status bytes are a1 b2 c4 d4 e5 f6 at indices 1 to 6. Setting bit 0x08 turns c4 into cc
    // and index 4 is replaced by 0x40, giving the expected "a1b2cc40e5f6".
    status[0] = 0x03;
    status[3] |= 0x08; // lift-off enable
    status[4] = 0x40;
    ASSERT_EQ(Send(status), 1);
    ASSERT_EQ(Send(Frame{0x02, 0x02}), 1);
    ASSERT_EQ(Send(Frame{0x01, 0x04}), 1);
    ASSERT_EQ(Send(Frame{0x0B, 0x03}), 1);
    ASSERT_EQ(Send(Frame{0x0C, 0x10, 0x20, 0x30}), 1);
    ASSERT_EQ(Send(Frame{0x0D, 0x03, 0x03, 0xFF}), 1);

    // A 0x10 to 0x13 frame announces a transfer whose packets follow. Its last byte is the length
    // in bytes, as the expectations show: 0x18 is 24 bytes, eight colours in one packet, and 0x80
    // is 128 bytes, sent in four 32-byte packets.
    Send(Frame{0x10, 0x00, 0x18});
    Packet cycle{};
    cycle[0] = 0xFF; // first colour red
    // Bytes 21 to 23 form the eighth colour, so cycle_colors ends with "000077".
    cycle[23] = 0x77;
    Write(cycle);
    Send(Frame{0x10, 0x01, 0x18});
    Write(Counting(1));
    Send(Frame{0x11, 0x04, 0x08});
    Write(Packet{0x5D, 0xDD, 0xDD, 0x13, 0x80, 0x80, 0x80, 0x80});
    // Two halves of 64 bytes, each sent in two packets, fill key_table with 0x00 to 0x7F.
    for (uint8_t half = 1; half <= 2; ++half) {
        Send(Frame{0x12, half, 0x40});
        Write(Counting(static_cast<uint8_t>(half == 1 ? 0x00 : 0x40)));
        Write(Counting(static_cast<uint8_t>(half == 1 ? 0x20 : 0x60)));
    }
    Send(Frame{0x13, 0x05, 0x80});
    // 128 bytes from 0x80 to 0xFF go into block 5, which the expected blocks string is built from
    // below.
    for (uint8_t i = 0; i < 4; ++i) {
        Write(Counting(static_cast<uint8_t>(0x80 + 32 * i)));
    }
    Send(Frame{0x10, 0x03, 0x0C});
    Write(Packet{0xFF, 0x00, 0x00, 0x01, 0x02, 0x03});
    // 0x10 is 16, giving key_response_ms 16, and 0x81 is 129, the expected high_res_mask.
    ASSERT_EQ(Send(Frame{0x04, 0x05, 0x10}), 1);
    // With AA CC EE this frame is counted in closing_frames; the next test shows that AA CC alone
    // is an unknown frame.
    ASSERT_EQ(Send(Frame{0x08, 0xAA, 0xCC, 0xEE}), 1);
    ASSERT_EQ(Send(Frame{0x07, 0x00, 0x81}), 1);

    const std::map<std::string, std::string> expected = {
        {"status", "\"a1b2cc40e5f6\""},
        {"lift_off_enable", "true"},
        {"button_mode", "2"},
        {"report_rate", "4"},
        {"dpi_stage", "3"},
        {"light_color", "\"102030\""},
        {"light_mode", "3"},
        {"light_param1", "3"},
        {"light_param2", "255"},
        {"cycle_colors", "[\"ff0000\", \"000000\", \"000000\", \"000000\", \"000000\", \"000000\", "
                         "\"000000\", \"000077\"]"},
        {"dpi_colors", "[\"010203\", \"040506\", \"070809\", \"0a0b0c\", \"0d0e0f\", \"101112\", "
                       "\"131415\", \"161718\"]"},
        {"dpi_stage_count", "4"},
        {"dpi_codes", "\"5ddddd1380808080\""},
        {"slot_color_table", "\"ff0000010203000000000000\""},
        {"slot_colors", "[\"010203\", \"000000\", \"000000\"]"},
        {"lift_off_code", "5"},
        {"key_response_ms", "16"},
        {"high_res_mask", "129"},
        {"closing_frames", "1"},
        {"bad_frames", "0"},
        {"unknown_frames", "0"},
        {"stray_packets", "0"},
        {"broken_transfers", "0"},
    };
    for (const auto& [member, value] : expected) {
        EXPECT_EQ(StateValue(member), value) << member;
    }
    const std::string keys = StateValue("key_table");
    // Only the start and the end of the 128-byte key table are checked.
    EXPECT_EQ(keys.substr(0, 24), "[\"00010203\", \"04050607\",");
    EXPECT_NE(keys.find("\"7c7d7e7f\"]"), std::string::npos) << keys;
    std::string block = "{\"5\": \"";
    for (unsigned i = 0x80; i < 0x100; ++i) {
        const auto byte = static_cast<uint8_t>(i);
        block += HexOf(&byte, 1);
    }
    EXPECT_EQ(StateValue("blocks"), block + "\"}");

    Frame read_back{};
    ASSERT_TRUE(Query(Sealed(Frame{0x8B}), read_back));
    EXPECT_EQ(read_back, Sealed(Frame{0x8B, 0xA1, 0xB2, 0xCC, 0x40, 0xE5, 0xF6}))
        << "status write is kept";
}

// Packets belong to the frame that announced them; anything else is noted
// and dropped, never half-applied.
TEST_F(FirmwareTest, PacketsOutsideAnAnnouncedTransferAreDropped) {
    // A packet with no announced transfer is still accepted on the link, returning 1, and is
    // counted as stray.
    Attach();
    EXPECT_EQ(Write(Counting(1)), 1);
    EXPECT_EQ(StateValue("stray_packets"), "1");

    Send(Frame{0x12, 0x01, 0x40});
    Write(Counting(1));      // first of two packets
    Send(Frame{0x0B, 0x02}); // cuts the transfer
    Write(Counting(0x21));   // now stray
    EXPECT_EQ(StateValue("broken_transfers"), "1");
    EXPECT_EQ(StateValue("stray_packets"), "2");
    EXPECT_EQ(StateValue("key_table").find_first_not_of("[]\"0, "), std::string::npos)
        << "still all zero";
    // A stage of 2 shows that the frame which cut the transfer still took effect.
    EXPECT_EQ(StateValue("dpi_stage"), "2");

    // Each of these five frames crosses the link but counts as unknown, and none of them counts as
    // closing.
    for (const Frame& odd : {Frame{0x55}, Frame{0x12, 0x03, 0x40}, Frame{0x13, 0x00, 0x80},
                             Frame{0x10, 0x02, 0x18}, Frame{0x08, 0xAA, 0xCC}}) {
        EXPECT_EQ(Send(odd), 1);
    }
    EXPECT_EQ(StateValue("unknown_frames"), "5");
    EXPECT_EQ(StateValue("closing_frames"), "0");

    // Pulling the cable in the middle of a block loses the block.
    Send(Frame{0x13, 0x01, 0x80});
    Write(Counting(1));
    // Unplugging between the two packets of the block loses the block. Attach then has to reopen
    // the handles, and the second packet arrives outside any transfer.
    Plugin().control("unplug");
    Plugin().control("plug");
    Attach();
    Write(Counting(0x21));
    EXPECT_EQ(StateValue("broken_transfers"), "2");
    EXPECT_EQ(StateValue("blocks"), "{}");
}

} // namespace
} // namespace vmouse_test

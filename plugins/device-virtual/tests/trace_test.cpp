// The trace file: one line per call, in the documented format byte for byte.

#include "vmouse_harness.h"

#include <fstream>
#include <regex>

namespace vmouse_test {
namespace {

using TraceTest = VMouseTest;

// One pattern per kind of line, after the time stamp.
const std::regex kLineKinds[] = {
    std::regex("SET_VIDPID [0-9a-f]{4} [0-9a-f]{4}"),
    std::regex("OPEN_MONITOR|OPEN_FEATURE|CLOSE_FEATURE|CLOSE_REPORT"),
    std::regex("OPEN_REPORT [01]"),
    std::regex("SET [0-9a-f]{16} [01]"),
    std::regex("GET [0-9a-f]{16} [0-9a-f]{16} [01]"),
    std::regex("WRITE [0-9a-f]{64} [01]"),
};

bool KnownKind(const std::string& rest) {
    for (const std::regex& kind : kLineKinds) {
        if (std::regex_match(rest, kind)) {
            return true;
        }
    }
    return false;
}

std::string Hex(const Frame& frame) {
    return HexOf(frame.data(), frame.size());
}

TEST_F(TraceTest, EveryCallLeavesOneLineInTheDocumentedFormat) {
    Configure({{"VMOUSE_KEY", "Qx7#pz"}, {"VMOUSE_STATUS", "0102030405f6"}});
    keyed_ = true;
    key_ = KeyOf(u"Qx7#pz");
    const Frame mode = Scramble(Sealed(Frame{0x02, 0x02}), key_);
    const Frame status_request = Scramble(Sealed(Frame{0x8B}), key_);
    const Frame status_reply = Scramble(Sealed(Frame{0x8B, 1, 2, 3, 4, 5, 0xF6}), key_);
    Packet packet{};
    packet[0] = 0xAB;
    packet[31] = 0xCD;
    Frame unknown = Sealed(Frame{0x42});
    Frame scratch{};
    unsigned char refused[7] = {};

    Plugin().set_vidpid(0x04D9, 0xA0F1);
    Plugin().open_monitor(nullptr, nullptr, 1325, 1326);
    Plugin().open_feature();
    Plugin().open_report();
    Send(Frame{0x02, 0x02});
    Query(Sealed(Frame{0x8B}), scratch);
    Write(packet);
    Plugin().get_feature(unknown.data(), 8);
    Plugin().set_feature(refused, 7); // malformed: refused without a line
    Plugin().close_feature();
    Plugin().close_report();
    Send(Frame{0x02, 0x02});
    Write(packet);
    Plugin().close_monitor();

    const std::string packet_hex = "ab" + std::string(60, '0') + "cd";
    const std::vector<std::string> expected = {
        "SET_VIDPID 04d9 a0f1",
        "OPEN_MONITOR",
        "OPEN_FEATURE",
        "OPEN_REPORT 1",
        "SET " + Hex(mode) + " 1",
        "GET " + Hex(status_request) + " " + Hex(status_reply) + " 1",
        "WRITE " + packet_hex + " 1",
        "GET " + Hex(unknown) + " " + Hex(unknown) + " 0",
        "CLOSE_FEATURE",
        "CLOSE_REPORT",
        "SET " + Hex(mode) + " 0",
        "WRITE " + packet_hex + " 0",
    };

    const std::vector<std::string> lines = TraceLines();
    ASSERT_EQ(lines.size(), expected.size());
    const std::regex stamped("(0|[1-9][0-9]*) (.*)");
    unsigned long long previous = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(lines[i], parts, stamped));
        const unsigned long long t_us = std::stoull(parts[1]);
        EXPECT_GE(t_us, previous) << "monotonic";
        previous = t_us;
        EXPECT_TRUE(KnownKind(parts[2]));
        EXPECT_EQ(parts[2], expected[i]);
    }

    std::ifstream in(trace_path_, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(raw.back(), '\n');
    EXPECT_EQ(raw.find('\r'), std::string::npos);
}

TEST_F(TraceTest, VendorAndProductAreTheLow16Bits) {
    Plugin().set_vidpid(0x12345678, 0x0000000A);
    const auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(lines[0].find(' ') + 1), "SET_VIDPID 5678 000a");
    EXPECT_EQ(StateValue("vendor_id"), "\"5678\"");
}

} // namespace
} // namespace vmouse_test

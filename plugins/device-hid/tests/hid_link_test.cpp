/*
 * Drives HidLink against the fake system: each test resets the fake, describes hidraw nodes with
 * their report descriptors, selects a vendor and product id, opens the feature and report
 * interfaces, and then checks the buffers the fake recorded for each hidapi call. The tests pin
 * down which node each role picks, that both roles come from one USB device, the leading report-id
 * byte on every buffer, the exact lengths accepted, and that a failure or short transfer yields
 * false without changing the caller's data.
 */
#include "descriptors.h"
#include "fake_system.h"
#include "hid_link.h"

#include <array>
#include <gtest/gtest.h>
#include <numeric>

namespace {

using fake::FakeSystem;
using fake::HidOp;
using fake::Node;

class HidLinkTest : public ::testing::Test {
  protected:
    // Resetting on both sides keeps forced results, queued packets and open handles of one test
    // from reaching the next.
    void SetUp() override { FakeSystem::Get().Reset(); }
    void TearDown() override { FakeSystem::Get().Reset(); }

    // The usual mouse: pointer, frame and packet interfaces on one USB device,
    // next to a keyboard-ish device of another maker with the same layout.
    static void PlugUsualMouse() {
        auto& system = FakeSystem::Get();
        system.AddNode(Node("/dev/hidraw0", fake::PointerInterface()));
        // A frame interface with another vendor id and its own USB path, so a choice made by
        // descriptor alone would have two feature candidates; the tests expect hidraw2.
        system.AddNode(Node("/dev/hidraw1", fake::FrameInterface(), "usb1/1-2", 0x1234, kPid));
        system.AddNode(Node("/dev/hidraw2", fake::FrameInterface()));
        system.AddNode(Node("/dev/hidraw3", fake::PacketInterface()));
    }

    // Keeps the fake's record order, so at(0) is the first call of that kind.
    static std::vector<fake::HidCall> CallsOf(HidOp op) {
        std::vector<fake::HidCall> found;
        for (auto& call : FakeSystem::Get().Calls()) {
            if (call.op == op) {
                found.push_back(call);
            }
        }
        return found;
    }

    static constexpr uint32_t kPid = fake::kPid;
    torvane::HidLink link_;
};

std::array<unsigned char, 8> Frame() {
    // An arbitrary 8-byte feature frame; tests compare against a fresh copy to see that the buffer
    // was left alone.
    return {0x83, 1, 2, 3, 4, 5, 6, 0x62};
}

std::array<unsigned char, 32> Packet() {
    std::array<unsigned char, 32> packet;
    // Fills the 32 bytes with 0xA0, 0xA1, ... 0xBF, so every position is distinct and a shifted or
    // truncated copy shows.
    std::iota(packet.begin(), packet.end(), static_cast<unsigned char>(0xA0));
    return packet;
}

TEST_F(HidLinkTest, EachRoleOpensTheInterfaceItsDescriptorNames) {
    PlugUsualMouse();
    link_.Select(fake::kVid, fake::kPid);
    ASSERT_TRUE(link_.OpenFeature());
    ASSERT_TRUE(link_.OpenReport());
    auto frame = Frame();
    auto packet = Packet();
    ASSERT_TRUE(link_.SetFeature(frame.data(), 8));
    ASSERT_TRUE(link_.WritePacket(packet.data(), 32));
    EXPECT_EQ(CallsOf(HidOp::kSendFeature).at(0).devnode, "/dev/hidraw2");
    EXPECT_EQ(CallsOf(HidOp::kWrite).at(0).devnode, "/dev/hidraw3");
}

TEST_F(HidLinkTest, NothingOpensForAnotherOrNoSelectedDevice) {
    PlugUsualMouse();
    EXPECT_FALSE(link_.OpenFeature()) << "before Select";
    link_.Select(fake::kVid, fake::kPid + 1);
    EXPECT_FALSE(link_.OpenFeature());
    EXPECT_FALSE(link_.OpenReport());
    // The open must fail and no handle may stay open, checked by the count below.
    link_.Select(0x104D9, fake::kPid); // ids are 16 bits on USB; no truncation to a match
    EXPECT_FALSE(link_.OpenFeature());
    EXPECT_EQ(FakeSystem::Get().OpenHandles(), 0);
}

// The packet interface on usb1/1-7 is listed first, yet the write must go to hidraw2 on usb1/1-3,
// where the feature interface lives.
TEST_F(HidLinkTest, BothInterfacesComeFromTheSameMouse) {
    auto& system = FakeSystem::Get();
    system.AddNode(Node("/dev/hidraw0", fake::PacketInterface(), "usb1/1-7"));
    system.AddNode(Node("/dev/hidraw1", fake::FrameInterface(), "usb1/1-3"));
    system.AddNode(Node("/dev/hidraw2", fake::PacketInterface(), "usb1/1-3"));
    link_.Select(fake::kVid, fake::kPid);
    ASSERT_TRUE(link_.OpenFeature());
    ASSERT_TRUE(link_.OpenReport());
    auto packet = Packet();
    ASSERT_TRUE(link_.WritePacket(packet.data(), 32));
    EXPECT_EQ(CallsOf(HidOp::kWrite).at(0).devnode, "/dev/hidraw2");
}

TEST_F(HidLinkTest, ReportIdZeroLeadsEveryBufferHandedToHidapi) {
    PlugUsualMouse();
    FakeSystem::Get().SetFeatureReply({0x80, 0x01, 0x02, 0, 0, 0, 0, 0x7C});
    link_.Select(fake::kVid, fake::kPid);
    ASSERT_TRUE(link_.OpenFeature());
    ASSERT_TRUE(link_.OpenReport());

    auto frame = Frame();
    ASSERT_TRUE(link_.SetFeature(frame.data(), 8));
    auto packet = Packet();
    ASSERT_TRUE(link_.WritePacket(packet.data(), 32));
    std::array<unsigned char, 8> request{0x80, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(link_.GetFeature(request.data(), 8));

    // Expected wire form: report id 0 followed by the caller's bytes, so 8 bytes become 9 and 32
    // become 33.
    std::vector<uint8_t> wire_frame{0};
    wire_frame.insert(wire_frame.end(), frame.begin(), frame.end());
    std::vector<uint8_t> wire_packet{0};
    wire_packet.insert(wire_packet.end(), packet.begin(), packet.end());
    std::vector<uint8_t> wire_request{0, 0x80, 0, 0, 0, 0, 0, 0, 0};

    const auto sent = CallsOf(HidOp::kSendFeature);
    // GetFeature first sends its request as a feature report, which is why two sends are recorded
    // for one SetFeature.
    ASSERT_EQ(sent.size(), 2u) << "SetFeature, then GetFeature's request";
    EXPECT_EQ(sent[0].bytes, wire_frame);
    EXPECT_EQ(sent[1].bytes, wire_request);
    EXPECT_EQ(CallsOf(HidOp::kWrite).at(0).bytes, wire_packet);
    const auto got = CallsOf(HidOp::kGetFeature);
    ASSERT_EQ(got.size(), 1u);
    // The fake's reply comes back with the leading id byte stripped: request ends up holding the 8
    // reply bytes.
    EXPECT_EQ(got[0].bytes.size(), 9u);
    EXPECT_EQ(got[0].bytes[0], 0);
    EXPECT_EQ(request, (std::array<unsigned char, 8>{0x80, 0x01, 0x02, 0, 0, 0, 0, 0x7C}));
}

TEST_F(HidLinkTest, WrongLengthsAndNullBuffersAreRefusedBeforeHidapi) {
    PlugUsualMouse();
    link_.Select(fake::kVid, fake::kPid);
    ASSERT_TRUE(link_.OpenFeature());
    ASSERT_TRUE(link_.OpenReport());
    std::array<unsigned char, 64> big{};
    // Feature calls take exactly 8 bytes and packet calls exactly 32; each length here is off by
    // sign, zero, one, or is the other role's size.
    for (int length : {-1, 0, 7, 9, 32}) {
        EXPECT_FALSE(link_.SetFeature(big.data(), length)) << length;
        EXPECT_FALSE(link_.GetFeature(big.data(), length)) << length;
    }
    for (int length : {-1, 0, 8, 31, 33}) {
        EXPECT_FALSE(link_.WritePacket(big.data(), length)) << length;
        EXPECT_FALSE(link_.ReadPacket(big.data(), length)) << length;
    }
    EXPECT_FALSE(link_.SetFeature(nullptr, 8));
    EXPECT_FALSE(link_.GetFeature(nullptr, 8));
    EXPECT_FALSE(link_.WritePacket(nullptr, 32));
    EXPECT_FALSE(link_.ReadPacket(nullptr, 32));
    // Refusal happens before hidapi, so the fake records no call at all.
    EXPECT_TRUE(FakeSystem::Get().Calls().empty());
}

TEST_F(HidLinkTest, CallsOnAClosedInterfaceFailQuietly) {
    PlugUsualMouse();
    link_.Select(fake::kVid, fake::kPid);
    auto frame = Frame();
    auto packet = Packet();
    EXPECT_FALSE(link_.SetFeature(frame.data(), 8)) << "before open";
    EXPECT_FALSE(link_.WritePacket(packet.data(), 32)) << "before open";
    ASSERT_TRUE(link_.OpenFeature());
    ASSERT_TRUE(link_.OpenReport());
    link_.CloseFeature();
    link_.CloseReport();
    // A second close of an already closed interface must be harmless.
    link_.CloseReport();
    EXPECT_FALSE(link_.GetFeature(frame.data(), 8)) << "after close";
    EXPECT_FALSE(link_.ReadPacket(packet.data(), 32)) << "after close";
    EXPECT_TRUE(FakeSystem::Get().Calls().empty());
    EXPECT_EQ(FakeSystem::Get().OpenHandles(), 0);
}

// A second OpenFeature must release its first handle: two handles remain, one per role, not three.
TEST_F(HidLinkTest, ReopeningReleasesTheEarlierHandle) {
    PlugUsualMouse();
    link_.Select(fake::kVid, fake::kPid);
    ASSERT_TRUE(link_.OpenFeature());
    ASSERT_TRUE(link_.OpenFeature());
    ASSERT_TRUE(link_.OpenReport());
    EXPECT_EQ(FakeSystem::Get().OpenHandles(), 2);
}

TEST_F(HidLinkTest, AnInterfaceThatCannotBeOpenedLeavesTheLinkClosed) {
    PlugUsualMouse();
    FakeSystem::Get().SetOpenFails("/dev/hidraw3");
    link_.Select(fake::kVid, fake::kPid);
    // Only the report interface fails to open; the feature side is unaffected.
    EXPECT_TRUE(link_.OpenFeature());
    EXPECT_FALSE(link_.OpenReport());
    auto packet = Packet();
    EXPECT_FALSE(link_.WritePacket(packet.data(), 32));
}

// hidapi failing (-1) or moving fewer bytes than the whole report both
// count as failure; a failed read leaves the caller's buffer as it was.
TEST_F(HidLinkTest, HidapiFailuresAndShortTransfersReportFailure) {
    struct Case {
        HidOp op;
        int result;
    };
    // A send of 8 is short because the wire buffer is 9 bytes; a write of 32 is short against 33;
    // a read returning 0 delivers nothing.
    for (const Case c :
         {Case{HidOp::kSendFeature, -1}, Case{HidOp::kSendFeature, 8}, Case{HidOp::kGetFeature, -1},
          Case{HidOp::kGetFeature, 5}, Case{HidOp::kWrite, -1}, Case{HidOp::kWrite, 32},
          Case{HidOp::kRead, -1}, Case{HidOp::kRead, 0}}) {
        // The fake is reset inside the loop since forced results would otherwise pile up across
        // cases; link_ is reused and simply reopened.
        FakeSystem::Get().Reset();
        PlugUsualMouse();
        // The reply and input packet differ from Frame() and Packet(), so a read that copied
        // despite failing would change them.
        FakeSystem::Get().SetFeatureReply({9, 9, 9, 9, 9, 9, 9, 9});
        FakeSystem::Get().QueueInputPacket(std::vector<uint8_t>(32, 9));
        FakeSystem::Get().ForceResult(c.op, c.result);
        link_.Select(fake::kVid, fake::kPid);
        ASSERT_TRUE(link_.OpenFeature());
        ASSERT_TRUE(link_.OpenReport());
        auto frame = Frame();
        auto packet = Packet();
        const bool ok = c.op == HidOp::kSendFeature  ? link_.SetFeature(frame.data(), 8)
                        : c.op == HidOp::kGetFeature ? link_.GetFeature(frame.data(), 8)
                        : c.op == HidOp::kWrite      ? link_.WritePacket(packet.data(), 32)
                                                     : link_.ReadPacket(packet.data(), 32);
        EXPECT_FALSE(ok) << static_cast<int>(c.op) << " returning " << c.result;
        // Both buffers are compared for every case, so writes must not alter them either.
        EXPECT_EQ(frame, Frame());
        EXPECT_EQ(packet, Packet());
    }
}

TEST_F(HidLinkTest, GetFeatureDoesNotReadWhenItsRequestWasNotTaken) {
    PlugUsualMouse();
    // Only the request send is forced to fail; the following check proves the read half is then
    // skipped.
    FakeSystem::Get().ForceResult(HidOp::kSendFeature, -1);
    link_.Select(fake::kVid, fake::kPid);
    ASSERT_TRUE(link_.OpenFeature());
    auto frame = Frame();
    EXPECT_FALSE(link_.GetFeature(frame.data(), 8));
    EXPECT_TRUE(CallsOf(HidOp::kGetFeature).empty());
}

TEST_F(HidLinkTest, ReadPacketHandsOverAWholeInputReport) {
    PlugUsualMouse();
    const std::vector<uint8_t> incoming(32, 0x5A);
    FakeSystem::Get().QueueInputPacket(incoming);
    link_.Select(fake::kVid, fake::kPid);
    ASSERT_TRUE(link_.OpenReport());
    std::array<unsigned char, 32> packet{};
    // The fake's queued packet is handed over whole, byte for byte, with no id byte added.
    ASSERT_TRUE(link_.ReadPacket(packet.data(), 32));
    EXPECT_EQ(std::vector<uint8_t>(packet.begin(), packet.end()), incoming);
}

} // namespace

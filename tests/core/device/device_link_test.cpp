/*
 * Tests DeviceLink, which sends frames and packets through the device library. It covers the
 * checksum, optional scrambling with the description's key, the pause after accepted frames, the
 * status read, failure on an absent library, the pause timing of DownloadChannel and the sequence
 * lock across threads. The fixture builds a plain link and a scrambled link over the same fake and
 * sleeper, so encodings can be compared. Expected calls are the fake's text records: "SET frame
 * result", "GET request reply result" and "WRITE packet result", with bytes in hex.
 */
#include "device/device_link.h"
#include "device/device_status.h"
#include "device/download_channel.h"
#include "fake_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace mousecfg {
namespace {

using ::testing::ElementsAre;
using testing::Fake;
using testing::FakeFunctions;
using ::testing::IsEmpty;
using testing::ResetFake;

constexpr FrameKey kKey = {0x51, 0x76, 0x34, 0x23, 0x74, 0x5A}; // "Qv4#tZ"

DeviceDescription Description(bool scrambled) {
    DeviceDescription description;
    description.scramble_on = scrambled;
    description.scramble_key = kKey;
    return description;
}

class DeviceLinkTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetFake(); }

    // Declaration order matters: library_ and sleeper_ must be built before the two links that use
    // them.
    DeviceLibrary library_ = DeviceLibrary::Bind(FakeFunctions(), "fake");
    RecordingSleeper sleeper_;
    DeviceLink plain_{library_, Description(false), sleeper_};
    DeviceLink scrambled_{library_, Description(true), sleeper_};
};

// The checksum is 0xFF minus the low byte of the sum of bytes 0 to 6: 0x03 plus 0x40 is 0x43,
// giving 0xBC. The refused 0x83 frame still gets 0x7C and is recorded with result 0, but only the
// accepted frame pauses.
TEST_F(DeviceLinkTest, SendFrameChecksumsAndPausesOnlyWhenAccepted) {
    EXPECT_TRUE(plain_.SendFrame(0x03, {0, 0, 0, 0x40, 0, 0}));
    Fake().accept_set = false;
    EXPECT_FALSE(plain_.SendFrame(0x83));
    EXPECT_THAT(Fake().Calls(), ElementsAre("SET 03000000400000bc 1", "SET 830000000000007c 0"));
    EXPECT_THAT(sleeper_.pauses(), ElementsAre(kAcceptedFramePauseMs));
}

TEST_F(DeviceLinkTest, SendFrameScramblesAfterTheChecksumWhenOn) {
    // Bytes 0 to 6 sum to 0xE7, and 0xFF minus 0xE7 gives the new checksum whatever byte 7 held.
    Frame stale_checksum = {0x03, 0x12, 0x34, 0x08, 0x40, 0x56, 0x00, 0xEE};
    EXPECT_TRUE(scrambled_.SendFrame(stale_checksum)); // byte 7 becomes 0x18 before scrambling
    // 83..7C: swapped 00 00 7C 00 00 83 00 00, keyed 00 51 0A 34 23 F7 5A 00,
    // rotated 02 88 51 A1 1F BA D0 00, plus the constants 27 7E 35 17 66 0E B6 76.
    EXPECT_TRUE(scrambled_.SendFrame(0x83, {}, 0));
    EXPECT_THAT(Fake().Calls(), ElementsAre("SET d5815517d20e7718 1", "SET 277e3517660eb676 1"));
    EXPECT_THAT(sleeper_.pauses(), ElementsAre(kAcceptedFramePauseMs));
}

TEST_F(DeviceLinkTest, ReadFrameScramblesTheRequestAndUnscramblesTheReply) {
    // The reply is scrambled the way the device would send it. ReadFrame must hand back the plain
    // bytes, while the fake sees only scrambled ones in both directions.
    Frame reply = {0x80, 0x01, 0x02, 0, 0, 0, 0, 0x7C};
    ScrambleFrame(reply, kKey);
    Fake().reply = reply;
    const FrameReply read = scrambled_.ReadFrame(Frame{0x80});
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.frame, (Frame{0x80, 0x01, 0x02, 0, 0, 0, 0, 0x7C}));

    Frame request{0x80};
    ScrambleFrame(request, kKey);
    EXPECT_THAT(Fake().Calls(),
                ElementsAre("GET " + testing::Hex(request) + " " + testing::Hex(reply) + " 1"));
    // Reads never pause.
    EXPECT_THAT(sleeper_.pauses(), IsEmpty());

    Fake().accept_get = false;
    EXPECT_FALSE(plain_.ReadFrame(Frame{0x8B}).ok);
}

TEST_F(DeviceLinkTest, PacketsAreNeverScrambled) {
    DataPacket packet{};
    packet[0] = 0xAB;
    packet[31] = 0xCD;
    // The WRITE record shows all 32 bytes: ab, then 30 zero bytes, then cd, unchanged even on the
    // scrambled link.
    EXPECT_TRUE(scrambled_.WritePacket(packet));
    EXPECT_THAT(Fake().Calls(), ElementsAre("WRITE ab" + std::string(60, '0') + "cd 1"));
}

// The status read is a 0x83 frame then a GET of 0x8B, whose checksum is 0x74 (0xFF minus 0x8B).
// Neither transfer pauses.
TEST_F(DeviceLinkTest, StatusReadPreparesThenReadsWithoutPauses) {
    Fake().reply = {0x8B, 1, 2, 3, 4, 5, 6, 0x5E};
    const FrameReply status = ReadDeviceStatus(plain_);
    EXPECT_TRUE(status.ok);
    EXPECT_EQ(status.frame, Fake().reply);
    EXPECT_THAT(Fake().Calls(),
                ElementsAre("SET 830000000000007c 1", "GET 8b00000000000074 8b010203040506"
                                                      "5e 1"));
    EXPECT_THAT(sleeper_.pauses(), IsEmpty());
}

TEST_F(DeviceLinkTest, AbsentLibraryFailsEverythingWithoutPausing) {
    // With an absent library every operation reports failure, the fake records nothing and no
    // pause happens.
    const DeviceLibrary absent;
    DeviceLink link(absent, Description(true), sleeper_);
    EXPECT_FALSE(link.SendFrame(0x83));
    EXPECT_FALSE(link.ReadFrame(Frame{0x80}).ok);
    EXPECT_FALSE(link.WritePacket({}));
    EXPECT_FALSE(link.OpenReportDevice());
    EXPECT_THAT(sleeper_.pauses(), IsEmpty());
    EXPECT_THAT(Fake().Calls(), IsEmpty());
}

// Notes where each pause of a sequence begins, without waiting.
class StartNotingSleeper final : public Sleeper {
  public:
    // A plain pause counts from the moment it is asked for.
    void SleepMs(int milliseconds) override { SleepFrom(PauseClock::now(), milliseconds); }
    // Records the start and length without waiting, so the test can compare instants exactly.
    void SleepFrom(PauseClock::time_point start, int milliseconds) override {
        pauses.push_back({start, milliseconds});
    }
    std::vector<std::pair<PauseClock::time_point, int>> pauses;
};

// A pause counts from the end of the step before it: the transfer it follows,
// or the end the pause before it asked for, so pauses in a row never add the
// sleeps' own lateness. Nothing ever starts before the transfer returned.
TEST_F(DeviceLinkTest, ChannelPausesCountFromTheStepBefore) {
    StartNotingSleeper noting;
    DeviceLink link(library_, Description(false), noting);
    DownloadChannel channel(link);
    const auto before_first = PauseClock::now();
    channel.Pause(5); // nothing sent yet: from now
    const auto before_send = PauseClock::now();
    channel.Send(0x0C, {}, 0);
    const auto after_send = PauseClock::now();
    channel.Pause(10);
    channel.Pause(20);
    channel.Write({});
    const auto after_write = PauseClock::now();
    channel.Pause(30);

    using std::chrono::milliseconds;
    ASSERT_EQ(noting.pauses.size(), 4u);
    EXPECT_GE(noting.pauses[0].first, before_first);
    EXPECT_LE(noting.pauses[0].first, before_send);
    EXPECT_GE(noting.pauses[1].first, before_send);
    EXPECT_LE(noting.pauses[1].first, after_send);
    // The second of two pauses in a row starts exactly where the first was to end, not when its
    // sleep actually returned.
    EXPECT_EQ(noting.pauses[2].first, noting.pauses[1].first + milliseconds(10));
    // The pause after the write starts after the send, but no later than the write's return.
    EXPECT_GT(noting.pauses[3].first, after_send);
    EXPECT_LE(noting.pauses[3].first, after_write);
    // The tally adds the lengths asked for: 5 plus 10 plus 20 plus 30 is 65.
    EXPECT_EQ(channel.tally().pause_ms, 65);
}

// Two threads each send sequences of three frames; no sequence may be split
// by the other thread's frames.
TEST(DeviceLinkThreads, SequencesNeverInterleave) {
    ResetFake();
    const DeviceLibrary library = DeviceLibrary::Bind(FakeFunctions(), "fake");
    RecordingSleeper sleeper;
    DeviceLink link(library, Description(false), sleeper);
    constexpr int kSequences = 200;
    auto sender = [&link](uint8_t id) {
        for (int i = 0; i < kSequences; ++i) {
            // The guard lives until the end of this iteration, so the three frames go out while
            // the other thread is kept waiting.
            const auto sequence = link.LockSequence();
            for (uint8_t step = 0; step < 3; ++step) {
                link.SendFrame(id, {step});
            }
        }
    };
    std::thread first(sender, uint8_t{0x10});
    std::thread second(sender, uint8_t{0x20});
    first.join();
    second.join();

    const auto calls = Fake().Calls();
    // 2 threads, 3 frames per sequence and 200 sequences make 1200 calls. Groups are checked from
    // 0 in steps of 3, so any split would misalign a group.
    ASSERT_EQ(calls.size(), 2u * 3u * kSequences);
    for (size_t i = 0; i < calls.size(); i += 3) {
        // Characters 4 and 5 are byte 0 in hex, after "SET ". Characters 6 and 7 are byte 1, the
        // step, and for steps below 10, "0" plus the digit gives its two hex digits.
        const std::string command = calls[i].substr(4, 2);
        for (size_t step = 0; step < 3; ++step) {
            EXPECT_EQ(calls[i + step].substr(4, 4), command + "0" + std::to_string(step)) << i;
        }
    }
}

} // namespace
} // namespace mousecfg

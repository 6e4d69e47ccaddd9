/*
 * Tests DownloadSettings, which writes a whole profile to the device through a DeviceLink, and the
 * status exchange it starts with. The fake answers the status read with kStatusReply after
 * SealFrame. Shape reduces the recorded calls to each frame's first byte, "r" for the read and "p"
 * for a packet, so order can be compared against kPlainShape. The pauses come from
 * RecordingSleeper and the counts from the returned WireTally. Host pointer settings go to
 * RecordingPointerSettings, and last_applied_ lets an unchanged setting be skipped. Further tests
 * cover scrambling and the connection rerunning the exchange on arrival.
 */
#include "device/download.h"
#include "device/status_exchange.h"
#include "fake_device.h"
#include "profile_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Fake;
using testing::FakeFunctions;
using ::testing::IsEmpty;
using testing::ResetFake;

constexpr FrameKey kKey = {0x51, 0x76, 0x34, 0x23, 0x74, 0x5A};
// The device's status bytes 1-6 as the fake answers them.
constexpr Frame kStatusReply = {0x8B, 0xA1, 0xB2, 0x0C, 0xC3, 0xD4, 0xE5, 0x00};

// A distance of 0 turns lift-off support off. Only the first three lift-off codes are non-zero,
// and every fixed button is marked to use the profile.
DeviceDescription Description(int32_t sensor, int32_t distance, bool scrambled = false) {
    DeviceDescription d;
    d.sensor_id = sensor;
    d.lift_off_supported = distance != 0;
    d.lift_off_codes = {1, 2, 3, 0, 0, 0, 0, 0};
    d.scramble_on = scrambled;
    d.scramble_key = kKey;
    for (auto& entry : d.fixed_buttons) {
        entry[kFixedButtonUseProfile] = 1;
    }
    return d;
}

// The first byte of every frame sent, or "r" for the status read, "p" for a packet.
std::vector<std::string> Shape(const std::vector<std::string>& calls) {
    std::vector<std::string> shape;
    for (const std::string& call : calls) {
        // rfind at position 0 tests for the prefix. Calls other than SET, GET and WRITE, such as
        // open and close, are dropped.
        if (call.rfind("SET ", 0) == 0) {
            shape.push_back(call.substr(4, 2));
        } else if (call.rfind("GET ", 0) == 0) {
            shape.push_back("r");
        } else if (call.rfind("WRITE ", 0) == 0) {
            shape.push_back("p");
        }
    }
    return shape;
}

// The whole sequence of a profile without macros or guns, and its pauses.
const std::vector<std::string> kPlainShape = {"83", "r",  "03", "02", "01", "0b", "0c", "0d", "10",
                                              "p",  "10", "p",  "11", "p",  "12", "p",  "p",  "12",
                                              "p",  "p",  "10", "p",  "04", "08", "07"};
// The shape's 17 frames and 8 packets take 23 pauses: eleven of 20 ms, nine of 10 ms and three of
// 20 ms, 370 ms in all.
const std::vector<int> kPlainPauses = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 10,
                                       10, 10, 10, 10, 10, 10, 10, 10, 20, 20, 20};

class DownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetFake();
        // The reply goes through SealFrame once here. Tests that set Fake().reply again do the
        // same, or scramble it as well.
        Fake().reply = kStatusReply;
        SealFrame(Fake().reply);
    }

    // A new link is built for each call, but pointer_ and last_applied_ persist, so a second
    // download sees what the first applied.
    WireTally Download(const DeviceDescription& d, const ProfileRecord& p) {
        DeviceLink link(library_, d, sleeper_);
        return DownloadSettings({link, d, pointer_}, p, last_applied_);
    }

    DeviceLibrary library_ = DeviceLibrary::Bind(FakeFunctions(), "fake");
    RecordingSleeper sleeper_;
    RecordingPointerSettings pointer_;
    std::optional<ProfileRecord> last_applied_;
};

TEST_F(DownloadTest, DefaultProfileSendsEverySettingInOrderWithItsPauses) {
    const WireTally tally = Download(Description(3335, 1), MakeDefaultRecord(3335));
    const auto calls = Fake().Calls();
    EXPECT_EQ(Shape(calls), kPlainShape);
    EXPECT_EQ(sleeper_.pauses(), kPlainPauses);
    EXPECT_EQ(tally.frames, 17); // the status read included
    EXPECT_EQ(tally.packets, 8);
    // The tally's pause total equals the sleeper's total.
    EXPECT_EQ(tally.pause_ms, sleeper_.total_ms());
    EXPECT_TRUE(tally.AllAccepted());
    // 0x03 keeps bytes 1, 2, 5, 6 as read, clears bit 3 of byte 3 (lift-off
    // off), sets byte 4 to 0x40 and gets a new checksum.
    EXPECT_EQ(calls[2], "SET 03a1b20440d4e5ac 1");
    EXPECT_EQ(calls[22], "SET 04000400000000f7 1"); // distance 16: code 0; 4 ms response
    EXPECT_EQ(calls[24], "SET 07000000000000f8 1"); // no stage above 160
}

TEST_F(DownloadTest, StatusWriteSetsTheLiftOffBitOnlyForOne) {
    // Byte 0x0C has bit 3 (0x08) set. An enable of 1 keeps it, while any other value, 2 and -1
    // included, clears it to 0x04.
    const std::pair<int32_t, uint8_t> cases[] = {{1, 0x0C}, {0, 0x04}, {2, 0x04}, {-1, 0x04}};
    for (const auto& [enable, byte3] : cases) {
        EXPECT_EQ(StatusWriteFrame(kStatusReply, enable)[3], byte3) << enable;
    }
    Frame reply = kStatusReply;
    reply[3] = 0xF7;
    // With byte 3 at 0xF7, an enable of 1 gives 0xFF, so only bit 3 is touched. The checksum
    // becomes 0xB1.
    EXPECT_EQ(StatusWriteFrame(reply, 1), (Frame{0x03, 0xA1, 0xB2, 0xFF, 0x40, 0xD4, 0xE5, 0xB1}));
}

TEST_F(DownloadTest, FailedStatusReadWritesNoStatus) {
    // With GET refused, the exchange returns false, only the 0x83 frame and the read are recorded,
    // and no status write follows. Neither transfer pauses.
    Fake().accept_get = false;
    DeviceLink link(library_, Description(3335, 1), sleeper_);
    EXPECT_FALSE(ExchangeDeviceStatus(link, 1));
    EXPECT_EQ(Shape(Fake().Calls()), (std::vector<std::string>{"83", "r"}));
    EXPECT_THAT(sleeper_.pauses(), IsEmpty());
}

TEST_F(DownloadTest, WithoutLiftOffNeitherLiftOffNorMaskIsSentButBothPausesHappen) {
    // The frames 0x04 and 0x07 disappear from the shape, but the pause list is unchanged, so their
    // pauses are not tied to sending them.
    Download(Description(3335, 0), MakeDefaultRecord(3335));
    std::vector<std::string> shape = kPlainShape;
    shape.erase(std::find(shape.begin(), shape.end(), "04"));
    shape.erase(std::find(shape.begin(), shape.end(), "07"));
    EXPECT_EQ(Shape(Fake().Calls()), shape);
    EXPECT_EQ(sleeper_.pauses(), kPlainPauses);
}

TEST_F(DownloadTest, SensorWithoutThresholdHasNoMaskStep) {
    // For sensor 3212 the last frame, 0x07, and its final pause are both gone.
    Download(Description(3212, 1), MakeDefaultRecord(3212));
    std::vector<std::string> shape = kPlainShape;
    shape.pop_back();
    EXPECT_EQ(Shape(Fake().Calls()), shape);
    EXPECT_EQ(sleeper_.pauses(), std::vector<int>(kPlainPauses.begin(), kPlainPauses.end() - 1));
}

TEST_F(DownloadTest, RefusedFramesSkipOnlyTheirOwnPauseAndLastAppliedStillMoves) {
    Fake().accept_set = false;
    Fake().accept_write = false;
    Fake().accept_get = false;
    ProfileRecord p = MakeDefaultRecord(3335);
    p.double_click_speed = 11;
    last_applied_ = MakeDefaultRecord(3335);
    const WireTally tally = Download(Description(3335, 1), p);
    // Nothing retried, nothing else left out; without the status read there is
    // no status write (it would zero the device's own bytes).
    std::vector<std::string> shape = kPlainShape;
    shape.erase(std::find(shape.begin(), shape.end(), "03"));
    EXPECT_EQ(Shape(Fake().Calls()), shape);
    // Gone: the 20 ms after 0x03 and 0x02..0x0D, and the 10 ms after the DPI packet.
    const std::vector<int> unconditional = {20, 20, 20, 20, 20, 10, 10, 10,
                                            10, 10, 10, 10, 10, 20, 20, 20};
    EXPECT_EQ(sleeper_.pauses(), unconditional);
    EXPECT_EQ(tally.pause_ms, sleeper_.total_ms());
    // Every call counted as refused, the status read included.
    EXPECT_EQ(tally.refused_frames, 16);
    EXPECT_EQ(tally.frames, 16);
    EXPECT_EQ(tally.refused_packets, 8);
    EXPECT_THAT(pointer_.calls(), ElementsAre("double_click 130"));
    ASSERT_TRUE(last_applied_.has_value());
    EXPECT_EQ(last_applied_->double_click_speed, 11);
}

TEST_F(DownloadTest, NoPointerChangeSinceTheLastDownloadMakesNoHostCall) {
    const ProfileRecord p = MakeDefaultRecord(3335);
    Download(Description(3335, 1), p); // host state unknown: all four
    EXPECT_EQ(pointer_.calls().size(), 4u);
    // The second, identical download finds last_applied_ equal to the profile and makes no host
    // call.
    Download(Description(3335, 1), p);
    EXPECT_EQ(pointer_.calls().size(), 4u);
}

TEST_F(DownloadTest, ScramblingCoversEveryFrameAndNoPacket) {
    ProfileRecord p = MakeDefaultRecord(3335);
    testing::AssignMacro(p.buttons[3], 22, {testing::Action(1, 4, 50)});
    Download(Description(3335, 1), p);
    const auto plain = Fake().Calls();

    ResetFake();
    Frame reply = kStatusReply;
    SealFrame(reply);
    // The reply is scrambled so the scrambled link unscrambles it into the same status bytes. That
    // keeps the status write equal to the plain run.
    ScrambleFrame(reply, kKey);
    Fake().reply = reply;
    Download(Description(3335, 1, true), p);
    const auto scrambled = Fake().Calls();

    ASSERT_EQ(scrambled.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i].rfind("WRITE ", 0) == 0) {
            EXPECT_EQ(scrambled[i], plain[i]);
            continue;
        }
        // SET <16 hex> 1, or GET <request> <reply> 1: the sent frame is the
        // plain one scrambled.
        Frame sent{};
        for (size_t b = 0; b < sent.size(); ++b) {
            sent[b] =
                static_cast<uint8_t>(std::stoul(scrambled[i].substr(4 + 2 * b, 2), nullptr, 16));
        }
        UnscrambleFrame(sent, kKey);
        // The first 20 characters are "SET " or "GET " followed by the 16 hex digits of the frame
        // sent. Unscrambled, they must equal the plain run's.
        EXPECT_EQ(plain[i].substr(0, 20), plain[i].substr(0, 4) + testing::Hex(sent)) << i;
        // Every frame must also differ on the wire from the plain one.
        EXPECT_NE(scrambled[i].substr(0, 20), plain[i].substr(0, 20)) << i;
    }
}

void IgnoreMessages(void*, unsigned, uintptr_t, intptr_t) {}

TEST_F(DownloadTest, ConnectionExchangesTheStatusWithTheCurrentLiftOffSwitch) {
    const DeviceDescription d = Description(3335, 1);
    DeviceLink link(library_, d, sleeper_);
    DeviceConnection connection(link, d);
    int32_t lift_off_enable = 1;
    // The lambda is called at each exchange and reads lift_off_enable by reference, so a later
    // edit takes effect.
    connection.SetStatusExchange(MakeStatusExchange([&] { return lift_off_enable; }));
    connection.OpenDeviceAtStart(IgnoreMessages, nullptr);
    // Byte 3 is 0x0C because an enable of 1 keeps bit 3; the checksum is 0xA4.
    EXPECT_THAT(Fake().Calls(), ::testing::Contains("SET 03a1b20c40d4e5a4 1"));

    ResetFake();
    Fake().reply = kStatusReply;
    SealFrame(Fake().reply);
    lift_off_enable = 0; // edited since: the arrival's exchange reads it anew
    // A removal followed by an arrival makes the connection open again and run the exchange once
    // more, now with bit 3 cleared.
    connection.OnDevicePresence(0);
    connection.OnDevicePresence(1);
    EXPECT_THAT(Fake().Calls(), ::testing::Contains("SET 03a1b20440d4e5ac 1"));
}

} // namespace
} // namespace mousecfg

/*
 * Tests DeviceConnection over a fake device library: opening at start, reacting to presence
 * messages from a table of cases, tracing, and querying the firmware version. The fixture builds a
 * fake-bound DeviceLibrary, a RecordingSleeper and a description, then a DeviceLink and a
 * DeviceConnection from them. It collects trace output into a string and replaces the status
 * exchange with a counter, so tests see how often the connection runs it. Start() puts the
 * connection into a connected or absent state and then clears the fake's recorded calls, the
 * pauses and the exchange count. Each case then checks only what its own events caused, reading
 * Fake().Calls() as the ordered text record of library calls.
 */
#include "common/trace.h"
#include "device/device_connection.h"
#include "fake_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace mousecfg {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Fake;
using testing::FakeFunctions;
using testing::ResetFake;

// Message callback given to OpenDeviceAtStart. It does nothing; the start test only checks that
// the fake received this exact function.
void IgnoreMessage(void*, unsigned, uintptr_t, intptr_t) {}

// Expected firmware is 1.2, which is what the firmware tests answer with when they want a match.
DeviceDescription Description(bool firmware_check) {
    DeviceDescription description;
    description.vendor_id = 0x3A7C;
    description.product_id = 0x51E2;
    description.firmware_check_on = firmware_check;
    description.expected_firmware_high = 1;
    description.expected_firmware_low = 2;
    return description;
}

class DeviceConnectionTest : public ::testing::Test {
  protected:
    // Fake() is state shared by every test, so it is reset first. The status exchange is replaced
    // by a counter, so no status frames reach the fake.
    void SetUp() override {
        ResetFake();
        SetTraceSink([this](const std::string& text) { trace_ += text; });
        connection_.SetStatusExchange([this](DeviceLink&) { ++exchanges_; });
    }
    // Detaches the sink so later code cannot append to this fixture's string after the fixture is
    // destroyed.
    void TearDown() override { SetTraceSink(nullptr); }

    // Starts with the device present or not, then forgets what the start did.
    void Start(bool present) {
        Fake().report_opens = present;
        connection_.OpenDeviceAtStart(IgnoreMessage, nullptr);
        ResetFake();
        // The exchange counter belongs to the fixture rather than the fake, so ResetFake does not
        // clear it.
        exchanges_ = 0;
        sleeper_.clear();
    }

    // Members are initialised in declaration order. library_, sleeper_ and description_ must stay
    // above link_ and connection_, which are built from them.
    DeviceLibrary library_ = DeviceLibrary::Bind(FakeFunctions(), "fake");
    RecordingSleeper sleeper_;
    DeviceDescription description_ = Description(false);
    DeviceLink link_{library_, description_, sleeper_};
    DeviceConnection connection_{link_, description_};
    int exchanges_ = 0;
    std::string trace_;
};

// The expected order is: VID/PID set before the monitor opens, the feature handle before the
// report handle, and one status exchange once the report handle is open.
TEST_F(DeviceConnectionTest, StartWithDeviceOpensExchangesStatusAndIsConnected) {
    const StartOutcome outcome = connection_.OpenDeviceAtStart(IgnoreMessage, nullptr);
    EXPECT_TRUE(outcome.present);
    EXPECT_FALSE(outcome.firmware.has_value()); // the description turned the check off
    EXPECT_EQ(connection_.connection_state(), ConnectionState::kConnected);
    EXPECT_TRUE(connection_.usable());
    EXPECT_EQ(exchanges_, 1);
    EXPECT_THAT(Fake().Calls(), ElementsAre("SET_VIDPID 3a7c 51e2", "OPEN_MONITOR 1325 1326",
                                            "OPEN_FEATURE", "OPEN_REPORT 1"));
    // The fake keeps the callback passed to the monitor; this checks it is the caller's function,
    // unchanged.
    EXPECT_EQ(Fake().callback, &IgnoreMessage);
    EXPECT_EQ(trace_, "initwindow success\r\n");
}

// When OPEN_REPORT fails the start reports absence, the state is kNoDeviceAtStart and the status
// exchange is never run.
TEST_F(DeviceConnectionTest, StartWithoutDeviceStaysUnconnected) {
    Fake().report_opens = false;
    const StartOutcome outcome = connection_.OpenDeviceAtStart(IgnoreMessage, nullptr);
    EXPECT_FALSE(outcome.present);
    EXPECT_EQ(connection_.connection_state(), ConnectionState::kNoDeviceAtStart);
    EXPECT_FALSE(connection_.usable());
    EXPECT_EQ(exchanges_, 0);
}

// In the table, wparam 1 is an arrival and 0 a removal; the case OtherValuesAreIgnored checks 2
// and 0xFFFF.
struct PresenceEvent {
    uintptr_t wparam;
    bool opens = true; // whether the device can be opened on this arrival
};

// One row gives the presence at start, the events fed in order, the change each event must return,
// the final state, the exchange count and the library calls made after Start.
struct PresenceCase {
    const char* name;
    bool present_at_start;
    std::vector<PresenceEvent> events;
    std::vector<PresenceChange> changes;
    ConnectionState final_state;
    int exchanges;
    std::vector<std::string> calls;
};

// gtest prints the row name in failure messages instead of dumping the struct's bytes.
void PrintTo(const PresenceCase& c, std::ostream* out) {
    *out << c.name;
}

class PresenceTable : public DeviceConnectionTest,
                      public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(PresenceTable, FollowsTheStateTable) {
    const PresenceCase& c = GetParam();
    Start(c.present_at_start);
    std::vector<PresenceChange> changes;
    int arrivals_tried = 0;
    for (const PresenceEvent& event : c.events) {
        Fake().report_opens = event.opens;
        changes.push_back(connection_.OnDevicePresence(event.wparam));
        // The comparison adds 0 or 1. Every arrival that tries to open costs one kArrivalPauseMs
        // pause, whether or not the open succeeds, and the last check builds that many.
        arrivals_tried += changes.back() == PresenceChange::kArrived ||
                          changes.back() == PresenceChange::kArrivalFailed;
    }
    EXPECT_THAT(changes, ElementsAreArray(c.changes));
    EXPECT_EQ(connection_.connection_state(), c.final_state);
    EXPECT_EQ(exchanges_, c.exchanges);
    EXPECT_THAT(Fake().Calls(), ElementsAreArray(c.calls));
    EXPECT_EQ(sleeper_.pauses(), std::vector<int>(arrivals_tried, kArrivalPauseMs));
}

using PC = PresenceChange;
using CS = ConnectionState;

// Removal closes both handles even after an absent start. A failed arrival returns kArrivalFailed
// and leaves the state as it was, including kRemoved. Only successful arrivals run the status
// exchange.
const PresenceCase kPresenceCases[] = {
    {"ArrivalAfterAbsentStart",
     false,
     {{1}},
     {PC::kArrived},
     CS::kConnected,
     1,
     {"OPEN_FEATURE", "OPEN_REPORT 1"}},
    {"ArrivalWhileConnectedDoesNothing", true, {{1}}, {PC::kNone}, CS::kConnected, 0, {}},
    {"SecondArrivalDoesNothing",
     false,
     {{1}, {1}},
     {PC::kArrived, PC::kNone},
     CS::kConnected,
     1,
     {"OPEN_FEATURE", "OPEN_REPORT 1"}},
    {"RemovalClosesBoth",
     true,
     {{0}},
     {PC::kRemoved},
     CS::kRemoved,
     0,
     {"CLOSE_FEATURE", "CLOSE_REPORT"}},
    {"SecondRemovalDoesNothing",
     true,
     {{0}, {0}},
     {PC::kRemoved, PC::kNone},
     CS::kRemoved,
     0,
     {"CLOSE_FEATURE", "CLOSE_REPORT"}},
    {"RemovalAfterAbsentStart",
     false,
     {{0}},
     {PC::kRemoved},
     CS::kRemoved,
     0,
     {"CLOSE_FEATURE", "CLOSE_REPORT"}},
    {"ReplugAfterRemoval",
     true,
     {{0}, {1}},
     {PC::kRemoved, PC::kArrived},
     CS::kConnected,
     1,
     {"CLOSE_FEATURE", "CLOSE_REPORT", "OPEN_FEATURE", "OPEN_REPORT 1"}},
    {"ArrivalThatCannotOpenKeepsTheStateAndTheNextTriesAgain",
     false,
     {{1, false}, {1}},
     {PC::kArrivalFailed, PC::kArrived},
     CS::kConnected,
     1,
     {"OPEN_FEATURE", "OPEN_REPORT 0", "OPEN_FEATURE", "OPEN_REPORT 1"}},
    {"FailedArrivalAfterRemovalStaysRemoved",
     true,
     {{0}, {1, false}},
     {PC::kRemoved, PC::kArrivalFailed},
     CS::kRemoved,
     0,
     {"CLOSE_FEATURE", "CLOSE_REPORT", "OPEN_FEATURE", "OPEN_REPORT 0"}},
    {"OtherValuesAreIgnored", true, {{2}, {0xFFFF}}, {PC::kNone, PC::kNone}, CS::kConnected, 0, {}},
};

// The name generator makes each row's name the test name.
INSTANTIATE_TEST_SUITE_P(Cases, PresenceTable, ::testing::ValuesIn(kPresenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both messages give the same trace line: 1 arrives while already connected and changes nothing,
// and 5 is ignored. So the line does not depend on wParam or on how the message is handled.
TEST_F(DeviceConnectionTest, EveryPresenceMessageIsTraced) {
    Start(true);
    trace_.clear();
    (void)connection_.OnDevicePresence(1);
    (void)connection_.OnDevicePresence(5);
    EXPECT_EQ(trace_, "WM_DeviceMsg 111111111111\r\nWM_DeviceMsg 111111111111\r\n");
}

// Sets the fake's reply bytes and whether GET succeeds, then runs QueryFirmwareVersion directly on
// the fixture's link.
class FirmwareQueryTest : public DeviceConnectionTest {
  protected:
    FirmwareCheck Query(Frame reply, bool answers = true) {
        Fake().reply = reply;
        Fake().accept_get = answers;
        return QueryFirmwareVersion(link_, description_);
    }
};

// The request is frame 0x80 with checksum 0x7F (0xFF minus 0x80). Reply bytes 1 and 2 are the
// device's high and low version. Each of the two transfers is followed by one
// kFirmwareQueryPauseMs pause, and the trace line gives the expected version before the device's.
TEST_F(FirmwareQueryTest, SameVersionMatchesAndAnyDifferenceDoesNot) {
    const FirmwareCheck same = Query({0x80, 0x01, 0x02});
    EXPECT_EQ(same.match, FirmwareMatch::kMatch);
    EXPECT_THAT(Fake().Calls(),
                ElementsAre("SET 800000000000007f 1", "GET 8000000000000000 8001020000000000 1"));
    EXPECT_THAT(sleeper_.pauses(), ElementsAre(kFirmwareQueryPauseMs, kFirmwareQueryPauseMs));
    EXPECT_EQ(trace_, "m_iVer_H: 01, m_iVer_L: 02, iVer_H: 01, iVer_L: 02\r\n");

    // 1.3, 0.2 and 2.1 each differ from 1.2; 2.1 only swaps the bytes. All three mismatch, so the
    // two bytes are compared position by position.
    for (const Frame& other :
         {Frame{0x80, 0x01, 0x03}, Frame{0x80, 0x00, 0x02}, Frame{0x80, 0x02, 0x01}}) {
        const FirmwareCheck check = Query(other);
        EXPECT_EQ(check.match, FirmwareMatch::kMismatch);
        EXPECT_EQ(check.device_high, other[1]);
        EXPECT_EQ(check.device_low, other[2]);
    }
}

// Without a valid expected version there is nothing to compare: the device's
// version is still read (status shows it), but no mismatch is reported.
TEST_F(FirmwareQueryTest, NoValidExpectedVersionIsNotChecked) {
    // A part counts as invalid when it is negative or above 255: (-1,-1), (1,-1), (-2,2) and
    // (1,256) all give kNotChecked.
    const std::pair<int32_t, int32_t> expected[] = {{-1, -1}, {1, -1}, {-2, 2}, {1, 256}};
    for (const auto& [high, low] : expected) {
        description_.expected_firmware_high = high;
        description_.expected_firmware_low = low;
        const FirmwareCheck check = Query({0x80, 0x01, 0xFF});
        EXPECT_EQ(check.match, FirmwareMatch::kNotChecked) << high << "." << low;
        EXPECT_EQ(check.device_low, 0xFF);
    }
    // The first pair's -1 is traced as the 32-bit hex ffffffff, while the device's bytes are
    // traced as two hex digits each.
    EXPECT_NE(trace_.find("m_iVer_H: ffffffff, m_iVer_L: ffffffff, iVer_H: 01, iVer_L: ff\r\n"),
              std::string::npos);
}

// When GET fails, only the pause after the request happens, nothing is traced and the result is
// kUnreadable.
TEST_F(FirmwareQueryTest, NoAnswerIsUnreadableAndAsksNothing) {
    EXPECT_EQ(Query({0x80, 0x01, 0x02}, false).match, FirmwareMatch::kUnreadable);
    EXPECT_THAT(sleeper_.pauses(), ElementsAre(kFirmwareQueryPauseMs));
    EXPECT_EQ(trace_, "");
}

// Calls 0 to 3 are the start's open calls. Call 4 is the exchange's 0x83 frame (checksum 0x7C),
// and 5 and 6 are the firmware request and its GET, so the query runs after the exchange.
TEST_F(FirmwareQueryTest, RunsAtStartAfterTheStatusExchangeWhenTheDescriptionAsks) {
    description_.firmware_check_on = true;
    Fake().reply = {0x80, 0x01, 0x03};
    connection_.SetStatusExchange([](DeviceLink& link) { link.SendFrame(0x83, {}, 0); });
    const StartOutcome outcome = connection_.OpenDeviceAtStart(IgnoreMessage, nullptr);
    ASSERT_TRUE(outcome.firmware.has_value());
    EXPECT_EQ(outcome.firmware->match, FirmwareMatch::kMismatch);
    const auto calls = Fake().Calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[4], "SET 830000000000007c 1");
    EXPECT_EQ(calls[5], "SET 800000000000007f 1");
}

} // namespace
} // namespace mousecfg

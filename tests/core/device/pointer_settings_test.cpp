/*
 * Checks how profile fields become host pointer values and desktop units. Also checks that
 * ApplyPointerSettings sends only the settings that differ from the last applied record, in the
 * order double-click, acceleration, speed, wheel. RecordingPointerSettings logs each call as text.
 * PartialHost supports a subset of the settings and refuses one, which shows what is skipped,
 * traced and reported. The trace sink is process-wide, so the one test that sets it clears it
 * again.
 */
#include "common/trace.h"
#include "device/pointer_settings.h"
#include "device/pointer_units.h"
#include "model/profile_defaults.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PointerSettingsMapping, HostValues) {
    // The expected times fit 900 ms minus 70 per position (5 → 550, 11 → 130, 0 → 900). A position
    // so negative that this would overflow gives INT_MAX instead.
    EXPECT_EQ(DoubleClickTimeMs(5), 550);
    EXPECT_EQ(DoubleClickTimeMs(11), 130);
    EXPECT_EQ(DoubleClickTimeMs(0), 900);
    EXPECT_EQ(DoubleClickTimeMs(-2'000'000'000), std::numeric_limits<int>::max());

    // Position 1 gives 1 and every later one gives 2 × (position − 1). Positions 0 and 12 are off
    // the table and give the middle speed, 10.
    const int speeds[] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
    for (int position = 1; position <= 11; ++position) {
        EXPECT_EQ(HostPointerSpeed(position), speeds[position - 1]) << position;
    }
    EXPECT_EQ(HostPointerSpeed(0), 10);
    EXPECT_EQ(HostPointerSpeed(12), 10);

    // Any nonzero enhance value gives the same acceleration triple.
    EXPECT_EQ(PointerAccelerationFor(1), (PointerAcceleration{1, 6, 10}));
    EXPECT_EQ(PointerAccelerationFor(7), (PointerAcceleration{1, 6, 10}));
    EXPECT_EQ(PointerAccelerationFor(0), (PointerAcceleration{0, 0, 0}));

    ProfileRecord p = MakeDefaultRecord(3335);
    p.scroll_lines = 7;
    EXPECT_EQ(WheelScrollLines(p), 7);
    // One page per notch overrides the line count.
    p.scroll_one_page = 1;
    EXPECT_EQ(WheelScrollLines(p), kWheelScrollPage);
}

TEST(ApplyPointerSettings, OnlyWhatDiffersFromLastApplied) {
    const ProfileRecord last = MakeDefaultRecord(3335);
    ProfileRecord p = last;
    RecordingPointerSettings host;
    // Nothing differs from last, so no setter is called.
    ApplyPointerSettings(p, &last, host);
    EXPECT_THAT(host.calls(), IsEmpty());

    p.double_click_speed = 11;
    p.enhance_pointer = 1; // speed unchanged: both acceleration and speed go again
    p.scroll_one_page = 1;
    p.profile_name[0] = u'X'; // not a pointer setting
    ApplyPointerSettings(p, &last, host);
    // The calls come in the same order as when every setting is sent, whatever order the fields
    // were edited in, and a page scroll is sent as -1.
    EXPECT_THAT(host.calls(),
                ElementsAre("double_click 130", "acceleration 1 6 10", "speed 10", "wheel -1"));
}

TEST(ApplyPointerSettings, EachSettingOnItsOwn) {
    const ProfileRecord last = MakeDefaultRecord(3335);
    struct Case {
        void (*edit)(ProfileRecord&);
        std::vector<std::string> calls;
    };
    // Pointer speed 3 maps to host speed 4 and still resends the default's acceleration off.
    // Double-click position 6 gives 480 ms. A DPI stage is not a pointer setting.
    const Case cases[] = {
        {[](ProfileRecord& p) { p.pointer_speed = 3; }, {"acceleration 0 0 0", "speed 4"}},
        {[](ProfileRecord& p) { p.scroll_lines = 9; }, {"wheel 9"}},
        {[](ProfileRecord& p) { p.double_click_speed = 5 + 1; }, {"double_click 480"}},
        {[](ProfileRecord& p) { p.dpi_value[0] = 99; }, {}},
    };
    for (const Case& c : cases) {
        ProfileRecord p = last;
        c.edit(p);
        RecordingPointerSettings host;
        ApplyPointerSettings(p, &last, host);
        EXPECT_EQ(host.calls(), c.calls);
    }
}

TEST(ApplyPointerSettings, UnknownHostStateAppliesAllFour) {
    RecordingPointerSettings host;
    // Without a last record, the default profile sends all four: position 5 → 550 ms, no
    // acceleration, position 6 → speed 10, and three lines.
    ApplyPointerSettings(MakeDefaultRecord(3335), nullptr, host);
    EXPECT_THAT(host.calls(),
                ElementsAre("double_click 550", "acceleration 0 0 0", "speed 10", "wheel 3"));
}

// A host with some settings and a refusal for one of them.
class PartialHost final : public PointerSettings {
  public:
    // Only double-click and wheel lines; motion and one-page scrolling are absent.
    unsigned supported = kPointerDoubleClick | kPointerWheelLines;
    PointerHost Host() const override { return {supported, "Partial"}; }
    Status SetDoubleClickTime(int) override { return Error{"settings store is read-only"}; }
    Status SetMotion(const PointerAcceleration&, int) override { return {}; }
    Status SetWheelScrollLines(int lines) override {
        wheel.push_back(lines);
        return {};
    }
    std::vector<int> wheel;
};

TEST(ApplyPointerSettings, MissingSettingsAreLeftAloneAndTracedOnceRefusalsReported) {
    std::vector<std::string> trace;
    // Trace lines go into this vector until the sink is cleared below.
    SetTraceSink([&](const std::string& line) { trace.push_back(line); });
    PartialHost host;
    ProfileRecord p = MakeDefaultRecord(3335);
    p.scroll_one_page = 1; // one page: the host has lines only
    // Over two runs, support gaps are traced only the first time, while the refusal is traced on
    // every run.
    for (int run = 0; run < 2; ++run) {
        const auto changes = ApplyPointerSettings(p, nullptr, host);
        ASSERT_EQ(changes.size(), 3u);
        EXPECT_EQ(changes[0].setting, kPointerDoubleClick);
        EXPECT_EQ(changes[0].value, "550 ms");
        EXPECT_EQ(changes[0].status.error(), "settings store is read-only");
        EXPECT_EQ(changes[1].setting, kPointerMotion);
        EXPECT_EQ(changes[1].value, "speed 10, acceleration off");
        EXPECT_FALSE(changes[1].supported);
        EXPECT_EQ(changes[2].setting, kPointerWheelPage);
        EXPECT_FALSE(changes[2].supported);
    }
    SetTraceSink(nullptr);
    // Page scrolling is not replaced by the line count the host does support.
    EXPECT_THAT(host.wheel, IsEmpty());
    EXPECT_EQ(std::count(trace.begin(), trace.end(),
                         "pointer settings: Partial has no pointer speed and acceleration; left "
                         "alone\r\n"),
              1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(),
                         "pointer settings: Partial has no one page per wheel notch; left "
                         "alone\r\n"),
              1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(),
                         "pointer settings: double-click time not applied: settings store is "
                         "read-only\r\n"),
              2);
}

TEST(PointerUnits, EachDesktopsUnitsFromTheHostValues) {
    struct Case {
        int position;
        double normalized;
        XPointerControl flat;
        XPointerControl enhanced;
    };
    const Case cases[] = {
        {1, -1.0, {1, 10, 1}, {2, 10, 6}},   {2, -0.8, {2, 10, 1}, {4, 10, 6}},
        {6, 0.0, {10, 10, 1}, {20, 10, 6}},  {9, 0.6, {16, 10, 1}, {32, 10, 6}},
        {11, 1.0, {20, 10, 1}, {40, 10, 6}},
    };
    for (const Case& c : cases) {
        const int speed = HostPointerSpeed(c.position);
        // PointerSpeedPosition inverts the speed table.
        EXPECT_EQ(PointerSpeedPosition(speed), c.position);
        // Normalized speed runs from -1 at position 1 through 0 at position 6 to 1 at position 11,
        // in steps of 0.2.
        EXPECT_DOUBLE_EQ(NormalizedPointerSpeed(speed), c.normalized) << c.position;
        // Flat motion is {speed, 10, 1}; enhanced doubles the speed and uses 6, e.g. position 9 →
        // speed 16 → {32, 10, 6}.
        EXPECT_EQ(XPointerControlFor(PointerAccelerationFor(0), speed), c.flat) << c.position;
        EXPECT_EQ(XPointerControlFor(PointerAccelerationFor(1), speed), c.enhanced) << c.position;
    }
    // Speeds off the table are the middle one.
    EXPECT_EQ(PointerSpeedPosition(3), 6);
    EXPECT_EQ(PointerSpeedPosition(-5), 6);

    // Damaged profiles never hand a desktop a wild value.
    EXPECT_EQ(DesktopDoubleClickMs(DoubleClickTimeMs(5)), 550);
    EXPECT_EQ(DesktopDoubleClickMs(DoubleClickTimeMs(-2'000'000'000)), 900);
    // Position 40 is far past the table and the desktop value is held at 60 ms, while INT_MAX
    // falls back to 900.
    EXPECT_EQ(DesktopDoubleClickMs(DoubleClickTimeMs(40)), 60);
    EXPECT_EQ(DesktopWheelLines(3), 3);
    // Wheel lines are held between 1 and 20.
    EXPECT_EQ(DesktopWheelLines(0), 1);
    EXPECT_EQ(DesktopWheelLines(1000), 20);
}

} // namespace
} // namespace mousecfg

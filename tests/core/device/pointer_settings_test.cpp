#include "device/pointer_settings.h"
#include "model/profile_defaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PointerSettingsMapping, HostValues) {
    EXPECT_EQ(DoubleClickTimeMs(5), 550);
    EXPECT_EQ(DoubleClickTimeMs(11), 130);
    EXPECT_EQ(DoubleClickTimeMs(0), 900);
    EXPECT_EQ(DoubleClickTimeMs(-2'000'000'000), std::numeric_limits<int>::max());

    const int speeds[] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
    for (int position = 1; position <= 11; ++position) {
        EXPECT_EQ(HostPointerSpeed(position), speeds[position - 1]) << position;
    }
    EXPECT_EQ(HostPointerSpeed(0), 10);
    EXPECT_EQ(HostPointerSpeed(12), 10);

    EXPECT_EQ(PointerAccelerationFor(1), (PointerAcceleration{1, 6, 10}));
    EXPECT_EQ(PointerAccelerationFor(7), (PointerAcceleration{1, 6, 10}));
    EXPECT_EQ(PointerAccelerationFor(0), (PointerAcceleration{0, 0, 0}));

    ProfileRecord p = MakeDefaultRecord(3335);
    p.scroll_lines = 7;
    EXPECT_EQ(WheelScrollLines(p), 7);
    p.scroll_one_page = 1;
    EXPECT_EQ(WheelScrollLines(p), kWheelScrollPage);
}

TEST(ApplyPointerSettings, OnlyWhatDiffersFromLastApplied) {
    const ProfileRecord last = MakeDefaultRecord(3335);
    ProfileRecord p = last;
    RecordingPointerSettings host;
    ApplyPointerSettings(p, &last, host);
    EXPECT_THAT(host.calls(), IsEmpty());

    p.double_click_speed = 11;
    p.enhance_pointer = 1; // speed unchanged: both acceleration and speed go again
    p.scroll_one_page = 1;
    p.profile_name[0] = u'X'; // not a pointer setting
    ApplyPointerSettings(p, &last, host);
    EXPECT_THAT(host.calls(),
                ElementsAre("double_click 130", "acceleration 1 6 10", "speed 10", "wheel -1"));
}

TEST(ApplyPointerSettings, EachSettingOnItsOwn) {
    const ProfileRecord last = MakeDefaultRecord(3335);
    struct Case {
        void (*edit)(ProfileRecord&);
        std::vector<std::string> calls;
    };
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
    ApplyPointerSettings(MakeDefaultRecord(3335), nullptr, host);
    EXPECT_THAT(host.calls(),
                ElementsAre("double_click 550", "acceleration 0 0 0", "speed 10", "wheel 3"));
}

} // namespace
} // namespace mousecfg

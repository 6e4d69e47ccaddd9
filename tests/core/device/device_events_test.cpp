/*
 * Checks how OnDeviceButtonEvent turns a device message into a profile change: a DPI stage, a
 * report rate index, a button mode, or nothing. The message's code comes from wParam and its value
 * from lParam. A table covers each code with valid and out-of-range values. Each row is applied to
 * a fresh default record, then the test checks that only the field of the decoded kind moved and
 * that save_profiles equals changed(). A second test shows DecodeDeviceButtonEvent giving the
 * overlay's DPI value without writing the record.
 */
#include "device/device_events.h"
#include "model/profile_defaults.h"

#include <gtest/gtest.h>

namespace mousecfg {
namespace {

struct EventCase {
    uintptr_t wparam;
    intptr_t lparam;
    DeviceEventKind kind;
    int32_t value;
};

// Short aliases keep each table row on one line. In the table, 0x0700 maps lParam 1 to 8 onto
// stages 0 to 7, and 0x0500 maps 8, 4, 2, 1 and 3 onto rate indexes 0, 1, 2, 3 and 3. 0x0800 maps
// 1 and 2 onto modes 0 and 1. 0x0701 still counts as a stage, and lParam -1 has low 16 bits
// 0xFFFF, which is out of range.
constexpr auto kIgnored = DeviceEventKind::kIgnored;
constexpr auto kStage = DeviceEventKind::kDpiStage;
constexpr auto kRate = DeviceEventKind::kReportRate;
constexpr auto kMode = DeviceEventKind::kButtonMode;

// clang-format off
constexpr EventCase kCases[] = {
    {0x0700, 3, kStage, 2},    {0x0700, 1, kStage, 0},    {0x0700, 8, kStage, 7},
    {0x0700, 0, kIgnored, 0},  {0x0700, 9, kIgnored, 0},
    {0x0500, 1, kRate, 3},     {0x0500, 2, kRate, 2},     {0x0500, 3, kRate, 3},
    {0x0500, 4, kRate, 1},     {0x0500, 8, kRate, 0},     {0x0500, 5, kIgnored, 0},
    {0x0500, 6, kIgnored, 0},  {0x0500, 7, kIgnored, 0},  {0x0500, 0, kIgnored, 0},
    {0x0500, 9, kIgnored, 0},
    {0x0800, 1, kMode, 0},     {0x0800, 2, kMode, 1},     {0x0800, 3, kIgnored, 0},
    {0x0800, 0, kIgnored, 0},
    {0x0600, 1, kIgnored, 0},  {0x0000, 1, kIgnored, 0},
    // The value is the low 16 bits of lParam; the code the low 16 of wParam.
    {0x0700, 0x10003, kStage, 2}, {0x10700, 3, kStage, 2}, {0x0701, 3, kStage, 2},
    {0x0700, -1, kIgnored, 0},
};
// clang-format on

TEST(DeviceButtonEvent, TableOfKindsAndValues) {
    for (const EventCase& c : kCases) {
        // A fresh record for each row keeps a change from one row out of the next.
        ProfileRecord p = MakeDefaultRecord(3335);
        const DeviceEventOutcome outcome = OnDeviceButtonEvent(c.wparam, c.lparam, p);
        const std::string where =
            "wParam " + std::to_string(c.wparam) + " lParam " + std::to_string(c.lparam);
        EXPECT_EQ(outcome.kind, c.kind) << where;
        // A message that changes nothing must not ask for the profiles to be saved.
        EXPECT_EQ(outcome.save_profiles, outcome.changed()) << where;
        const ProfileRecord untouched = MakeDefaultRecord(3335);
        // Each field must keep its default unless the row's kind targets it, so ignored rows prove
        // that nothing was written.
        EXPECT_EQ(p.dpi_stage_index, c.kind == kStage ? c.value : untouched.dpi_stage_index)
            << where;
        EXPECT_EQ(p.report_rate_index, c.kind == kRate ? c.value : untouched.report_rate_index)
            << where;
        EXPECT_EQ(p.button_mode, c.kind == kMode ? c.value : untouched.button_mode) << where;
    }
}

// Code 0x0700 with lParam 3 selects stage index 2, so the overlay shows dpi_value[2], which is
// 123. A rate message has no overlay value.
TEST(DeviceButtonEvent, StageChangeShowsTheNewStagesValue) {
    ProfileRecord p = MakeDefaultRecord(3335);
    p.dpi_value[2] = 123;
    const DeviceEventOutcome outcome = DecodeDeviceButtonEvent(0x0700, 3, p);
    EXPECT_EQ(outcome.overlay_dpi_value, 123);
    EXPECT_EQ(p.dpi_stage_index, 0); // decoding alone changes nothing
    EXPECT_EQ(DecodeDeviceButtonEvent(0x0500, 1, p).overlay_dpi_value, std::nullopt);
}

} // namespace
} // namespace mousecfg

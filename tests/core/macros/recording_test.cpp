// Recording driven by synthetic hook reports on a fake clock: what each
// report stands for, the repeat filter, the three delay modes, appending and
// inserting, and the stop at 40 actions.

#include "common/messages.h"
#include "core/macros/actions_fixture.h"
#include "macros/macro_recorder.h"
#include "macros/report_stamps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

using ::testing::ElementsAre;

// Virtual-key values of A and B; without a layout they translate to codes 4 and 5.
constexpr std::uintptr_t kVkA = 65;
constexpr std::uintptr_t kVkB = 66;

TEST(HookReportTest, ReportsTranslateToCodesAndKinds) {
    struct Case {
        std::uintptr_t value;
        std::intptr_t detail;
        std::optional<RecordedInput> input;
    };
    // Mouse buttons map to 240..244, with the extra buttons told apart by detail 1 or 2. Keys use
    // detail 0 for press and 1 for release. The wheel yields nothing. A key outside the table
    // becomes code 0, and an extra button with any other detail becomes code 0 released.
    const Case cases[] = {
        {kLeftDown, 0, RecordedInput{240, kDown}},
        {kLeftUp, 0, RecordedInput{240, kUp}},
        {kRightDown, 0, RecordedInput{241, kDown}},
        {kRightUp, 0, RecordedInput{241, kUp}},
        {kMiddleDown, 0, RecordedInput{242, kDown}},
        {kMiddleUp, 0, RecordedInput{242, kUp}},
        {kExtraDown, 1, RecordedInput{243, kDown}},
        {kExtraUp, 1, RecordedInput{243, kUp}},
        {kExtraDown, 2, RecordedInput{244, kDown}},
        {kExtraUp, 2, RecordedInput{244, kUp}},
        {kWheel, 120, std::nullopt},
        {kVkA, 0, RecordedInput{4, kDown}},
        {kVkA, 1, RecordedInput{4, kUp}},
        {112, 0, RecordedInput{58, kDown}},     // F1
        {46, 1, RecordedInput{76, kUp}},        // Delete
        {7, 0, RecordedInput{0, kDown}},        // no row in the key table
        {kExtraDown, 3, RecordedInput{0, kUp}}, // another detail: an unknown key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslateHookReport({c.value, c.detail}, nullptr), c.input)
            << std::hex << c.value << " detail " << c.detail;
    }
}

TEST(HookReportTest, KeysFollowTheLayoutsScanCode) {
    // A layout that puts A where Q is (scan code 16) and has no scan code for B.
    const ScanCodeForVirtualKey layout = [](std::int32_t vk) { return vk == 65 ? 16 : 0; };
    // With A's scan code 16 the code becomes 20; B has no scan code and keeps its own code 5;
    // mouse buttons ignore the layout.
    EXPECT_EQ(TranslateHookReport({kVkA, 0}, layout), (RecordedInput{20, kDown}));
    EXPECT_EQ(TranslateHookReport({kVkB, 0}, layout), (RecordedInput{5, kDown}));
    EXPECT_EQ(TranslateHookReport({kLeftDown, 0}, layout), (RecordedInput{240, kDown}));
}

TEST(HookReportTest, TheRepeatFilterDropsOnlyAReportEqualToTheOneBefore) {
    RepeatFilter filter;
    const std::vector<HookReport> reports = {{kVkA, 0}, {kVkA, 0},      {kVkA, 0},     {kVkA, 1},
                                             {kVkA, 0}, {kLeftDown, 0}, {kLeftDown, 0}};
    std::vector<bool> accepted;
    for (const HookReport& report : reports) {
        accepted.push_back(filter.Accept(report));
    }
    // Only a report identical to the one just before it is dropped: an A release between two A
    // presses lets the second press through.
    EXPECT_THAT(accepted, ElementsAre(true, false, false, true, true, true, false));
    EXPECT_FALSE(RepeatFilter().Accept({0, 0})) << "the first previous report is (0, 0)";
}

class RecordingTest : public ::testing::Test {
  protected:
    // Reports `value`/`detail` after `pause_ms` on the fake clock.
    std::optional<RecordStep> Report(std::int64_t pause_ms, std::uintptr_t value,
                                     std::intptr_t detail) {
        // The clock moves on before filtering and translation, whether or not the report is
        // recorded.
        now_us_ += pause_ms * 1000;
        if (!filter_.Accept({value, detail})) {
            return std::nullopt;
        }
        const auto input = TranslateHookReport({value, detail}, nullptr);
        // Reports the filter drops, or that translate to nothing, return nullopt without reaching
        // the recorder.
        return input ? recorder_.Record(actions_, *input) : std::nullopt;
    }
    void TypeAB(std::int64_t pause_ms) {
        Report(pause_ms, kVkA, 0);
        Report(pause_ms, kVkA, 1);
        Report(pause_ms, kVkB, 0);
        Report(pause_ms, kVkB, 1);
    }

    std::int64_t now_us_ = 5'000'000;
    // The recorder's clock is now_us_, so tests move time by changing it.
    MacroRecorder recorder_{[this] { return now_us_; }};
    RepeatFilter filter_;
    MacroActions actions_;
};

// Starting at -1 clears the three numbered entries. The 100 ms before the first press is dropped,
// and each later gap goes to the action before it. Measured mode keeps 100 and default mode uses
// the typed default, with "5" raised to 10. Fixed mode always uses 10. The last action has no gap
// after it and gets 10 in every mode.
TEST_F(RecordingTest, EachDelayModeGivesThePauseToTheActionBefore) {
    struct Case {
        DelayMode mode;
        const char16_t* default_delay;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {DelayMode::kMeasured,
         u"50",
         {{4, kDown, 100}, {4, kUp, 100}, {5, kDown, 100}, {5, kUp, 10}}},
        {DelayMode::kDefault, u"50", {{4, kDown, 50}, {4, kUp, 50}, {5, kDown, 50}, {5, kUp, 10}}},
        {DelayMode::kDefault, u"5", {{4, kDown, 10}, {4, kUp, 10}, {5, kDown, 10}, {5, kUp, 10}}},
        {DelayMode::kFixed, u"50", {{4, kDown, 10}, {4, kUp, 10}, {5, kDown, 10}, {5, kUp, 10}}},
    };
    for (const Case& c : cases) {
        actions_ = Numbered(3);
        recorder_.SetDelayMode(c.mode);
        ASSERT_TRUE(recorder_.Start(actions_, -1, c.default_delay));
        TypeAB(100);
        recorder_.Stop();
        EXPECT_EQ(Rows(actions_), c.rows) << "mode " << int(c.mode);
    }
}

// Gaps of 1.499 ms and 2.5 ms round to 1 and 3, and the 70 000 ms gap is cut to 65535. Each lands
// on the action before it, and the final release takes the default of 10.
TEST_F(RecordingTest, MeasuredPausesRoundToTheMillisecondAndStopAt65535) {
    recorder_.SetDelayMode(DelayMode::kMeasured);
    ASSERT_TRUE(recorder_.Start(actions_, -1, u"10"));
    Report(0, kVkA, 0);
    now_us_ += 1'499;
    Report(0, kVkA, 1);
    now_us_ += 2'500;
    Report(0, kVkB, 0);
    Report(70'000, kVkB, 1);
    EXPECT_EQ(Rows(actions_),
              (std::vector<Row>{{4, kDown, 1}, {4, kUp, 3}, {5, kDown, 65535}, {5, kUp, 10}}));
    EXPECT_EQ(recorder_.default_delay(), 10);
}

TEST_F(RecordingTest, AHeldKeyRecordsOnePressAndTheWheelNothing) {
    recorder_.SetDelayMode(DelayMode::kFixed);
    ASSERT_TRUE(recorder_.Start(actions_, -1, u"10"));
    // Five press reports of a held key pass the filter once, and the wheel report translates to
    // nothing, so four actions remain.
    for (int repeat = 0; repeat < 5; ++repeat) {
        Report(30, kVkA, 0);
    }
    Report(30, kVkA, 1);
    Report(30, kWheel, 120);
    Report(30, kLeftDown, 0);
    Report(30, kLeftUp, 0);
    EXPECT_THAT(Codes(actions_), ElementsAre(4, 4, 240, 240));
    EXPECT_THAT(Rows(actions_)[0], (Row{4, kDown, 10}));
}

TEST_F(RecordingTest, InsertingGoesAfterTheSelectionAndDropsThePauseBeforeTheFirstInput) {
    recorder_.SetDelayMode(DelayMode::kMeasured);
    actions_ = Numbered(5);
    ASSERT_TRUE(recorder_.Start(actions_, 1, u"10"));
    EXPECT_TRUE(recorder_.insert_mode());
    // Starting with selection 1 inserts after it: the first input lands on row 2, the next on row
    // 3, and the insert position ends at 4. The 400 ms before the first input is dropped rather
    // than replacing row 1's pause. The press takes the 70 ms gap and the release takes the
    // default 10.
    EXPECT_EQ(Report(400, kVkA, 0)->row, 2);
    EXPECT_EQ(Report(70, kVkA, 1)->row, 3);
    EXPECT_EQ(recorder_.insert_position(), 4);
    EXPECT_EQ(Rows(actions_), (std::vector<Row>{{4, kDown, 100},
                                                {5, kDown, 101}, // the selection keeps its pause
                                                {4, kDown, 70},
                                                {4, kUp, 10},
                                                {6, kDown, 102}, // and so does the one after
                                                {7, kDown, 103},
                                                {8, kDown, 104}}));
}

TEST_F(RecordingTest, StartingWithoutASelectionClearsTheListAndDropsThePauseBeforeTheFirst) {
    recorder_.SetDelayMode(DelayMode::kMeasured);
    actions_ = Numbered(39);
    ASSERT_TRUE(recorder_.Start(actions_, -1, u"10"));
    EXPECT_FALSE(recorder_.insert_mode());
    // A start at -1 empties the list and clears every entry. The 900 ms before the first input is
    // dropped, so the press, with nothing after it, holds the default 10.
    EXPECT_EQ(actions_.count, 0);
    EXPECT_EQ(actions_.entries[38].code, 0) << "all 40 entries are cleared";
    EXPECT_EQ(Report(900, kVkA, 0)->row, 0);
    EXPECT_THAT(Rows(actions_), ElementsAre(Row{4, kDown, 10}));
}

TEST_F(RecordingTest, RecordingStopsByItselfAtFortyActions) {
    actions_ = Numbered(39);
    // Inserting after row 10 of 39 fills the fortieth slot at row 11, and the recorder stops
    // within that same step.
    ASSERT_TRUE(recorder_.Start(actions_, 10, u"10"));
    const auto step = Report(20, kLeftDown, 0);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->row, 11);
    EXPECT_TRUE(step->stopped);
    EXPECT_FALSE(recorder_.recording());
    EXPECT_EQ(actions_.count, kMacroActionCount);
    EXPECT_EQ(Report(20, kLeftUp, 0), std::nullopt) << "nothing is recorded after the stop";
    EXPECT_EQ(actions_.count, kMacroActionCount);

    MacroActions full = Numbered(kMacroActionCount);
    // A list already holding kMacroActionCount actions cannot start recording and is left
    // untouched.
    EXPECT_FALSE(recorder_.Start(full, -1, u"10")) << "a full macro does not start";
    EXPECT_FALSE(recorder_.recording());
    EXPECT_EQ(full.count, kMacroActionCount);
}

TEST_F(RecordingTest, PausesRunFromWhenTheHookSawTheInputNotFromWhenItWasHandled) {
    recorder_.SetDelayMode(DelayMode::kMeasured);
    ASSERT_TRUE(recorder_.Start(actions_, -1, u"10"));
    // Each stamp is keyed by message kind and report, and Take returns the hook's time for a
    // matching one.
    ReportStamps stamps;
    stamps.Push(kMsgHookKey, {kVkA, 0}, 2'000'000);
    stamps.Push(kMsgHookMouse, {kLeftDown, 0}, 2'050'000); // its message was lost
    stamps.Push(kMsgHookKey, {kVkA, 1}, 2'120'000);
    now_us_ = 9'000'000; // the UI thread gets to them much later
    recorder_.Record(actions_, {4, kDown}, stamps.Take(kMsgHookKey, {kVkA, 0}));
    recorder_.Record(actions_, {4, kUp}, stamps.Take(kMsgHookKey, {kVkA, 1}));
    recorder_.Record(actions_, {5, kDown}, stamps.Take(kMsgHookKey, {kVkB, 0}));
    // A down to A up spans 2.00 s to 2.12 s, so A down gets 120 ms. B down has no stamp and counts
    // from 9.0 s, giving A up 6880 ms. B down comes last and gets the default 10.
    EXPECT_EQ(Rows(actions_), (std::vector<Row>{{4, kDown, 120}, {4, kUp, 6880}, {5, kDown, 10}}))
        << "an unstamped report counts from when it is handled";
    // The left-down stamp, pushed before stamps that were already taken, is gone when it is asked
    // for.
    EXPECT_EQ(stamps.Take(kMsgHookMouse, {kLeftDown, 0}), std::nullopt) << "dropped as stale";
}

} // namespace
} // namespace mousecfg::testing

// The macro timeline: bars from press to release on one lane per key, pointer
// moves as marks, and the total of all pauses.

#include "core/macros/actions_fixture.h"
#include "macros/macro_timeline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mousecfg::testing {
namespace {

using ::testing::ElementsAre;

TEST(MacroTimelineTest, KeysBecomeBarsOnTheirOwnLanes) {
    // A down, B down, A up, move, B up, A down (never released).
    const MacroActions actions = Actions({{4, kDown, 100},
                                          {5, kDown, 50},
                                          {4, kUp, 200},
                                          {246, kMove, 10},
                                          {5, kUp, 40},
                                          {4, kDown, 25}});
    const MacroTimeline timeline = BuildTimeline(actions);
    EXPECT_THAT(timeline.bars, ElementsAre(TimelineBar{4, 0, 0, 150, false, false},
                                           TimelineBar{5, 1, 100, 360, false, false},
                                           TimelineBar{4, 0, 400, 425, false, true}));
    EXPECT_THAT(timeline.moves, ElementsAre(TimelineMark{3, 350}));
    EXPECT_EQ(timeline.lanes, 3);
    EXPECT_EQ(timeline.total_ms, 425);
}

TEST(MacroTimelineTest, AReleaseWithoutPressIsHeldFromTheStart) {
    const MacroTimeline timeline =
        BuildTimeline(Actions({{240, kDown, 10}, {241, kUp, 30}, {240, kDown, 20}, {240, kUp, 5}}));
    EXPECT_THAT(timeline.bars, ElementsAre(TimelineBar{240, 0, 0, 60, false, false},
                                           TimelineBar{241, 1, 0, 10, true, false}));
    EXPECT_EQ(timeline.lanes, 2);
    EXPECT_EQ(BuildTimeline(MacroActions{}).total_ms, 0);
}

} // namespace
} // namespace mousecfg::testing

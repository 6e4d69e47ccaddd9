#pragma once
// The timeline of a macro as the mouse plays it: every action happens after
// the pauses of the actions before it; a key or button is a bar from its
// press to its release, one lane per key in the order keys first appear, and
// a pointer move is a mark on a lane of its own. The total is the sum of all
// pauses: one play of the macro.

#include "macros/macro_actions.h"

#include <cstdint>
#include <vector>

namespace mousecfg {

struct TimelineBar {
    std::uint8_t code = 0;
    int lane = 0;
    std::int64_t start_ms = 0;
    std::int64_t end_ms = 0;
    bool open_start = false; // released without a press before it: held from the start
    bool open_end = false;   // pressed and never released: held to the end

    bool operator==(const TimelineBar&) const = default;
};

struct TimelineMark {
    int row = 0; // the pointer move's action row
    std::int64_t at_ms = 0;

    bool operator==(const TimelineMark&) const = default;
};

struct MacroTimeline {
    std::vector<TimelineBar> bars;
    std::vector<TimelineMark> moves; // on lane `lanes - 1` when there are any
    int lanes = 0;
    std::int64_t total_ms = 0;
};

MacroTimeline BuildTimeline(const MacroActions& actions);

} // namespace mousecfg

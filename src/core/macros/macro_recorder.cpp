#include "macros/macro_recorder.h"

#include <algorithm>
#include <chrono>

namespace mousecfg {

MicrosecondClock SteadyMicroseconds() {
    return [] {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    };
}

MacroRecorder::MacroRecorder(MicrosecondClock clock) : clock_(std::move(clock)) {}

bool MacroRecorder::Start(MacroActions& actions, int selected,
                          std::u16string_view default_delay_text) {
    if (actions.count >= kMacroActionCount) {
        return false;
    }
    if (actions.HasRow(selected)) {
        insert_start_ = insert_position_ = selected + 1;
    } else {
        actions = MacroActions{};
        insert_start_ = insert_position_ = -1;
    }
    default_delay_ = CorrectDelay(default_delay_text);
    recording_ = true;
    baseline_us_ = clock_();
    return true;
}

std::optional<RecordStep> MacroRecorder::Record(MacroActions& actions, const RecordedInput& input,
                                                std::optional<std::int64_t> at_us) {
    if (!recording_) {
        return std::nullopt;
    }
    const std::int64_t now = at_us ? *at_us : clock_();
    GivePause(actions, Pause(now));
    MacroAction entry{};
    entry.code = input.code;
    entry.kind = input.kind;
    if (!InsertAction(actions, insert_position_, entry)) {
        Stop();
        return RecordStep{-1, true};
    }
    RecordStep step;
    step.row = insert_mode() ? insert_position_ - 1 : actions.count - 1;
    actions.entries[static_cast<std::size_t>(step.row)].delay_ms = kPlaceholderDelayMs;
    baseline_us_ = now;
    if (actions.count >= kMacroActionCount) {
        Stop();
        step.stopped = true;
    }
    return step;
}

void MacroRecorder::Stop() {
    recording_ = false;
}

// The pause since the previous input (or the start), rounded to the nearest
// millisecond in measured mode.
std::uint16_t MacroRecorder::Pause(std::int64_t at_us) const {
    switch (delay_mode_) {
    case DelayMode::kFixed:
        return kPlaceholderDelayMs;
    case DelayMode::kDefault:
        return default_delay_;
    case DelayMode::kMeasured:
        break;
    }
    const std::int64_t elapsed_us = std::max<std::int64_t>(at_us - baseline_us_, 0);
    return static_cast<std::uint16_t>(
        std::min<std::int64_t>((elapsed_us + 500) / 1000, kMaxDelayMs));
}

// The pause belongs to the action recorded before this input. Before the
// first input of a recording there is none: appending, the list starts
// empty; inserting, the action before the insertion point keeps its own
// pause, so the time until the first input is dropped in both cases.
void MacroRecorder::GivePause(MacroActions& actions, std::uint16_t pause) const {
    int previous = -1;
    if (!insert_mode()) {
        previous = actions.count - 1;
    } else if (insert_position_ != insert_start_) {
        previous = insert_position_ - 1;
    }
    if (actions.HasRow(previous)) {
        actions.entries[static_cast<std::size_t>(previous)].delay_ms = pause;
    }
}

} // namespace mousecfg

#pragma once
// Recording a macro: each key or button the hook reports becomes an action of
// the working copy, after the selected action (insert mode) or at the end of
// a list cleared for it. The pause before an input is written into the
// action recorded before it; the newest action keeps a 10 ms placeholder
// until the next input replaces it. Recording stops by itself at 40 actions.

#include "macros/hook_report.h"
#include "macros/macro_actions.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace mousecfg {

// How recorded pauses are chosen.
enum class DelayMode : int {
    kFixed = 0,    // every pause is 10 ms
    kDefault = 1,  // every pause is the default delay
    kMeasured = 2, // pauses are measured
};

// A monotonic clock in microseconds (tests drive a fake one).
using MicrosecondClock = std::function<std::int64_t()>;
MicrosecondClock SteadyMicroseconds();

// What one recorded input did to the working copy.
struct RecordStep {
    int row = -1;         // where the new action went
    bool stopped = false; // it was the 40th: recording has ended
};

class MacroRecorder {
  public:
    explicit MacroRecorder(MicrosecondClock clock = SteadyMicroseconds());

    DelayMode delay_mode() const { return delay_mode_; }
    void SetDelayMode(DelayMode mode) { delay_mode_ = mode; }
    std::uint16_t default_delay() const { return default_delay_; }

    bool recording() const { return recording_; }
    // While inserting: the new actions go after the selected one.
    bool insert_mode() const { return insert_position_ >= 0; }
    int insert_position() const { return insert_position_; }

    // Starts recording into `actions`: after row `selected`, or, when no row
    // is selected, into the cleared list. The default delay is the typed
    // text held to 10..65535. False (nothing changes) when the copy holds 40
    // actions already.
    bool Start(MacroActions& actions, int selected, std::u16string_view default_delay_text);
    // One input while recording, made at `at_us` on the recorder's clock
    // (when the hook saw it; now when not given); nullopt when not
    // recording.
    std::optional<RecordStep> Record(MacroActions& actions, const RecordedInput& input,
                                     std::optional<std::int64_t> at_us = std::nullopt);
    void Stop();

  private:
    std::uint16_t Pause(std::int64_t at_us) const;
    void GivePause(MacroActions& actions, std::uint16_t pause) const;

    MicrosecondClock clock_;
    DelayMode delay_mode_ = DelayMode::kDefault;
    std::uint16_t default_delay_ = kMinTypedDelayMs;
    bool recording_ = false;
    int insert_start_ = -1;
    int insert_position_ = -1;
    std::int64_t baseline_us_ = 0;
};

} // namespace mousecfg

/*
 * Builds the play timeline in one pass over the valid actions. It keeps a running time that grows
 * by each action's pause after that action is placed. It also keeps a map from held key codes to
 * their open bars, and a list of lanes in the order keys first appear.
 */
#include "macros/macro_timeline.h"

#include <algorithm>
#include <map>

namespace mousecfg {
namespace {

// Lanes in the order keys first appear.
class Lanes {
  public:
    int Of(std::uint8_t code) {
        const auto found = std::find(codes_.begin(), codes_.end(), code);
        if (found != codes_.end()) {
            return static_cast<int>(found - codes_.begin());
        }
        codes_.push_back(code);
        return static_cast<int>(codes_.size()) - 1;
    }
    int count() const { return static_cast<int>(codes_.size()); }

  private:
    std::vector<std::uint8_t> codes_;
};

} // namespace

MacroTimeline BuildTimeline(const MacroActions& actions) {
    MacroTimeline timeline;
    Lanes lanes;
    std::map<std::uint8_t, std::size_t> held; // code -> its open bar
    std::int64_t now = 0;
    int row = 0;
    for (const MacroAction& action : actions.valid()) {
        switch (static_cast<ActionKind>(action.kind)) {
        case ActionKind::kPress:
            // A press of a key that is already held adds no bar.
            if (!held.contains(action.code)) {
                held[action.code] = timeline.bars.size();
                timeline.bars.push_back(
                    {action.code, lanes.Of(action.code), now, now, false, true});
            }
            break;
        case ActionKind::kRelease:
            if (auto open = held.find(action.code); open != held.end()) {
                TimelineBar& bar = timeline.bars[open->second];
                bar.end_ms = now;
                bar.open_end = false;
                held.erase(open);
            } else {
                // A release with no open press gives a bar from 0, flagged open at the start.
                timeline.bars.push_back({action.code, lanes.Of(action.code), 0, now, true, false});
            }
            break;
        case ActionKind::kPointerMove:
            timeline.moves.push_back({row, now});
            break;
        }
        now += action.delay_ms;
        ++row;
    }
    for (const auto& [code, index] : held) {
        // Keys still held end at the total and keep open_end. Example: press A with pause 10,
        // press B with 20, release A with 5 gives A from 0 to 30 and B from 10 to 35, total 35.
        timeline.bars[index].end_ms = now;
    }
    timeline.lanes = lanes.count() + (timeline.moves.empty() ? 0 : 1);
    timeline.total_ms = now;
    return timeline;
}

} // namespace mousecfg

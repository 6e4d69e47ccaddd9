#pragma once
// Small helpers for building the profiles the download tests send.

#include "model/profile_defaults.h"
#include "model/profile_record.h"

#include <cstdint>
#include <initializer_list>

namespace mousecfg::testing {

inline void SetStages(ProfileRecord& p, std::initializer_list<int32_t> values) {
    int i = 0;
    for (const int32_t v : values) {
        p.dpi_value[i++] = v;
    }
}

inline MacroAction Action(uint8_t kind, uint8_t code, uint16_t delay_ms, int32_t x = 0,
                          int32_t y = 0) {
    MacroAction a{};
    a.kind = kind;
    a.code = code;
    a.delay_ms = delay_ms;
    a.x = x;
    a.y = y;
    return a;
}

inline GunBullet Step(int32_t x, int32_t y, uint16_t delay_ms) {
    GunBullet b{};
    b.x = x;
    b.y = y;
    b.delay_ms = delay_ms;
    return b;
}

// A macro button: ID 22 (or 57), ACTIONS copied in, event_count and loop set.
inline void AssignMacro(ButtonEntry& e, uint8_t id, std::initializer_list<MacroAction> actions,
                        int32_t loop_count = 1) {
    e.action_id = id;
    e.loop_count = loop_count;
    e.event_count = 0;
    for (const MacroAction& a : actions) {
        e.macro_actions[e.event_count++] = a;
    }
}

// A gun button (id 121) with COUNT steps produced by MAKE(i).
template <class Make> void AssignGun(ButtonEntry& e, int count, Make make, int32_t loop_count = 1) {
    e.action_id = 121;
    e.loop_count = loop_count;
    e.event_count = static_cast<uint16_t>(count);
    for (int i = 0; i < count; ++i) {
        e.gun_steps[i] = make(i);
    }
}

} // namespace mousecfg::testing

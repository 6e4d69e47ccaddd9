/*
 * Converts between MacroActions and plain Row vectors, so tests can write expected lists as
 * literals and compare them; Row's defaulted equality and PrintTo give readable gtest failures.
 */
#pragma once
// Working copies written as short rows: code, kind and pause of each entry.

#include "macros/macro_actions.h"

#include <initializer_list>
#include <ostream>
#include <vector>

namespace mousecfg::testing {

struct Row {
    int code = 0;
    int kind = 0;
    int delay = 0;
    bool operator==(const Row&) const = default;
};

inline void PrintTo(const Row& row, std::ostream* out) {
    *out << "{" << row.code << "," << row.kind << "," << row.delay << "}";
}

// Entry kinds as the tests write them: press, release and pointer move.
inline constexpr int kDown = 1;
inline constexpr int kUp = 2;
inline constexpr int kMove = 0;

// Rows are appended at count, which advances each time; the int fields are narrowed to the entry's
// byte and 16-bit fields.
inline MacroActions Actions(std::initializer_list<Row> rows) {
    MacroActions actions;
    for (const Row& row : rows) {
        MacroAction& entry = actions.entries[static_cast<std::size_t>(actions.count++)];
        entry.code = static_cast<std::uint8_t>(row.code);
        entry.kind = static_cast<std::uint8_t>(row.kind);
        entry.delay_ms = static_cast<std::uint16_t>(row.delay);
    }
    return actions;
}

// `count` numbered presses: codes 4, 5, 6, ... with pauses 100, 101, ...
inline MacroActions Numbered(int count) {
    MacroActions actions;
    for (int i = 0; i < count; ++i) {
        MacroAction& entry = actions.entries[static_cast<std::size_t>(actions.count++)];
        entry.code = static_cast<std::uint8_t>(4 + i);
        entry.kind = kDown;
        entry.delay_ms = static_cast<std::uint16_t>(100 + i);
    }
    return actions;
}

// Only the valid() entries are read, so bytes left past count never show in a comparison.
inline std::vector<Row> Rows(const MacroActions& actions) {
    std::vector<Row> rows;
    for (const MacroAction& entry : actions.valid()) {
        rows.push_back({entry.code, entry.kind, entry.delay_ms});
    }
    return rows;
}

inline std::vector<int> Codes(const MacroActions& actions) {
    std::vector<int> codes;
    for (const MacroAction& entry : actions.valid()) {
        codes.push_back(entry.code);
    }
    return codes;
}

} // namespace mousecfg::testing

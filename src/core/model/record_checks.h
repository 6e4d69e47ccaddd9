#pragma once
// What an import refuses in a macro or gun record read from a file: a count
// beyond the room the record has, or a flag that is neither 0 nor 1. Such a
// record was not written by the program; taking it in would carry the odd
// value into the library and every button that uses it.

#include "model/gun_record.h"
#include "model/macro_record.h"

#include <cstddef>
#include <span>
#include <string>

namespace mousecfg {

// Empty when the record is sound, else what is wrong ("action_count is 41,
// but a macro's action list holds at most 40").
std::string RecordProblem(const MacroRecord& macro);
std::string RecordProblem(const GunRecord& gun);

// How a message names the record: folder "Games", macro "Games/Reload".
std::string RecordLabel(const MacroRecord& macro);
std::string RecordLabel(const GunRecord& gun);

// The first record of a file that is not sound, as "record 3 (macro
// "Games/Reload"): action_count is 41, but ..."; empty when all are sound.
template <class Record> std::string RecordsProblem(std::span<const Record> records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (const std::string problem = RecordProblem(records[i]); !problem.empty()) {
            return "record " + std::to_string(i + 1) + " (" + RecordLabel(records[i]) +
                   "): " + problem;
        }
    }
    return {};
}

} // namespace mousecfg

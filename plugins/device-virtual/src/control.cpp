/*
 * Turns one text line into a ControlCommand: the line is cut into words, the first word is looked
 * up in the verb table, the word count must match that verb exactly, a fail command's second word
 * must name a fault kind, and for verbs with arguments the last word must be a decimal number no
 * larger than the verb's limit. Any mismatch yields nullopt.
 */
#include "control.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace vmouse {
namespace {

constexpr unsigned kMaxEventValue = 0xFFFF; // travels in the low 16 bits of lParam
constexpr unsigned kMaxFailCount = 1000000;
constexpr unsigned kMaxDelayMs = 60000;

// Blanks are space, tab and CR; "  rate 5\r" gives ["rate", "5"], and an all-blank line gives no
// words.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", i);
        if (start == std::string_view::npos) {
            break;
        }
        // find_first_of returns npos for the last word; min clamps it to the line's end.
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        i = end;
    }
    return words;
}

// Only plain decimal digits covering the whole word pass: "", "+5", "5x" and values too big for
// unsigned fail, as does anything above max. "007" gives 7.
std::optional<unsigned> ParseNumber(std::string_view word, unsigned max) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

struct VerbName {
    std::string_view name;
    ControlVerb verb;
    size_t words; // including the verb itself
    unsigned max_value;
};

// Word counts include the verb: plug and unplug take none, fail takes a fault name and COUNT, the
// others one number. A max of 0 is never used, since one-word verbs parse no number.
constexpr VerbName kVerbs[] = {
    {"plug", ControlVerb::kPlug, 1, 0},
    {"unplug", ControlVerb::kUnplug, 1, 0},
    {"stage", ControlVerb::kStage, 2, kMaxEventValue},
    {"rate", ControlVerb::kRate, 2, kMaxEventValue},
    {"mode", ControlVerb::kMode, 2, kMaxEventValue},
    {"fail", ControlVerb::kFail, 3, kMaxFailCount},
    {"delay", ControlVerb::kDelay, 2, kMaxDelayMs},
};

struct FaultName {
    std::string_view name;
    FaultKind kind;
};

constexpr FaultName kFaults[] = {
    {"set", FaultKind::kSet},
    {"get", FaultKind::kGet},
    {"write", FaultKind::kWrite},
    {"open", FaultKind::kOpen},
};

std::optional<FaultKind> ParseFault(std::string_view word) {
    for (const FaultName& fault : kFaults) {
        if (fault.name == word) {
            return fault.kind;
        }
    }
    return std::nullopt;
}

} // namespace

// Example: "fail write 3" gives kFail, kWrite, 3; "stage 70000" and "plug now" give nullopt.
std::optional<ControlCommand> ParseControlLine(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    for (const VerbName& verb : kVerbs) {
        if (words.empty() || words[0] != verb.name) {
            continue;
        }
        if (words.size() != verb.words) {
            // A known verb with the wrong number of words ends the search at once; no other table
            // entry could match the same first word.
            return std::nullopt;
        }
        ControlCommand command{verb.verb};
        if (verb.verb == ControlVerb::kFail) {
            const auto fault = ParseFault(words[1]);
            if (!fault) {
                return std::nullopt;
            }
            command.fault = *fault;
        }
        if (verb.words > 1) {
            // words.back() is the COUNT for fail and the sole argument for the other verbs.
            const auto value = ParseNumber(words.back(), verb.max_value);
            if (!value) {
                return std::nullopt;
            }
            command.value = *value;
        }
        return command;
    }
    return std::nullopt;
}

} // namespace vmouse

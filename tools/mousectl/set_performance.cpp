// mousectl set stages|stage|rate|lift-off|key-response|pointer: the
// performance page's fields of one profile, through the page's rules.

#include "model/dpi_text.h"
#include "model/report_rate.h"
#include "profile_edit.h"
#include "record_text.h"
#include "set_values.h"
#include "settings/performance_edit.h"

#include <optional>
#include <string>
#include <vector>

namespace mousectl {
namespace {

using namespace mousecfg;

// Declares the performance options to Args as taking a value, once during static initialisation;
// "--active" is not among them.
[[maybe_unused]] const bool kValueOptions = [] {
    for (const char* option : {"--dpi", "--value", "--color", "--distance", "--speed", "--enhance",
                               "--wheel", "--double-click"})
        Args::DeclareValueOption(option);
    return true;
}();

// The one positional word a command takes, or an error naming it.
Result<std::string> OnlyWord(const Args& args, std::string_view what) {
    // Exactly one positional word; none or several both give the "give …" error.
    const std::vector<std::string> words = args.positional();
    if (words.size() != 1)
        return Error{"give " + std::string(what)};
    return words.front();
}

// A number word within RANGE.
Result<std::int32_t> NumberIn(std::string_view text, const ValueRange& range,
                              std::string_view what) {
    const auto number = ParseNumber(text, what);
    if (!number)
        return Error{number.error()};
    // The range is checked before the narrowing cast, so only a number inside the range is
    // narrowed to int32.
    if (!range.Contains(*number))
        return Error{std::string(what) + " " + std::string(text) + " is outside " + range.Text()};
    return static_cast<std::int32_t>(*number);
}

// STAGE is the 0-based index, shown 1-based; the DPI part is left out when DpiText gives nothing
// for this sensor, and ", active" is added when the stage is dpi_stage_index.
std::string StageText(const ProfileRecord& profile, std::int32_t sensor, int stage) {
    const std::int32_t value = profile.dpi_value[stage];
    const std::string dpi = DpiText(sensor, value);
    return "stage " + std::to_string(stage + 1) + ": value " + std::to_string(value) +
           (dpi.empty() ? "" : " (" + dpi + " DPI)") + ", colour " +
           ColorText(profile.dpi_color[stage]) +
           (profile.dpi_stage_index == stage ? ", active" : "");
}

int RunStages(const Args& args) {
    return EditProfile(args, [&](ProfileRecord& profile, EditScope&) -> Result<std::string> {
        const auto word = OnlyWord(args, "the number of stages (1..8)");
        if (!word)
            return Error{word.error()};
        const auto count = NumberIn(*word, kStageCountRange, "stage count");
        if (!count)
            return Error{count.error()};
        // The message reads dpi_stage_index after SetStageCount, so it reports the active stage
        // the profile holds once the count is set.
        SetStageCount(profile, *count);
        return std::to_string(*count) + " stages in use, active stage " +
               std::to_string(profile.dpi_stage_index + 1);
    });
}

// --dpi: the slider value whose DPI is nearest; --value: a slider value.
Result<std::int32_t> StageValue(const Args& args, std::int32_t sensor) {
    // The limits are looked up first, so a sensor without them refuses both --value and --dpi.
    const auto limits = StageSliderLimits(sensor);
    if (!limits)
        return Error{"the DPI of sensor " + std::to_string(sensor) + " is not known"};
    // --value wins when both are given; the --dpi dereference below relies on the caller having
    // seen one of the two options.
    if (const auto value = args.option("--value"))
        return NumberIn(*value, {limits->minimum, limits->maximum}, "stage value");
    const auto dpi = ParseNumber(*args.option("--dpi"), "--dpi");
    if (!dpi)
        return Error{dpi.error()};
    const auto nearest = NearestStageValue(sensor, *dpi);
    if (!nearest)
        return Error{"sensor " + std::to_string(sensor) + " shows no DPI; use --value"};
    return *nearest;
}

int RunStage(const Args& args) {
    return EditProfile(args, [&](ProfileRecord& profile, EditScope& scope) -> Result<std::string> {
        const auto word = OnlyWord(args, "the stage number (1..8)");
        if (!word)
            return Error{word.error()};
        // The stage is given 1..kDpiStageCount and used as the index stage = k - 1.
        const auto k = NumberIn(*word, {1, kDpiStageCount}, "stage");
        if (!k)
            return Error{k.error()};
        const int stage = *k - 1;
        const bool value = args.option("--dpi") || args.option("--value");
        const auto color = args.option("--color");
        if (!value && !color && !args.flag("--active"))
            return Error{"give --dpi, --value, --color or --active"};
        // Steps run as value, colour, active; an error in a later step returns with the earlier
        // fields already written.
        if (value) {
            const auto stage_value = StageValue(args, scope.description.sensor_id);
            if (!stage_value)
                return Error{stage_value.error()};
            profile.dpi_value[stage] = *stage_value;
        }
        if (color) {
            const auto stored = ParseRrggbb(*color);
            if (!stored)
                return Error{stored.error()};
            profile.dpi_color[stage] = *stored;
        }
        if (args.flag("--active")) {
            // SetActiveStage may refuse the stage; its message is passed on as the error.
            if (Status active = SetActiveStage(profile, stage); !active)
                return Error{active.error()};
        }
        return StageText(profile, scope.description.sensor_id, stage);
    });
}

int RunRate(const Args& args) {
    return EditProfile(args, [&](ProfileRecord& profile, EditScope&) -> Result<std::string> {
        const auto word = OnlyWord(args, "the report rate: 125, 250, 500 or 1000");
        if (!word)
            return Error{word.error()};
        const auto hertz = ParseNumber(*word, "report rate");
        // A word that is not a number and a number with no rate index both become nullopt and
        // share one message; e.g. "300" parses but finds no index.
        const auto index =
            hertz ? ReportRateIndexOfHertz(static_cast<std::int32_t>(*hertz)) : std::nullopt;
        if (!index)
            return Error{"the report rate is 125, 250, 500 or 1000, not '" + *word + "'"};
        // The profile keeps the rate's index, not the hertz.
        profile.report_rate_index = *index;
        return "report rate " + ReportRateText(*index);
    });
}

int RunLiftOff(const Args& args) {
    return EditProfile(args, [&](ProfileRecord& profile, EditScope& scope) -> Result<std::string> {
        // Checked before the words, so a mouse without lift-off refuses the command whatever is
        // given.
        const LiftOffSlider slider = LiftOffSliderFor(scope.description);
        if (!slider.visible)
            return Error{"this mouse has no lift-off setting"};
        const auto word = OnlyWord(args, "on or off");
        if (!word)
            return Error{word.error()};
        const auto on = ParseOnOff(*word, "lift-off");
        if (!on)
            return Error{on.error()};
        // A given distance is stored before the switch, and SetLiftOffEnabled is also given the
        // device description.
        if (const auto distance = args.option("--distance")) {
            const auto position = NumberIn(*distance, slider.range, "lift-off distance");
            if (!position)
                return Error{position.error()};
            profile.lift_off_distance = *position;
        }
        SetLiftOffEnabled(profile, scope.description, *on);
        // Without --distance, the distance shown is the one the profile already held.
        return std::string("lift-off ") + (*on ? "on" : "off") + ", distance " +
               std::to_string(profile.lift_off_distance);
    });
}

int RunKeyResponse(const Args& args) {
    return EditProfile(args, [&](ProfileRecord& profile, EditScope&) -> Result<std::string> {
        const auto word = OnlyWord(args, "the key response in ms");
        if (!word)
            return Error{word.error()};
        const auto ms = NumberIn(*word, kKeyResponseRange, "key response");
        if (!ms)
            return Error{ms.error()};
        // The byte field keeps the value whole only while kKeyResponseRange stays within 0..255.
        profile.key_response_ms = static_cast<std::uint8_t>(*ms);
        return "key response " + std::to_string(*ms) + " ms";
    });
}

// Each given option of `set pointer`, checked before anything is stored.
Status SetPointer(const Args& args, ProfileRecord& profile) {
    // A table of int32 member pointers lets one loop parse, range-check and store both plain
    // numeric options.
    struct Field {
        const char* option;
        std::int32_t ProfileRecord::*field;
        ValueRange range;
        const char* what;
    };
    const Field fields[] = {
        {"--speed", &ProfileRecord::pointer_speed, kPointerSpeedRange, "pointer speed"},
        {"--double-click", &ProfileRecord::double_click_speed, kDoubleClickRange,
         "double-click speed"},
    };
    for (const Field& f : fields) {
        if (const auto text = args.option(f.option)) {
            const auto value = NumberIn(*text, f.range, f.what);
            if (!value)
                return Error{value.error()};
            // Writes through the member pointer, e.g. --speed 7 sets profile.pointer_speed to 7
            // after the range check.
            profile.*f.field = *value;
        }
    }
    if (const auto text = args.option("--enhance")) {
        const auto on = ParseOnOff(*text, "--enhance");
        if (!on)
            return Error{on.error()};
        profile.enhance_pointer = *on ? 1 : 0;
    }
    if (const auto text = args.option("--wheel")) {
        // "page" keeps scroll_lines as it is and sets scroll_one_page to 1; a number such as "3"
        // sets scroll_lines to 3 and clears scroll_one_page.
        const bool page = *text == "page";
        const auto lines = page ? Result<std::int32_t>(profile.scroll_lines)
                                : NumberIn(*text, kScrollLinesRange, "wheel lines");
        if (!lines)
            return Error{lines.error() + " (or 'page')"};
        profile.scroll_lines = *lines;
        profile.scroll_one_page = page ? 1 : 0;
    }
    return {};
}

int RunPointer(const Args& args) {
    return EditProfile(args, [&](ProfileRecord& profile, EditScope&) -> Result<std::string> {
        // At least one of the four options is needed; "--enhance" and "--wheel" count only with a
        // value.
        if (!args.option("--speed") && !args.option("--enhance") && !args.option("--wheel") &&
            !args.option("--double-click"))
            return Error{"give --speed, --enhance, --wheel or --double-click"};
        if (Status set = SetPointer(args, profile); !set)
            return Error{set.error()};
        // Reports all four pointer fields, given or not, as the profile holds them after the
        // change.
        return "pointer speed " + std::to_string(profile.pointer_speed) + ", precision " +
               (profile.enhance_pointer ? "on" : "off") + ", wheel " +
               (profile.scroll_one_page ? std::string("one page")
                                        : std::to_string(profile.scroll_lines) + " lines") +
               ", double-click speed " + std::to_string(profile.double_click_speed);
    });
}

} // namespace

MOUSECTL_COMMAND("set stages", "set stages COUNT [--profile INDEX]",
                 "how many DPI stages are in use (1..8)", RunStages);
MOUSECTL_COMMAND("set stage",
                 "set stage N [--dpi DPI] [--value V] [--color RRGGBB] [--active] "
                 "[--profile INDEX]",
                 "a DPI stage: its DPI (nearest the sensor has) or slider value, colour, active",
                 RunStage);
MOUSECTL_COMMAND("set rate", "set rate 125|250|500|1000 [--profile INDEX]", "the report rate in Hz",
                 RunRate);
MOUSECTL_COMMAND("set lift-off", "set lift-off on|off [--distance N] [--profile INDEX]",
                 "the lift-off setting and its distance", RunLiftOff);
MOUSECTL_COMMAND("set key-response", "set key-response MS [--profile INDEX]",
                 "the key response (debounce) time", RunKeyResponse);
MOUSECTL_COMMAND("set pointer",
                 "set pointer [--speed N] [--enhance on|off] [--wheel N|page] "
                 "[--double-click N] [--profile INDEX]",
                 "the host pointer settings applied with the profile", RunPointer);

} // namespace mousectl

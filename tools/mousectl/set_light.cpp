// mousectl set light|cycle-color: the lighting page's fields of one profile,
// through the page's rules.

#include "profile_edit.h"
#include "record_text.h"
#include "set_values.h"
#include "settings/light_edit.h"

#include <string>
#include <vector>

namespace mousectl {
namespace {

using namespace mousecfg;

// Runs once during static initialisation and declares each light option to Args as one that takes
// a value; the bool exists only so the lambda runs.
[[maybe_unused]] const bool kValueOptions = [] {
    for (const char* option : {"--brightness", "--speed", "--length", "--color", "--color-mode"})
        Args::DeclareValueOption(option);
    return true;
}();

// The light option NAME of ARGS within RANGE into FIELD; nothing when absent.
Status SetOption(const Args& args, const char* name, const ValueRange& range, std::int32_t& field) {
    // An absent option returns an empty Status and leaves FIELD as it was.
    const auto text = args.option(name);
    if (!text)
        return {};
    const auto number = ParseNumber(*text, name);
    if (!number)
        return Error{number.error()};
    // The parsed number goes with RANGE to SetInRange, whose Status is returned as it is.
    return SetInRange(field, range, *number, name);
}

// The braced list calls all four SetOption in order before the loop looks at any result, so every
// valid ranged option is already written when the first failing Status is returned.
Status SetLightOptions(const Args& args, ProfileRecord& profile) {
    // The colour mode is stored 0-based but given 1-based: stored 0 is option 1, and "--color-mode
    // 2" stores 1 at the line after the loop; without the option the value goes back unchanged.
    std::int32_t color_mode_option = profile.color_mode + 1;
    for (Status set : {SetOption(args, "--brightness", kBrightnessRange, profile.light_brightness),
                       SetOption(args, "--speed", kLightSpeedRange, profile.light_speed),
                       SetOption(args, "--length", kLightLengthRange, profile.light_length),
                       SetOption(args, "--color-mode", {1, kColorModeCount}, color_mode_option)})
        if (!set)
            return set;
    profile.color_mode = color_mode_option - 1;
    // The colour is parsed after the ranged options, so a bad colour returns an error with those
    // fields already set.
    if (const auto color = args.option("--color")) {
        const auto stored = ParseRrggbb(*color);
        if (!stored)
            return Error{stored.error()};
        profile.light_color = *stored;
    }
    return {};
}

// A stored colour mode may be anything a file held.
std::string ColorModeText(std::int32_t color_mode) {
    // Checked before indexing ColorModeNames: a file may hold any number, e.g. 5 with two modes
    // prints "colour mode 5".
    if (color_mode < 0 || color_mode >= kColorModeCount)
        return "colour mode " + std::to_string(color_mode);
    return std::string(ColorModeNames()[static_cast<std::size_t>(color_mode)].english);
}

std::string LightText(const ProfileRecord& profile) {
    const auto mode = static_cast<std::size_t>(profile.light_mode); // just set from 0..11
    return "light " + std::string(LightEffectNames()[mode].english) + ", brightness " +
           std::to_string(profile.light_brightness) + ", speed " +
           std::to_string(profile.light_speed) + ", length " +
           std::to_string(profile.light_length) + ", " + ColorModeText(profile.color_mode) +
           ", colour " + ColorText(profile.light_color);
}

int RunLight(const Args& args) {
    return EditProfile(args, [&](ProfileRecord& profile, EditScope&) -> Result<std::string> {
        const std::vector<std::string> words = args.positional();
        if (words.size() != 1)
            return Error{"give the effect: 1..12 or its name"};
        // The effect is taken from its number 1..12 or from its name.
        const auto mode = ParseLightEffect(words.front());
        if (!mode)
            return Error{"no effect '" + words.front() + "' (1..12 or a name such as Breathing)"};
        // Options go in before light_mode, so a failing option returns with light_mode untouched.
        if (Status set = SetLightOptions(args, profile); !set)
            return Error{set.error()};
        profile.light_mode = *mode;
        return LightText(profile);
    });
}

int RunCycleColor(const Args& args) {
    return EditProfile(args, [&](ProfileRecord& profile, EditScope&) -> Result<std::string> {
        const std::vector<std::string> words = args.positional();
        if (words.size() != 2)
            return Error{"give the slot (1..8) and the colour RRGGBB"};
        // The slot is given 1-based: "3" writes cycle_color[2], after the range check below keeps
        // the index inside the array.
        const auto slot = ParseNumber(words[0], "slot");
        if (!slot)
            return Error{slot.error()};
        if (*slot < 1 || *slot > kCycleColorCount)
            return Error{"slot " + words[0] + " is outside 1..8"};
        const auto stored = ParseRrggbb(words[1]);
        if (!stored)
            return Error{stored.error()};
        profile.cycle_color[*slot - 1] = *stored;
        return "cycle colour " + words[0] + ": " + ColorText(*stored);
    });
}

} // namespace

MOUSECTL_COMMAND("set light",
                 "set light EFFECT [--brightness N] [--speed N] [--length N] [--color RRGGBB] "
                 "[--color-mode 1|2] [--profile INDEX]",
                 "the lighting effect (1..12 or its name) and its settings", RunLight);
MOUSECTL_COMMAND("set cycle-color", "set cycle-color K RRGGBB [--profile INDEX]",
                 "colour K (1..8) of the colour cycle", RunCycleColor);

} // namespace mousectl

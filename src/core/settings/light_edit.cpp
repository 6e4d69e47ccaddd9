/*
 * Holds the lighting page's tables, all indexed by light_mode: effect captions, colour mode
 * captions, and which parameter areas each effect shows. ParseLightEffect turns command-line text
 * into a light_mode, either from an option number or from an effect's English name.
 * LightVisibilityFor turns a light_mode into the panel areas to show.
 */
#include "settings/light_edit.h"

#include "common/name_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

namespace mousecfg {
namespace {

// Named after what each effect does with its parameters.
constexpr std::array<LightName, kLightEffectCount> kEffects = {{
    {"light_effect_off_text", "Off"},
    {"light_effect_steady_text", "Steady"},
    {"light_effect_breathing_text", "Breathing"},
    {"light_effect_spectrum_text", "Spectrum"},
    {"light_effect_wave_text", "Wave"},
    {"light_effect_reactive_text", "Reactive"},
    {"light_effect_trail_text", "Trail"},
    {"light_effect_ripple_text", "Ripple"},
    {"light_effect_glow_text", "Glow"},
    {"light_effect_flow_text", "Flow"},
    {"light_effect_neon_text", "Neon"},
    {"light_effect_flash_text", "Flash"},
}};

// Index 0 is the single colour, index 1 the colour cycle, matching color_mode.
constexpr std::array<LightName, kColorModeCount> kColorModes = {{
    {"light_color_mode_single_text", "Single colour"},
    {"light_color_mode_cycle_text", "Colour cycle"},
}};

// caption, brightness, speed, colour, length; indexed by light_mode.
constexpr std::array<LightVisibility, kLightEffectCount> kVisibility = {{
    {false, false, false, false, false}, // 0
    {false, false, false, true, false},  // 1
    {true, false, true, true, false},    // 2
    {true, true, true, false, false},    // 3
    {true, true, true, false, false},    // 4
    {true, true, false, true, false},    // 5
    {true, false, false, true, true},    // 6
    {true, false, false, true, true},    // 7
    {true, true, false, true, false},    // 8
    {true, true, true, true, false},     // 9
    {true, true, true, false, false},    // 10
    {true, true, false, false, false},   // 11
}};

} // namespace

std::span<const LightName, kLightEffectCount> LightEffectNames() {
    return kEffects;
}

std::span<const LightName, kColorModeCount> ColorModeNames() {
    return kColorModes;
}

std::optional<std::int32_t> ParseLightEffect(std::string_view text) {
    int number = 0;
    // The whole text must be digits for the number path. "3x" fails the end check and is then
    // tried as a name, which fails too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc{} && end == text.data() + text.size()) {
        // Option numbers are 1-based: "1" gives 0 (Off) and "12" gives 11 (Flash). "0" or "13"
        // give nullopt without trying the names.
        if (number >= 1 && number <= kLightEffectCount) {
            return number - 1;
        }
        return std::nullopt;
    }
    const auto* found = std::find_if(kEffects.begin(), kEffects.end(), [&](const LightName& name) {
        // Both sides are converted to UTF-16 before the case-blind compare; "wave" gives 4.
        return EqualIgnoringCase(Utf8ToUtf16(name.english), Utf8ToUtf16(text));
    });
    if (found == kEffects.end()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(found - kEffects.begin());
}

LightVisibility LightVisibilityFor(std::int32_t light_mode) {
    // An out-of-range mode shows no area, since every field of a default LightVisibility is false.
    if (light_mode < 0 || light_mode >= kLightEffectCount) {
        return {};
    }
    return kVisibility[static_cast<std::size_t>(light_mode)];
}

} // namespace mousecfg

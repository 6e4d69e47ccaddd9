#pragma once
// The lighting page's rules (also `mousectl set light|cycle-color`): the
// twelve effects with their names, which parameter areas each effect shows,
// and the ranges of the parameter sliders.

#include "settings/value_range.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace mousecfg {

// light_mode 0..11 and color_mode 0..1.
inline constexpr int kLightEffectCount = 12;
inline constexpr int kColorModeCount = 2;

// Brightness is sent as a byte; speed and length are sent as 4 - value in
// some effects, so they stay within 0..4.
inline constexpr ValueRange kBrightnessRange{0, 255};
inline constexpr ValueRange kLightSpeedRange{0, 4};
inline constexpr ValueRange kLightLengthRange{0, 4};

// An effect's or a colour mode's caption: the language key the page shows and
// the English text that mousectl prints and accepts.
struct LightName {
    std::string_view language_key;
    std::string_view english;
};
// Indexed by light_mode.
std::span<const LightName, kLightEffectCount> LightEffectNames();
// Indexed by color_mode.
std::span<const LightName, kColorModeCount> ColorModeNames();

// light_mode of "1".."12" (the option number) or of an effect's English name
// (any case); nullopt for anything else.
std::optional<std::int32_t> ParseLightEffect(std::string_view text);

// Which areas of the parameter panel an effect shows. Unknown modes show
// nothing, as the mouse then gets no parameters either.
struct LightVisibility {
    bool caption = false;    // "label_light_parameter"
    bool brightness = false; // "brightness_ver"
    bool speed = false;      // "breathing_ver"
    bool color = false;      // "color_ver"
    bool length = false;     // "length_ver"

    bool operator==(const LightVisibility&) const = default;
};
LightVisibility LightVisibilityFor(std::int32_t light_mode);

} // namespace mousecfg

#pragma once
// The red, green and blue edits beside a colour palette (colour picker and
// lighting page): what a typed text means, and the colour it makes.

#include <cstdint>
#include <string_view>

namespace mousecfg {

// One component as typed. `value` is 0..255; `rewrite` says the text was a
// number outside 0..255 and the edit must show `value` instead. Text that is
// not a number counts as 0 and is left as typed.
struct ColorComponentEdit {
    int value = 0;
    bool rewrite = false;
};
ColorComponentEdit ParseColorComponent(std::u16string_view text);

enum class ColorComponent { Red, Green, Blue };

// `argb` (0xAARRGGBB) with one component replaced and alpha 0xFF.
std::uint32_t WithColorComponent(std::uint32_t argb, ColorComponent component, int value);
// One component of 0xAARRGGBB.
int ColorComponentOf(std::uint32_t argb, ColorComponent component);

} // namespace mousecfg

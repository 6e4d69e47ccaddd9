/*
 * Reads the red, green and blue edits and splices one 0..255 component into an ARGB colour at the
 * bit position ShiftOf gives: red 16, green 8, blue 0.
 */
#include "settings/color_edit.h"

#include "model/edit_filters.h"

namespace mousecfg {
namespace {

constexpr int kMaxComponent = 255;

int ShiftOf(ColorComponent component) {
    switch (component) {
    case ColorComponent::Red:
        return 16;
    case ColorComponent::Green:
        return 8;
    case ColorComponent::Blue:
        break;
    }
    return 0;
}

} // namespace

ColorComponentEdit ParseColorComponent(std::u16string_view text) {
    const std::int64_t typed = LeadingNumber(text);
    if (typed < 0) {
        return {0, true};
    }
    // "300" gives 255 with rewrite set, so the edit shows 255.
    if (typed > kMaxComponent) {
        return {kMaxComponent, true};
    }
    return {static_cast<int>(typed), false};
}

std::uint32_t WithColorComponent(std::uint32_t argb, ColorComponent component, int value) {
    const int shift = ShiftOf(component);
    const auto clamped = static_cast<std::uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    // Alpha is always forced to 0xFF: 0x00123456 with green set to 0xAB gives 0xFF12AB56.
    return 0xFF000000u | (argb & ~(0xFFu << shift) & 0x00FFFFFFu) | (clamped << shift);
}

int ColorComponentOf(std::uint32_t argb, ColorComponent component) {
    return static_cast<int>((argb >> ShiftOf(component)) & 0xFFu);
}

} // namespace mousecfg

#include "settings/color_edit.h"

#include <cctype>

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

// Reads like a C decimal conversion: leading blanks, a sign, then digits up
// to the first other character. Long digit runs saturate instead of
// overflowing.
ColorComponentEdit ParseColorComponent(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long magnitude = 0;
    bool digits = false;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        digits = true;
        if (magnitude <= kMaxComponent)
            magnitude = magnitude * 10 + (text[at] - '0');
    }
    if (!digits || magnitude == 0)
        return {};
    if (negative)
        return {0, true};
    if (magnitude > kMaxComponent)
        return {kMaxComponent, true};
    return {static_cast<int>(magnitude), false};
}

std::uint32_t WithColorComponent(std::uint32_t argb, ColorComponent component, int value) {
    const int shift = ShiftOf(component);
    const auto clamped = static_cast<std::uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    return 0xFF000000u | (argb & ~(0xFFu << shift) & 0x00FFFFFFu) | (clamped << shift);
}

int ColorComponentOf(std::uint32_t argb, ColorComponent component) {
    return static_cast<int>((argb >> ShiftOf(component)) & 0xFFu);
}

} // namespace mousecfg

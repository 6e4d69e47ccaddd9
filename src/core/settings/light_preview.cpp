#include "settings/light_preview.h"

#include "model/profile_defaults.h"
#include "settings/light_edit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace mousecfg {
namespace {

constexpr std::uint32_t kDark = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// 0xFFRRGGBB with every component times LEVEL (0..1).
std::uint32_t Scaled(std::uint32_t argb, double level) {
    level = std::clamp(level, 0.0, 1.0);
    std::uint32_t out = kDark;
    for (const int shift : {16, 8, 0}) {
        const double component = double((argb >> shift) & 0xFF) * level;
        out |= static_cast<std::uint32_t>(std::lround(component)) << shift;
    }
    return out;
}

// The fully saturated colour at HUE turns (any real number).
std::uint32_t Hue(double turns) {
    const double h = (turns - std::floor(turns)) * 6.0;
    const double rise = h - std::floor(h);
    const double channels[6][3] = {{1, rise, 0},     {1 - rise, 1, 0}, {0, 1, rise},
                                   {0, 1 - rise, 1}, {rise, 0, 1},     {1, 0, 1 - rise}};
    const double* c = channels[static_cast<int>(h) % 6];
    return kDark | std::uint32_t(std::lround(c[0] * 255)) << 16 |
           std::uint32_t(std::lround(c[1] * 255)) << 8 | std::uint32_t(std::lround(c[2] * 255));
}

// Inputs of one frame, held to their ranges.
struct Moment {
    const ProfileRecord& profile;
    double t;
    double brightness; // 0..1
    double period;     // seconds of one cycle: shorter the faster the speed
    int length;        // 0..4

    // The effect's colour now: the fixed colour, or in colour-cycle mode the
    // cycle colours one period each.
    std::uint32_t Color(double shift = 0) const {
        if (profile.color_mode == 0)
            return StoredColorToUi(profile.light_color);
        const auto step = static_cast<long long>(std::floor(t / period + shift));
        const auto slot = static_cast<std::size_t>(((step % kCycleColorCount) + kCycleColorCount) %
                                                   kCycleColorCount);
        return StoredColorToUi(profile.cycle_color[slot]);
    }
    double Phase() const { return t / period - std::floor(t / period); }
};

using Ring = std::array<std::uint32_t, kPreviewRingLights>;

Ring All(std::uint32_t argb) {
    Ring ring;
    ring.fill(argb);
    return ring;
}

// A light running round the ring with a tail LENGTH + 1 lights long.
Ring Trail(const Moment& m) {
    Ring ring = All(kDark);
    const double head = m.Phase() * kPreviewRingLights;
    for (int i = 0; i < kPreviewRingLights; ++i) {
        const double behind = std::fmod(head - i + kPreviewRingLights, kPreviewRingLights);
        ring[std::size_t(i)] = Scaled(m.Color(), 1.0 - behind / (m.length + 1.0));
    }
    return ring;
}

// A ring of light leaving the front of the mouse on both sides.
Ring Ripple(const Moment& m) {
    Ring ring = All(kDark);
    const double front = m.Phase() * (kPreviewRingLights / 2.0);
    for (int i = 0; i < kPreviewRingLights; ++i) {
        const double from_front = std::min(i, kPreviewRingLights - 1 - i);
        const double width = 0.5 + m.length * 0.5;
        ring[std::size_t(i)] = Scaled(m.Color(), 1.0 - std::abs(from_front - front) / width);
    }
    return ring;
}

Ring Effect(const Moment& m) {
    const double wave = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * m.Phase());
    switch (m.profile.light_mode) {
    case 1: // steady
        return All(m.Color());
    case 2: // breathing
        return All(Scaled(m.Color(), wave));
    case 3: // spectrum: the whole mouse through the rainbow
        return All(Scaled(Hue(m.t / m.period / 4), m.brightness));
    case 4: { // wave: the rainbow round the ring
        Ring ring;
        for (int i = 0; i < kPreviewRingLights; ++i)
            ring[std::size_t(i)] =
                Scaled(Hue(m.t / m.period / 2 + double(i) / kPreviewRingLights), m.brightness);
        return ring;
    }
    case 5: // reactive: lights on a click, then fades
        return All(Scaled(m.Color(), m.brightness * std::max(0.0, 1.0 - 2.0 * m.Phase())));
    case 6: // trail
        return Trail(m);
    case 7: // ripple
        return Ripple(m);
    case 8: // glow
        return All(Scaled(m.Color(), m.brightness));
    case 9: { // flow: the colours move round the ring
        Ring ring;
        for (int i = 0; i < kPreviewRingLights; ++i)
            ring[std::size_t(i)] = Scaled(m.Color(double(i) / kPreviewRingLights), m.brightness);
        return ring;
    }
    case 10: // neon: hard steps through the rainbow
        return All(Scaled(Hue(std::floor(m.t / m.period) / 6), m.brightness));
    case 11: // flash
        return All(m.Phase() < 0.15 ? Scaled(kWhite, m.brightness) : kDark);
    default: // off, or an effect the mouse does not know
        return All(kDark);
    }
}

} // namespace

LightPreviewFrame LightPreviewAt(const ProfileRecord& profile, double seconds) {
    const double speed = kLightSpeedRange.Clamp(profile.light_speed);
    const Moment moment{profile, std::max(0.0, seconds),
                        kBrightnessRange.Clamp(profile.light_brightness) / 255.0,
                        3.2 / (1.0 + speed), kLightLengthRange.Clamp(profile.light_length)};
    LightPreviewFrame frame;
    frame.ring = Effect(moment);
    frame.logo = frame.ring[0];
    return frame;
}

} // namespace mousecfg

#pragma once
// The lighting page's preview: what a drawn mouse shows at a moment of the
// chosen effect, from the profile's effect, colours, brightness, speed and
// length. The mouse has a ring of lights around its body and a logo; the
// drawing, not the firmware, is modelled here, so the preview only has to
// look like the effect.

#include "model/profile_record.h"

#include <array>
#include <cstdint>

namespace mousecfg {

inline constexpr int kPreviewRingLights = 8;

struct LightPreviewFrame {
    std::array<std::uint32_t, kPreviewRingLights> ring{}; // 0xFFRRGGBB, in order round the body
    std::uint32_t logo = 0xFF000000;
};

// The frame at SECONDS since the preview started. Values outside their
// ranges are held to them; an unknown effect is dark.
LightPreviewFrame LightPreviewAt(const ProfileRecord& profile, double seconds);

} // namespace mousecfg

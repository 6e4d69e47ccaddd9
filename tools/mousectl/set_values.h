#pragma once
// The values `mousectl set …` reads from its words: whole numbers, on/off and
// colours written RRGGBB. Each reader names the word it refuses.

#include "common/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mousectl {

// A decimal number, nothing else around it.
mousecfg::Result<std::int64_t> ParseNumber(std::string_view text, std::string_view what);
// "on" or "off".
mousecfg::Result<bool> ParseOnOff(std::string_view text, std::string_view what);
// Red, green, blue as six hex digits (an optional leading '#'); the colour
// in the profile's stored form 0x00BBGGRR.
mousecfg::Result<std::uint32_t> ParseRrggbb(std::string_view text);

} // namespace mousectl

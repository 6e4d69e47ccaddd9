#pragma once
// The DPI shown for a stage value: each sensor counts stages in its own step
// units.

#include <cstdint>
#include <string>

namespace mousecfg {

// Decimal text of the DPI for stage value `value` on sensor `sensor_id`; empty
// for sensors without a rule.
std::string DpiText(std::int32_t sensor_id, std::int32_t value);

} // namespace mousecfg

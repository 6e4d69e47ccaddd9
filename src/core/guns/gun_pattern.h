#pragma once
// A recoil pattern as the path the pointer takes: each bullet's correction
// added to the ones before it, with the time that has passed.

#include "model/gun_record.h"

#include <span>
#include <vector>

namespace mousecfg {

struct PatternPoint {
    int bullet = 0;        // 0 for the start, else 1..30
    long long x = 0;       // sum of the x corrections of bullets 1..bullet
    long long y = 0;       // the same for y (positive: downwards)
    int delay_ms = 0;      // this bullet's own delay
    long long time_ms = 0; // sum of the delays of bullets 1..bullet
};

// The start and one point per bullet in use (`count` held to 0..30).
std::vector<PatternPoint> PatternPath(std::span<const GunBullet> bullets, int count);

} // namespace mousecfg

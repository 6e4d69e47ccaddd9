/*
 * Builds the pointer path of a recoil pattern as running totals of the bullets' corrections and
 * delays, starting from a zero point.
 */
#include "guns/gun_pattern.h"

#include <algorithm>

namespace mousecfg {

std::vector<PatternPoint> PatternPath(std::span<const GunBullet> bullets, int count) {
    // The span length also limits the count: count 40 with 30 bullets gives 30 points after the
    // start.
    const auto used = std::min<std::size_t>(
        bullets.size(), static_cast<std::size_t>(std::clamp(count, 0, kGunBulletCount)));
    std::vector<PatternPoint> path(1);
    for (std::size_t i = 0; i < used; ++i) {
        const PatternPoint& last = path.back();
        const GunBullet& bullet = bullets[i];
        // Each point adds its bullet to the previous point's totals. The totals are long long so
        // the sums cannot overflow int.
        path.push_back({static_cast<int>(i) + 1, last.x + bullet.x, last.y + bullet.y,
                        bullet.delay_ms, last.time_ms + bullet.delay_ms});
    }
    return path;
}

} // namespace mousecfg

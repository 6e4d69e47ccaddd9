#include "model/dpi_text.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace mousecfg {
namespace {

// How stage values become DPI: `low_step` per unit up to `split`, and above it
// (value - offset) x 100. Sensors without a second range have split = max.
struct LinearRule {
    std::int32_t low_step;
    std::int32_t split;
    std::int32_t offset;
};

constexpr std::int32_t kNoSplit = INT32_MAX;

struct SensorRule {
    std::int32_t sensor_id;
    LinearRule rule;
};

constexpr SensorRule kSensorRules[] = {
    {36, {100, kNoSplit, 0}},   {37, {100, kNoSplit, 0}},   {38, {100, kNoSplit, 0}},
    {60, {100, kNoSplit, 0}},   {3311, {100, kNoSplit, 0}}, {3325, {100, kNoSplit, 0}},
    {3327, {100, kNoSplit, 0}}, {3333, {100, kNoSplit, 0}}, {3335, {100, kNoSplit, 0}},
    {205, {50, 128, 64}},       {3315, {50, 200, 100}},     {3370, {50, 200, 100}},
    {3104, {40, kNoSplit, 0}},  {3212, {40, kNoSplit, 0}},  {3330, {50, kNoSplit, 0}},
    {6400, {50, kNoSplit, 0}},
};

// The 3335's top stage is sold as 19000 DPI although its step gives 16000.
constexpr std::int32_t k3335Sensor = 3335;
constexpr std::int32_t k3335TopStage = 160;
constexpr std::int64_t k3335TopDpi = 19000;

constexpr std::int32_t k3050Sensor = 3050;
constexpr std::int64_t k3050Fallback = 1000; // any value without a row, 4 included
constexpr std::pair<std::int32_t, std::int64_t> k3050Table[] = {
    {1, 250},  {2, 500},  {3, 750},   {5, 1250},  {6, 1500},  {7, 1750},
    {8, 2000}, {9, 2500}, {10, 3000}, {11, 3500}, {12, 4000},
};

std::optional<std::int64_t> DpiValue(std::int32_t sensor_id, std::int32_t value) {
    if (sensor_id == k3050Sensor) {
        const auto row = std::find_if(std::begin(k3050Table), std::end(k3050Table),
                                      [&](const auto& r) { return r.first == value; });
        return row == std::end(k3050Table) ? k3050Fallback : row->second;
    }
    if (sensor_id == k3335Sensor && value == k3335TopStage) {
        return k3335TopDpi;
    }
    const auto found = std::find_if(std::begin(kSensorRules), std::end(kSensorRules),
                                    [&](const SensorRule& r) { return r.sensor_id == sensor_id; });
    if (found == std::end(kSensorRules)) {
        return std::nullopt;
    }
    const LinearRule& rule = found->rule;
    // 64-bit so that any stored value, however wild, gives its exact product.
    const std::int64_t v = value;
    return v <= rule.split ? v * rule.low_step : (v - rule.offset) * 100;
}

} // namespace

std::string DpiText(std::int32_t sensor_id, std::int32_t value) {
    const auto dpi = DpiValue(sensor_id, value);
    return dpi ? std::to_string(*dpi) : std::string();
}

} // namespace mousecfg

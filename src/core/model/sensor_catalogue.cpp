#include "model/sensor_catalogue.h"

#include "model/dpi_tables.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace mousecfg {
namespace {

// ---- DPI of a stage value ------------------------------------------------

// STEP DPI per unit.
template <std::int64_t Step> std::int64_t Steps(std::int32_t v) {
    return v * Step;
}

// STEP DPI per unit up to SPLIT; above it (v - OFFSET) x 100, the sensor's
// coarser second range.
template <std::int64_t Step, std::int32_t Split, std::int64_t Offset>
std::int64_t TwoRanges(std::int32_t v) {
    return v <= Split ? v * Step : (v - Offset) * 100;
}

// The 3335's top stage is sold as 19000 DPI although its step gives 16000.
std::int64_t Dpi3335(std::int32_t v) {
    return v == 160 ? 19000 : Steps<100>(v);
}

// Any value without a row (4 included) shows 1000.
std::int64_t Dpi3050(std::int32_t v) {
    constexpr std::pair<std::int32_t, std::int64_t> kTable[] = {
        {1, 250},  {2, 500},  {3, 750},   {5, 1250},  {6, 1500},  {7, 1750},
        {8, 2000}, {9, 2500}, {10, 3000}, {11, 3500}, {12, 4000},
    };
    const auto* row = std::find_if(std::begin(kTable), std::end(kTable),
                                   [&](const auto& r) { return r.first == v; });
    return row == std::end(kTable) ? 1000 : row->second;
}

// ---- Code byte of a stage value ------------------------------------------

// A code keeps the low 8 bits of its result.
constexpr std::uint8_t CodeByte(std::int64_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Range flags in the top bits of a code: the value was halved (0x40 or 0x80,
// by sensor) or divided by three (0xC0).
constexpr std::uint8_t kFlag40 = 0x40;
constexpr std::uint8_t kFlag80 = 0x80;
constexpr std::uint8_t kFlagThird = 0xC0;

// v - OFFSET up to LIMIT, above it (v / 2 - OFFSET) with FLAG.
template <int Offset, int Limit, std::uint8_t Flag> std::uint8_t HalvedAbove(std::int32_t v) {
    if (v <= Limit) {
        return CodeByte(std::int64_t{v} - Offset);
    }
    return CodeByte((v / 2 - Offset) | Flag);
}

std::uint8_t Code36(std::int32_t v) {
    const std::int64_t step = std::int64_t{v} - 1;
    return step <= 40 ? CodeByte(step) : CodeByte((step / 2) | kFlag40);
}

std::uint8_t Code205(std::int32_t v) {
    return v <= 128 ? CodeByte(v) : CodeByte(v - 64);
}

std::uint8_t Code3212(std::int32_t v) {
    if (v < 64) {
        return CodeByte(v);
    }
    if (v <= 126) {
        return CodeByte((v / 2) | kFlag40);
    }
    return CodeByte((v / 3) | kFlagThird);
}

std::uint8_t Code3330(std::int32_t v) {
    return CodeByte(std::int64_t{v} - 1);
}

std::uint8_t Code3370(std::int32_t v) {
    if (v > 200) {
        return CodeByte(v - 101);
    }
    return v >= 1 ? CodeByte(v - 1) : 0;
}

// Entry V of TABLE, V held to 1..the table's end.
template <std::size_t N>
std::uint8_t TableEntry(const std::array<std::uint8_t, N>& table, std::int32_t v) {
    const std::int32_t entry = std::clamp<std::int32_t>(v, 1, static_cast<std::int32_t>(N));
    return table[static_cast<std::size_t>(entry - 1)];
}

// The table sensors take values from 1 to their bound; beyond it they are held.
std::uint8_t Code3311(std::int32_t v) {
    v = std::clamp(v, 1, 241);
    return TableEntry(kDpiTable3335, v <= 120 ? v : v / 2);
}

std::uint8_t Code3315(std::int32_t v) {
    return TableEntry(kDpiTable3315, std::clamp(v, 1, 260));
}

std::uint8_t Code3335(std::int32_t v) {
    v = std::clamp(v, 1, 321);
    return TableEntry(kDpiTable3335, v <= 160 ? v : v / 2);
}

// Step tables: value 1..17 to code, 6 for any other value.
using StepCodes = std::array<std::uint8_t, 17>;
constexpr std::uint8_t kStepOffTable = 6;
constexpr StepCodes kSteps3050 = {1,           2,           3,           4, 5, 6, 7, 8, 5 | kFlag40,
                                  6 | kFlag40, 7 | kFlag40, 8 | kFlag40, 6, 6, 6, 6, 6};
// Value 11 gives 1 as value 1 does; the firmware expects it so.
constexpr StepCodes kSteps5050 = {
    1,           2,  3, 4,           5,           6,           7,           8,
    9,           10, 1, 6 | kFlag40, 7 | kFlag40, 8 | kFlag40, 9 | kFlag40, 10 | kFlag40,
    11 | kFlag40};

template <const StepCodes& Codes> std::uint8_t StepTable(std::int32_t v) {
    if (v < 1 || v > static_cast<std::int32_t>(Codes.size())) {
        return kStepOffTable;
    }
    return Codes[static_cast<std::size_t>(v - 1)];
}

// ---- Stages of a new profile ---------------------------------------------

constexpr StageValues kTenSteps = {10, 20, 30, 40, 50, 60, 70, 80};
constexpr StageValues k3212Stages = {13, 26, 52, 78, 86, 189, 70, 80};
constexpr StageValues k3104Stages = {25, 50, 75, 100, 125, 150, 175, 200};
constexpr StageValues k3050Stages = {2, 3, 4, 5, 6, 8, 10, 12};

// ---- The catalogue -------------------------------------------------------

constexpr std::optional<std::int32_t> kNoMask;

// clang-format off
constexpr SensorRow kCatalogue[] = {
//   id    DPI                      stages        code                           enable mask     slider
    {36,   Steps<100>,              nullptr,      Code36,                        true,  kNoMask, {1, 80, "100", "8000"}},
    {37,   Steps<100>,              nullptr,      HalvedAbove<1, 60, kFlag40>,   false, kNoMask, {1, 120, "100", "12000"}},
    {38,   Steps<100>,              nullptr,      HalvedAbove<1, 80, kFlag80>,   false, kNoMask, {1, 160, "100", "16000"}},
    {60,   Steps<100>,              nullptr,      HalvedAbove<1, 120, kFlag80>,  false, kNoMask, {1, 240, "100", "24000"}},
    {205,  TwoRanges<50, 128, 64>,  &kTenSteps,   Code205,                       false, 128,     {1, 192, "50", "12800"}},
    {3050, Dpi3050,                 &k3050Stages, StepTable<kSteps3050>,         true,  kNoMask, {1, 12, "250", "4000"}},
    {3104, Steps<40>,               &k3104Stages, HalvedAbove<0, 106, kFlag80>,  false, kNoMask, {16, 212, "640", "8480"}},
    {3212, Steps<40>,               &k3212Stages, Code3212,                      false, kNoMask, {1, 189, "40", "7560"}},
    {3311, Steps<100>,              &kTenSteps,   Code3311,                      false, 120,     {1, 120, "100", "12000"}},
    {3315, TwoRanges<50, 200, 100>, &kTenSteps,   Code3315,                      false, 200,     {1, 260, "50", "16000"}},
    {3325, Steps<100>,              &kTenSteps,   HalvedAbove<1, 50, kFlag40>,   true,  kNoMask, {2, 100, "200", "10000"}},
    {3327, Steps<100>,              &kTenSteps,   HalvedAbove<0, 62, kFlag40>,   true,  kNoMask, {2, 124, "200", "12400"}},
    {3330, Steps<50>,               &kTenSteps,   Code3330,                      false, kNoMask, {1, 144, "50", "7200"}},
    {3333, Steps<100>,              &kTenSteps,   HalvedAbove<0, 80, kFlag80>,   false, kNoMask, {2, 160, "200", "16000"}},
    {3335, Dpi3335,                 &kTenSteps,   Code3335,                      false, 160,     {1, 160, "100", "19000"}},
    {3370, TwoRanges<50, 200, 100>, nullptr,      Code3370,                      false, 200,     {1, 290, "50", "19000"}},
    {5050, nullptr,                 nullptr,      StepTable<kSteps5050>,         true,  kNoMask, {1, 17, "125", "2750"}},
    {6400, Steps<50>,               &kTenSteps,   HalvedAbove<2, 124, kFlag80>,  false, kNoMask, {4, 248, "200", "12400"}},
};
// clang-format on

static_assert(std::is_sorted(std::begin(kCatalogue), std::end(kCatalogue),
                             [](const SensorRow& a, const SensorRow& b) {
                                 return a.sensor_id < b.sensor_id;
                             }));

} // namespace

std::span<const SensorRow> SensorCatalogue() {
    return kCatalogue;
}

const SensorRow* FindSensor(std::int32_t sensor_id) {
    const auto* row = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                   [&](const SensorRow& r) { return r.sensor_id == sensor_id; });
    return row == std::end(kCatalogue) ? nullptr : row;
}

} // namespace mousecfg

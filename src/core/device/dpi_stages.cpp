#include "device/dpi_stages.h"

#include "device/download_frames.h"
#include "device/dpi_tables.h"

#include <algorithm>
#include <cstddef>

namespace mousecfg {
namespace {

// Range flags in the top bits of a code: the value was halved (0x40 or 0x80,
// by sensor) or divided by three (0xC0). Bit 7 on a stage-enable sensor marks
// a disabled stage instead.
constexpr uint8_t kFlag40 = 0x40;
constexpr uint8_t kFlag80 = 0x80;
constexpr uint8_t kFlagThird = 0xC0;
constexpr uint8_t kDisabledStage = 0x80;

// v - OFFSET up to LIMIT, above it (v / 2 - OFFSET) with FLAG.
template <int Offset, int Limit, uint8_t Flag> uint8_t HalvedAbove(int32_t v) {
    if (v <= Limit) {
        return LowByte(int64_t{v} - Offset);
    }
    return LowByte((v / 2 - Offset) | Flag);
}

uint8_t Sensor36(int32_t v) {
    const int64_t step = int64_t{v} - 1;
    return step <= 40 ? LowByte(step) : LowByte((step / 2) | kFlag40);
}

uint8_t Sensor205(int32_t v) {
    return v <= 128 ? LowByte(v) : LowByte(v - 64);
}

uint8_t Sensor3212(int32_t v) {
    if (v < 64) {
        return LowByte(v);
    }
    if (v <= 126) {
        return LowByte((v / 2) | kFlag40);
    }
    return LowByte((v / 3) | kFlagThird);
}

uint8_t Sensor3330(int32_t v) {
    return LowByte(int64_t{v} - 1);
}

uint8_t Sensor3370(int32_t v) {
    if (v > 200) {
        return LowByte(v - 101);
    }
    return v >= 1 ? LowByte(v - 1) : 0;
}

// Entry V of TABLE, V held to 1..the table's end.
template <size_t N> uint8_t TableEntry(const std::array<uint8_t, N>& table, int32_t v) {
    const int32_t entry = std::clamp<int32_t>(v, 1, static_cast<int32_t>(N));
    return table[static_cast<size_t>(entry - 1)];
}

// The table sensors take values from 1 to their bound; beyond it they are held.
uint8_t Sensor3311(int32_t v) {
    v = std::clamp(v, 1, 241);
    return TableEntry(kDpiTable3335, v <= 120 ? v : v / 2);
}

uint8_t Sensor3315(int32_t v) {
    return TableEntry(kDpiTable3315, std::clamp(v, 1, 260));
}

uint8_t Sensor3335(int32_t v) {
    v = std::clamp(v, 1, 321);
    return TableEntry(kDpiTable3335, v <= 160 ? v : v / 2);
}

// Step tables: value 1..17 to code, 6 for any other value.
constexpr uint8_t kStepOffTable = 6;
constexpr std::array<uint8_t, 17> kSteps3050 = {
    1, 2, 3, 4, 5, 6, 7, 8, 5 | kFlag40, 6 | kFlag40, 7 | kFlag40, 8 | kFlag40, 6, 6, 6, 6, 6};
// Value 11 gives 1 as value 1 does; the firmware expects it so.
constexpr std::array<uint8_t, 17> kSteps5050 = {
    1,           2,  3, 4,           5,           6,           7,           8,
    9,           10, 1, 6 | kFlag40, 7 | kFlag40, 8 | kFlag40, 9 | kFlag40, 10 | kFlag40,
    11 | kFlag40};
static_assert(kSteps3050.size() == 17 && kSteps5050.size() == 17);

template <const std::array<uint8_t, 17>& Steps> uint8_t StepTable(int32_t v) {
    if (v < 1 || v > static_cast<int32_t>(Steps.size())) {
        return kStepOffTable;
    }
    return Steps[static_cast<size_t>(v - 1)];
}

struct SensorRule {
    int32_t sensor_id;
    uint8_t (*code)(int32_t value);
    bool stage_enable;                         // disabled stages are marked
    std::optional<int32_t> high_res_threshold; // stages above it go into the 0x07 mask
};

// clang-format off
constexpr SensorRule kSensorRules[] = {
    {36, Sensor36, true, std::nullopt},
    {37, HalvedAbove<1, 60, kFlag40>, false, std::nullopt},
    {38, HalvedAbove<1, 80, kFlag80>, false, std::nullopt},
    {60, HalvedAbove<1, 120, kFlag80>, false, std::nullopt},
    {205, Sensor205, false, 128},
    {3050, StepTable<kSteps3050>, true, std::nullopt},
    {3104, HalvedAbove<0, 106, kFlag80>, false, std::nullopt},
    {3212, Sensor3212, false, std::nullopt},
    {3311, Sensor3311, false, 120},
    {3315, Sensor3315, false, 200},
    {3325, HalvedAbove<1, 50, kFlag40>, true, std::nullopt},
    {3327, HalvedAbove<0, 62, kFlag40>, true, std::nullopt},
    {3330, Sensor3330, false, std::nullopt},
    {3333, HalvedAbove<0, 80, kFlag80>, false, std::nullopt},
    {3335, Sensor3335, false, 160},
    {3370, Sensor3370, false, 200},
    {5050, StepTable<kSteps5050>, true, std::nullopt},
    {6400, HalvedAbove<2, 124, kFlag80>, false, std::nullopt},
};
// clang-format on

const SensorRule* FindRule(int32_t sensor_id) {
    const auto* rule = std::find_if(std::begin(kSensorRules), std::end(kSensorRules),
                                    [&](const SensorRule& r) { return r.sensor_id == sensor_id; });
    return rule == std::end(kSensorRules) ? nullptr : rule;
}

} // namespace

uint8_t DpiStageCode(int32_t sensor_id, int32_t value) {
    const SensorRule* rule = FindRule(sensor_id);
    return rule ? rule->code(value) : 0;
}

DpiStageCodes EncodeDpiStages(int32_t sensor_id, const ProfileRecord& profile) {
    DpiStageCodes codes{};
    const SensorRule* rule = FindRule(sensor_id);
    if (!rule) {
        return codes;
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        const bool disabled = rule->stage_enable && profile.dpi_stage_enable[i] == 0;
        if (!disabled) {
            codes[i] = rule->code(profile.dpi_value[i]);
        } else {
            codes[i] = (i == 0 ? 0 : codes[i - 1]) | kDisabledStage;
        }
    }
    return codes;
}

std::optional<int32_t> HighResolutionThreshold(int32_t sensor_id) {
    const SensorRule* rule = FindRule(sensor_id);
    return rule ? rule->high_res_threshold : std::nullopt;
}

uint8_t HighResolutionMask(int32_t threshold, const ProfileRecord& profile) {
    uint8_t mask = 0;
    for (size_t i = 0; i < kDpiStageCount; ++i) {
        if (profile.dpi_value[i] > threshold) {
            mask |= static_cast<uint8_t>(1u << i);
        }
    }
    return mask;
}

bool SendDpiStages(DownloadChannel& channel, int32_t sensor_id, const ProfileRecord& profile) {
    channel.Send(kCommandDpiStageTable, {profile.dpi_stage_count, kDpiStageCount}, 0);
    channel.Pause(kAcceptedFramePauseMs);
    const DpiStageCodes codes = EncodeDpiStages(sensor_id, profile);
    DataPacket packet{};
    std::copy(codes.begin(), codes.end(), packet.begin());
    const bool written = channel.Write(packet);
    if (written) {
        channel.Pause(kDpiTablePacketPauseMs);
    }
    return written;
}

void SendHighResolutionMask(DownloadChannel& channel, const DeviceDescription& description,
                            const ProfileRecord& profile) {
    const std::optional<int32_t> threshold = HighResolutionThreshold(description.SensorId);
    if (!threshold) {
        return;
    }
    if (description.HasLiftOff()) {
        channel.Send(kCommandHighResolutionMask, {0, HighResolutionMask(*threshold, profile)}, 0);
    }
    channel.Pause(kAcceptedFramePauseMs);
}

} // namespace mousecfg

/*
 * Encodes the DPI stage table and the high-resolution mask from the sensor's catalogue row and
 * sends them through the download channel. Stage codes come from the row's code function. Stages
 * switched off on sensors that support stage enabling are marked by bit 7. A sensor missing from
 * the catalogue gives zero codes and no threshold.
 */
#include "device/dpi_stages.h"

#include "device/download_frames.h"
#include "model/sensor_catalogue.h"

#include <algorithm>
#include <cstddef>

namespace mousecfg {
namespace {

// Bit 7 of a stage-enable sensor's code marks a disabled stage.
constexpr uint8_t kDisabledStage = 0x80;

} // namespace

uint8_t DpiStageCode(int32_t sensor_id, int32_t value) {
    const SensorRow* sensor = FindSensor(sensor_id);
    // An unknown sensor gives code 0.
    return sensor ? sensor->code(value) : 0;
}

DpiStageCodes EncodeDpiStages(int32_t sensor_id, const ProfileRecord& profile) {
    DpiStageCodes codes{};
    const SensorRow* sensor = FindSensor(sensor_id);
    if (!sensor) {
        // With an unknown sensor the table is still sent, as all zeros.
        return codes;
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        // Stages are disabled only on sensors with stage_enable; on any other sensor every stage
        // is encoded whatever its enable flag.
        const bool disabled = sensor->stage_enable && profile.dpi_stage_enable[i] == 0;
        if (!disabled) {
            codes[i] = sensor->code(profile.dpi_value[i]);
        } else {
            // A disabled stage repeats the previous stage's code with bit 7 set. After code 0x10 a
            // disabled stage becomes 0x90; a disabled first stage becomes 0x80.
            codes[i] = (i == 0 ? 0 : codes[i - 1]) | kDisabledStage;
        }
    }
    return codes;
}

std::optional<int32_t> HighResolutionThreshold(int32_t sensor_id) {
    const SensorRow* sensor = FindSensor(sensor_id);
    return sensor ? sensor->high_res_threshold : std::nullopt;
}

uint8_t HighResolutionMask(int32_t threshold, const ProfileRecord& profile) {
    uint8_t mask = 0;
    for (size_t i = 0; i < kDpiStageCount; ++i) {
        if (profile.dpi_value[i] > threshold) {
            // Bit i marks stage i above the threshold; with a threshold of 12000 and stage values
            // 800 and 16000 first, only bit 1 is set.
            mask |= static_cast<uint8_t>(1u << i);
        }
    }
    return mask;
}

bool SendDpiStages(DownloadChannel& channel, int32_t sensor_id, const ProfileRecord& profile) {
    // The frame carries the enabled stage count and the total number of stages; it is sent without
    // an accepted pause, and the pause follows whatever the answer.
    channel.Send(kCommandDpiStageTable, {profile.dpi_stage_count, kDpiStageCount}, 0);
    channel.Pause(kAcceptedFramePauseMs);
    const DpiStageCodes codes = EncodeDpiStages(sensor_id, profile);
    DataPacket packet{};
    std::copy(codes.begin(), codes.end(), packet.begin());
    const bool written = channel.Write(packet);
    // The packet pause is taken only after a packet the plug-in reports as written.
    if (written) {
        channel.Pause(kDpiTablePacketPauseMs);
    }
    return written;
}

void SendHighResolutionMask(DownloadChannel& channel, const DeviceDescription& description,
                            const ProfileRecord& profile) {
    const std::optional<int32_t> threshold = HighResolutionThreshold(description.sensor_id);
    // Sensors without a threshold skip this step entirely, the pause included.
    if (!threshold) {
        return;
    }
    // The frame depends on the lift-off flag, but the pause after it is taken either way.
    if (description.lift_off_supported) {
        channel.Send(kCommandHighResolutionMask, {0, HighResolutionMask(*threshold, profile)}, 0);
    }
    channel.Pause(kAcceptedFramePauseMs);
}

} // namespace mousecfg

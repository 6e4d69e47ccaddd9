/*
 * Runs the settings download as a single locked sequence through a DownloadChannel and returns
 * that channel's tally. Small helpers group the frames that share a pause pattern. Frames sent
 * with a pause of 0 are followed by an explicit Pause, which is taken whether or not the device
 * accepted them.
 */
#include "device/download.h"

#include "device/button_upload.h"
#include "device/download_frames.h"
#include "device/dpi_stages.h"
#include "device/status_exchange.h"

namespace mousecfg {
namespace {

constexpr int kColorTablePauseMs = 20;

void SendSingleSettings(DownloadChannel& channel, const ProfileRecord& p) {
    // Button mode and stage index are stored zero-based and sent one higher; a dpi_stage_index of
    // 2 goes out as 3.
    channel.Send(kCommandButtonMode, {LowByte(int64_t{p.button_mode} + 1)});
    channel.Send(kCommandReportRate, {ReportRateCode(p.report_rate_index)});
    channel.Send(kCommandDpiStage, {LowByte(int64_t{p.dpi_stage_index} + 1)});
    const auto rgb = ColorBytes(p.light_color);
    channel.Send(kCommandLightColor, {rgb[0], rgb[1], rgb[2]});
    const auto effect = LightingEffectParams(p);
    channel.Send(kCommandLightEffect, {effect[0], effect[1], effect[2]});
}

void SendColorTable(DownloadChannel& channel, ColorTable table,
                    const uint32_t (&colors)[kDpiStageCount]) {
    // Sent with no accepted pause, so the 20 ms before the packet follows even a refused frame.
    channel.Send(kCommandColorTable, {table, kColorTableDataBytes}, 0);
    channel.Pause(kColorTablePauseMs);
    channel.Write(ColorTablePacket(colors));
    channel.Pause(kColorTablePauseMs);
}

void SendLiftOff(DownloadChannel& channel, const DeviceDescription& d, const ProfileRecord& p) {
    if (d.lift_off_supported) {
        channel.Send(kCommandLiftOff, {LiftOffCode(d, p.lift_off_distance), p.key_response_ms}, 0);
    }
    // Paused even when lift-off is unsupported, so the steps that follow start at the same point
    // either way.
    channel.Pause(kAcceptedFramePauseMs);
}

} // namespace

WireTally DownloadSettings(const DownloadContext& context, const ProfileRecord& profile,
                           std::optional<ProfileRecord>& last_applied) {
    // Pointer settings are applied before the link is locked, so they never wait for another
    // thread's sequence.
    ApplyPointerSettings(profile, last_applied ? &*last_applied : nullptr, context.pointer);
    last_applied = profile;
    DownloadChannel channel(context.link);
    // The lock lives until return and covers every step from the status exchange to the
    // high-resolution mask.
    const auto sequence = context.link.LockSequence();
    ExchangeDeviceStatus(channel, profile.lift_off_enable);
    SendSingleSettings(channel, profile);
    SendColorTable(channel, kColorTableCycle, profile.cycle_color);
    SendColorTable(channel, kColorTableDpi, profile.dpi_color);
    SendDpiStages(channel, context.description.sensor_id, profile);
    SendButtonData(channel, context.description, profile);
    SendLiftOff(channel, context.description, profile);
    channel.Send(kCommandClosing, kClosingParams, 0);
    channel.Pause(kAcceptedFramePauseMs);
    SendHighResolutionMask(channel, context.description, profile);
    return channel.tally();
}

} // namespace mousecfg

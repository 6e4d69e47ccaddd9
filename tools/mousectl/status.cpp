// mousectl status: opens the mouse the way the program does at start (through
// the device plug-in in the program folder) and prints whether it is there,
// its firmware version and its status bytes. Only reads: the status is
// fetched but not written back.

#include "command.h"
#include "config/device_description.h"
#include "device/device_session.h"
#include "device/device_status.h"
#include "device/download_channel.h"
#include "record_text.h"

#include <iostream>
#include <string>

namespace mousectl {
namespace {

using namespace mousecfg;

void IgnoreDeviceMessages(void*, unsigned, uintptr_t, intptr_t) {}

std::string FirmwareText(const FirmwareCheck& check) {
    if (check.match == FirmwareMatch::kUnreadable) {
        return "unreadable";
    }
    return Hex(check.device_high, 2) + "." + Hex(check.device_low, 2);
}

const char* MatchText(FirmwareMatch match) {
    switch (match) {
    case FirmwareMatch::kMatch:
        return "match";
    case FirmwareMatch::kMismatch:
        return "mismatch";
    case FirmwareMatch::kNotChecked:
        return "not checked";
    case FirmwareMatch::kUnreadable:
        break;
    }
    return "unreadable";
}

std::string ExpectedText(const DeviceDescription& d) {
    if (!d.HasExpectedFirmware()) {
        return "none";
    }
    return Hex(static_cast<uint32_t>(d.expected_firmware_high), 2) + "." +
           Hex(static_cast<uint32_t>(d.expected_firmware_low), 2);
}

struct StatusReport {
    FirmwareCheck firmware;
    FrameReply status;
    bool request_taken = false; // the mouse took the status request frame (0x83)
};

// Why a query got no answer, as far as the link lets us tell: a mouse that
// refuses the request frames is gone or busy; one that takes them and answers
// nothing is the picture of a link key that does not match.
std::string NoAnswerText(const StatusReport& report, const DeviceDescription& d) {
    if (!report.request_taken) {
        return "the mouse refused the status request (was it unplugged?)";
    }
    const bool status = !report.status.ok;
    const bool firmware = report.firmware.match == FirmwareMatch::kUnreadable;
    if (status && firmware) {
        return std::string("the mouse takes requests but answers none") +
               (d.scramble_on ? "; does it use the Password of Data.ini?"
                              : "; if it expects a link key, Data.ini has no Password");
    }
    return std::string("the mouse did not answer its ") +
           (status ? "status query" : "firmware version query");
}

void Print(const DeviceDescription& d, const StatusReport& report, bool json) {
    const std::string status =
        report.status.ok ? HexBytes(std::span(report.status.frame).subspan(1, 6)) : "unreadable";
    if (json) {
        TextBuffer out;
        JsonWriter(out)
            .BeginObject()
            .AddRaw("present", "true")
            .Add("vendor_id", Hex(d.vendor_id, 4))
            .Add("product_id", Hex(d.product_id, 4))
            .AddRaw("scrambled", d.scramble_on ? "true" : "false")
            .Add("firmware", FirmwareText(report.firmware))
            .Add("expected_firmware", ExpectedText(d))
            .Add("firmware_check", MatchText(report.firmware.match))
            .Add("status", status)
            .EndObject();
        std::cout << out.view() << "\n";
        return;
    }
    std::cout << "device    present (" << DeviceIds(d) << ", "
              << (d.scramble_on ? "scrambled" : "plain") << " frames)\n"
              << "firmware  " << FirmwareText(report.firmware) << " (expected " << ExpectedText(d)
              << ": " << MatchText(report.firmware.match) << ")\n"
              << "status    " << status << "\n";
}

int RunStatus(const Args& args) {
    if (!args.positional().empty()) {
        return Fail("status takes no arguments besides --json");
    }
    const DeviceDescription description = LoadDeviceDescription();
    StatusReport report;
    StartOutcome outcome;
    {
        DeviceSession session(description, IgnoreDeviceMessages, nullptr);
        session.BindLibrary();
        if (!session.library().present()) {
            return Fail("device plug-in unavailable: " + session.library().absence_reason());
        }
        // ReadDeviceStatus's two steps, each with what the mouse did.
        session.SetStatusExchange([&report](DeviceLink& opened) {
            const auto sequence = opened.LockSequence();
            DownloadChannel channel(opened);
            report.request_taken = channel.Send(kCommandStatusPrepare, {}, 0);
            report.status = channel.Read(BuildFrame(kCommandStatusRead));
        });
        outcome = session.OpenDeviceAtStart();
        if (outcome.present) {
            report.firmware = outcome.firmware ? *outcome.firmware
                                               : QueryFirmwareVersion(session.link(), description);
        }
    } // the plug-in's watcher stops with the session, before the process ends
    if (!outcome.present) {
        return Fail("no mouse " + DeviceIds(description) + " found");
    }
    Print(description, report, args.flag("--json"));
    if (!report.status.ok || report.firmware.match == FirmwareMatch::kUnreadable) {
        return Fail(NoAnswerText(report, description));
    }
    return 0;
}

} // namespace

MOUSECTL_COMMAND("status", "status [--json]",
                 "open the mouse as the program does; print presence, firmware and status",
                 RunStatus);

} // namespace mousectl

// mousectl doctor: one line per check of what the program needs of this
// machine, a fix under each that fails, exit 0 when none fails (warnings
// do not count). `--root DIR` reads sys/, dev/, proc/ and etc/udev/ below
// DIR instead of the system's (a chroot, a test).

#include "command.h"
#include "common/program_folder.h"
#include "config/device_description.h"
#include "desktop/x11_session.h"
#include "device/device_library.h"
#include "doctor_checks.h"
#include "macros/hook_library.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace mousectl {
namespace {

using namespace mousecfg;

// An unset variable gives an empty string, so the recording check and its message see "" instead
// of a null pointer.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Loads the plug-in exactly as the program would, from the program folder. A failure reports the
// library's own reason and where to put the file back.
CheckResult CheckDevicePlugin() {
    const DeviceLibrary library = DeviceLibrary::LoadFromProgramFolder();
    if (library.present())
        return {CheckLevel::kOk, "device plug-in Torvane.so loads with the expected interface", ""};
    return {CheckLevel::kFail, "device plug-in: " + library.absence_reason(),
            "reinstall the program, or put the plug-in back into " + ProgramFolder().string()};
}

// Only the plug-in's interface is checked here; whether it can reach a keyboard depends on the
// session and is left to CheckRecording.
CheckResult CheckHookPlugin() {
    const HookLibrary hook = HookLibrary::LoadFromProgramFolder();
    if (hook.interface_matches()) // whether it reaches a keyboard is the session's check
        return {CheckLevel::kOk, "input hook Hook.so loads with the expected interface", ""};
    return {CheckLevel::kFail, "input hook: " + hook.unavailable_reason(),
            "macro recording needs it: reinstall the program"};
}

CheckResult CheckRecording() {
    // The session kind comes from DISPLAY and WAYLAND_DISPLAY. An X server behind Wayland is only
    // a warning, while pure Wayland is a failure.
    switch (CheckRecordingSession(Env("DISPLAY"), Env("WAYLAND_DISPLAY"))) {
    case RecordingSession::kX11:
        return {CheckLevel::kOk, "X server with XInput 2 for macro recording", ""};
    case RecordingSession::kXWayland:
        return {CheckLevel::kWarn,
                "Wayland session with an X server: recording sees only input to X programs",
                "for recording from every program, log in to an X session"};
    case RecordingSession::kWayland:
        return {CheckLevel::kFail,
                "Wayland session without an X server: macro recording is unavailable (Wayland "
                "lets no program read input meant for others)",
                "log in to an X session to record macros; everything else works"};
    case RecordingSession::kNoServer:
        break;
    }
    // kNoServer, and any value the switch does not return for, falls through to this failure,
    // which quotes DISPLAY as read.
    return {CheckLevel::kFail,
            "no X server with XInput 2 on DISPLAY \"" + Env("DISPLAY") +
                "\": macro recording is unavailable",
            "run the program in a graphical X session"};
}

int RunDoctor(const Args& args) {
    const DeviceDescription description = LoadDeviceDescription();
    SystemView system;
    // Without --root the system's own directories below "/" are read. The process id and program
    // folder are always taken from this machine, even under --root.
    system.root = args.option("--root").value_or("/");
    system.own_pid = static_cast<long>(::getpid());
    system.program_folder = ProgramFolder();

    const uint32_t vid = description.vendor_id;
    const uint32_t pid = description.product_id;
    // The hidraw nodes and the udev rule result are found first because later checks reuse them.
    // The rule's level tells the node-access check whether the rule is installed, and the rule
    // result is also printed as a check of its own.
    const std::vector<std::string> nodes = MouseHidrawNodes(system, vid, pid);
    const CheckResult rule = CheckRuleInstalled(system, vid, pid);
    const CheckResult checks[] = {
        CheckMouseOnBus(system, vid, pid),
        CheckNodeAccess(system, nodes, rule.level == CheckLevel::kOk),
        rule,
        CheckHolders(system, nodes),
        CheckDevicePlugin(),
        CheckHookPlugin(),
        CheckRecording(),
        CheckStores(DataFolder()),
    };
    bool failed = false;
    // Every check is printed in array order, whatever the earlier results. Only kFail sets the
    // exit code to 1, so warnings still end in 0.
    for (const CheckResult& check : checks) {
        std::cout << FormatCheck(check);
        failed = failed || check.level == CheckLevel::kFail;
    }
    return failed ? 1 : 0;
}

// Declares --root as taking a value, so the directory after it is read as the option's value and
// not as a positional word.
[[maybe_unused]] const bool kRootOption = (Args::DeclareValueOption("--root"), true);

} // namespace

MOUSECTL_COMMAND("doctor", "doctor [--root DIR]",
                 "check the mouse, its access rights, the plug-ins, the session and the stores",
                 RunDoctor);

} // namespace mousectl

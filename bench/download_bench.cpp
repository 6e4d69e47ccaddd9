// Whole settings downloads against the simulated mouse, with real pauses.
// The floor of a download is the sum of the pauses its sequence mandates
// (20 ms after accepted frames, 10 ms around the button data, ...); the
// benchmark reports that sum and the ratio of the measured wall time to it,
// so the overhead of everything else (frame building, scrambling, the plug-in
// call, the sleep's own slack) shows as the ratio's distance from 1.
//
//   <build>/bench/download_bench [--benchmark_filter=...]

#include "device/download.h"
#include "model/profile_defaults.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

namespace mousecfg {
namespace {

DeviceDescription Description() {
    DeviceDescription d;
    d.sensor_id = 3335;
    d.lift_off_supported = true;
    d.lift_off_codes = {1, 2, 3, 0, 0, 0, 0, 0};
    d.scramble_on = true;
    d.scramble_key = {'Q', 'v', '4', '#', 't', 'Z'};
    for (auto& entry : d.fixed_buttons) {
        entry[kFixedButtonUseProfile] = 1;
    }
    return d;
}

void AssignMacro(ButtonEntry& e, uint8_t id, int actions) {
    e.action_id = id;
    e.loop_count = 1;
    e.event_count = static_cast<uint16_t>(actions);
    for (int i = 0; i < actions; ++i) {
        MacroAction& a = e.macro_actions[i];
        a.kind = static_cast<uint8_t>(i % 3); // move, press, release
        a.code = 0x04;
        a.delay_ms = static_cast<uint16_t>(i % 2 ? 40 : 1500);
        a.x = i;
        a.y = -i;
    }
}

void AssignGun(ButtonEntry& e, int steps) {
    e.action_id = 121;
    e.loop_count = 1;
    e.event_count = static_cast<uint16_t>(steps);
    for (int i = 0; i < steps; ++i) {
        e.gun_steps[i].x = i % 7 - 3;
        e.gun_steps[i].y = i % 4;
        e.gun_steps[i].delay_ms = 90;
    }
}

ProfileRecord NoMacros() {
    return MakeDefaultRecord(3335);
}

ProfileRecord TenMacrosThreePatterns() {
    ProfileRecord p = MakeDefaultRecord(3335);
    for (int j = 0; j < 10; ++j) {
        AssignMacro(p.buttons[3 + j], 22, 20);
    }
    for (int j = 0; j < 3; ++j) {
        AssignGun(p.buttons[17 + j], 30);
    }
    return p;
}

// One button of every kind the download treats differently: plain catalogue
// codes, fire click, shortcut, macro, colour macro, gun, and unknown ids.
ProfileRecord EveryKindOfButton() {
    ProfileRecord p = MakeDefaultRecord(3335);
    const uint8_t plain[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,   11,  12,
                             18, 25, 26, 32, 44, 50, 64, 82, 104, 113, 200};
    for (size_t j = 0; j < std::size(plain); ++j) {
        p.buttons[j].action_id = plain[j];
    }
    p.buttons[22].action_id = 10;
    p.buttons[22].fire_click_delay = 50;
    p.buttons[22].fire_click_times = 3;
    p.buttons[23].action_id = 21;
    p.buttons[23].shortcut_modifiers = 0x05;
    p.buttons[23].shortcut_key = 0x06;
    AssignMacro(p.buttons[24], 22, 40);
    AssignMacro(p.buttons[25], 57, 10);
    AssignGun(p.buttons[26], 16);
    return p;
}

DeviceLibrary LoadSimulatedMouse() {
    for (const char* name : {"VMOUSE_TRACE", "VMOUSE_STATE", "VMOUSE_CONTROL", "VMOUSE_PRESENT"}) {
        unsetenv(name);
    }
    setenv("VMOUSE_KEY", "Qv4#tZ", 1);
    return DeviceLibrary::Load(MOUSECFG_VIRTUAL_MOUSE);
}

// The simulated mouse, opened once as the program opens it, with no trace or
// state files (they would add file writes to every call).
class SimulatedMouse {
  public:
    SimulatedMouse() : library_(LoadSimulatedMouse()), link_(library_, description_, sleeper_) {
        link_.SelectDevice(description_.vendor_id, description_.product_id);
        link_.OpenFeatureDevice();
        present_ = link_.OpenReportDevice();
    }

    bool present() const { return present_; }
    std::string absence_reason() const {
        return library_.present() ? "the simulated mouse did not open" : library_.absence_reason();
    }
    WireTally Download(const ProfileRecord& profile) {
        std::optional<ProfileRecord> last_applied;
        return DownloadSettings({link_, description_, pointer_}, profile, last_applied);
    }

  private:
    const DeviceDescription description_ = Description();
    const DeviceLibrary library_;
    RealSleeper sleeper_;
    NullPointerSettings pointer_;
    DeviceLink link_;
    bool present_ = false;
};

SimulatedMouse& Mouse() {
    static SimulatedMouse mouse;
    return mouse;
}

void Download(benchmark::State& state, ProfileRecord (*make)()) {
    const ProfileRecord profile = make();
    SimulatedMouse& mouse = Mouse();
    if (!mouse.present()) {
        state.SkipWithError(mouse.absence_reason().c_str());
        return;
    }
    double wall_ms = 0;
    double pause_ms = 0;
    WireTally tally;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tally = mouse.Download(profile);
        wall_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        pause_ms += tally.pause_ms;
    }
    state.counters["frames"] = tally.frames;
    state.counters["packets"] = tally.packets;
    state.counters["pause_ms"] = tally.pause_ms;
    state.counters["ratio"] = pause_ms > 0 ? wall_ms / pause_ms : 0;
}

BENCHMARK_CAPTURE(Download, no_macros, NoMacros)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(Download, ten_macros_three_patterns, TenMacrosThreePatterns)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(Download, every_kind_of_button, EveryKindOfButton)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
} // namespace mousecfg

BENCHMARK_MAIN();

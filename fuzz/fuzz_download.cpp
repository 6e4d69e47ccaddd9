// The settings download: any profile (a sound one with the input's changes)
// for any description, against a recording device. Every frame that reaches
// the device must be a sound frame (its checksum right once unscrambled),
// every packet 32 bytes, and the sequence as long as a download can be.

#include "device/download.h"
#include "fuzz_support.h"
#include "model/profile_defaults.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace mousecfg::fuzz {
namespace {

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// What the recording device saw of one download.
struct Sink {
    FrameKey key{};
    bool scrambled = false;
    int frames = 0;
    int packets = 0;
};
Sink g_sink;

int TakeFrame(unsigned char* buffer, int length) {
    Require(length == 8);
    Frame frame;
    std::copy_n(buffer, frame.size(), frame.begin());
    if (g_sink.scrambled) {
        UnscrambleFrame(frame, g_sink.key);
    }
    Require(HasValidChecksum(frame));
    ++g_sink.frames;
    return 1;
}

DeviceFunctions RecordingDevice() {
    DeviceFunctions f;
    f.TorvaneAbiVersion = [] { return TORVANE_ABI_VERSION; };
    f.Set_VIDPID = [](uint32_t, uint32_t) { return 1; };
    f.Open_DevMonitor = [](TorvaneMessageCallback, void*, unsigned, unsigned) { return 1; };
    f.Close_DevMonitor = [] {};
    f.Open_FeatureDevice = [] { return 1; };
    f.Close_FeatureDevice = [] {};
    f.Open_ReportDevice = [] { return 1; };
    f.Close_ReportDevice = [] {};
    f.SetFeature = TakeFrame;
    f.GetFeature = TakeFrame; // answers with the request itself
    f.WriteUSB = [](unsigned char*, int length) {
        Require(length == 32);
        ++g_sink.packets;
        return 1;
    };
    f.ReadUSB = [](unsigned char*, int) { return 0; };
    return f;
}

constexpr std::array<std::int32_t, 16> kSensors = {205,  3050, 3104, 3212, 3311, 3315, 3325, 3327,
                                                   3330, 3333, 3335, 3370, 6400, 36,   5050, -1};

} // namespace
} // namespace mousecfg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mousecfg;
    using namespace mousecfg::fuzz;
    static const DeviceLibrary library = DeviceLibrary::Bind(RecordingDevice(), "recording");
    InputReader input(data, size);
    DeviceDescription d;
    const std::uint8_t choice = input.Byte();
    d.sensor_id = choice < kSensors.size() * 8 ? kSensors[choice % kSensors.size()]
                                               : static_cast<std::int32_t>(input.Number(4));
    const std::uint8_t flags = input.Byte();
    d.lift_off_supported = flags & 1;
    d.scramble_on = flags & 2;
    for (auto& code : d.lift_off_codes) {
        code = input.Byte();
    }
    for (auto& key_byte : d.scramble_key) {
        key_byte = input.Byte();
    }
    for (auto& entry : d.fixed_buttons) {
        entry[kFixedButtonUseProfile] = (flags & 4) ? 1 : input.Byte();
    }
    ProfileRecord profile = MakeDefaultRecord(d.sensor_id);
    ApplyPatches(input, std::span(reinterpret_cast<std::uint8_t*>(&profile), sizeof profile));

    g_sink = Sink{d.scramble_key, d.scramble_on};
    RecordingSleeper sleeper;
    NullPointerSettings pointer;
    DeviceLink link(library, d, sleeper);
    std::optional<ProfileRecord> last_applied;
    const WireTally tally = DownloadSettings({link, d, pointer}, profile, last_applied);
    Require(tally.AllAccepted());
    Require(tally.frames == g_sink.frames && tally.packets == g_sink.packets);
    Require(tally.frames < 200 && tally.packets < 400);
    return 0;
}

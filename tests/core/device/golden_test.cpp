// Golden transcripts: whole downloads sent to the simulated mouse, compared
// with tests/golden/<name>.golden (format in golden_transcript.h). The pause
// column must be exactly what the download asked for, and the time stamps
// must show that it passed.
//
// MOUSECFG_REGENERATE_GOLDEN=1 rewrites the files from the current code,
// keeping their comments: only for transcripts already checked by reading
// (tests/golden/regenerate.sh).

#include "device/download.h"
#include "golden_transcript.h"
#include "profile_fixture.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace mousecfg {
namespace {

using testing::Action;
using testing::AssignGun;
using testing::AssignMacro;
using testing::Step;

// The status bytes 1-6 the simulated mouse holds (VMOUSE_STATUS).
constexpr const char* kDeviceStatus = "a1b20cc3d4e5";
constexpr const char* kLinkKey = "Qv4#tZ";

size_t LineCount(const std::filesystem::path& path) {
    const std::string text = testing::ReadText(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Sleeps for real and notes which trace line each pause follows.
class MarkingSleeper final : public Sleeper {
  public:
    explicit MarkingSleeper(std::filesystem::path trace) : trace_(std::move(trace)) {}
    void SleepMs(int milliseconds) override {
        pause_after_[LineCount(trace_)] += milliseconds;
        real_.SleepMs(milliseconds);
    }
    // The pause asked for after line INDEX (counted from 0).
    int PauseAfter(size_t index) const {
        const auto found = pause_after_.find(index + 1);
        return found == pause_after_.end() ? 0 : found->second;
    }

  private:
    std::filesystem::path trace_;
    std::map<size_t, int> pause_after_; // lines written so far -> pause
    RealSleeper real_;
};

struct GoldenRun {
    DeviceDescription description;
    bool scrambled = false;
    std::vector<ProfileRecord> profiles; // one download each, in order
    std::string only;                    // keep only lines whose words start so
};

DeviceDescription Description(int32_t sensor, int32_t distance) {
    DeviceDescription d;
    d.vendor_id = 0x3A7C;
    d.product_id = 0x51E2;
    d.sensor_id = sensor;
    d.lift_off_supported = distance != 0;
    d.lift_off_codes = {1, 2, 3, 0, 0, 0, 0, 0};
    for (auto& entry : d.fixed_buttons) {
        entry[kFixedButtonUseProfile] = 1;
    }
    return d;
}

class GoldenTest : public ::testing::Test {
  protected:
    void ExpectGolden(const std::string& name, GoldenRun run) {
        const std::filesystem::path trace = std::filesystem::path(::testing::TempDir()) /
                                            (name + "-" + std::to_string(getpid()) + ".trace");
        std::filesystem::remove(trace);
        ResetMouse(trace, run.scrambled);
        if (run.scrambled) {
            run.description.scramble_on = true;
            run.description.scramble_key = {'Q', 'v', '4', '#', 't', 'Z'};
        }
        static const DeviceLibrary library = DeviceLibrary::Load(MOUSECFG_VIRTUAL_MOUSE);
        ASSERT_TRUE(library.present()) << library.absence_reason();

        MarkingSleeper sleeper(trace);
        DeviceLink link(library, run.description, sleeper);
        link.SelectDevice(run.description.vendor_id, run.description.product_id);
        link.OpenFeatureDevice();
        ASSERT_TRUE(link.OpenReportDevice());
        NullPointerSettings pointer;
        for (const ProfileRecord& profile : run.profiles) {
            std::optional<ProfileRecord> last_applied;
            DownloadSettings({link, run.description, pointer}, profile, last_applied);
        }
        Compare(name, trace, sleeper, run.only);
    }

  private:
    static void ResetMouse(const std::filesystem::path& trace, bool scrambled) {
        for (const char* name :
             {"VMOUSE_STATE", "VMOUSE_CONTROL", "VMOUSE_FIRMWARE", "VMOUSE_PRESENT"}) {
            unsetenv(name);
        }
        setenv("VMOUSE_TRACE", trace.c_str(), 1);
        setenv("VMOUSE_STATUS", kDeviceStatus, 1);
        // Set either way: an empty key is a plain link, whatever Data.ini
        // lies beside the plug-in.
        setenv("VMOUSE_KEY", scrambled ? kLinkKey : "", 1);
        void* handle = dlopen(MOUSECFG_VIRTUAL_MOUSE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto reset = reinterpret_cast<void (*)()>(dlsym(handle, "VMouse_Reset"));
        ASSERT_NE(reset, nullptr);
        reset();
    }

    static void Compare(const std::string& name, const std::filesystem::path& trace,
                        const MarkingSleeper& sleeper, const std::string& only) {
        const std::vector<testing::TraceCall> calls = testing::ReadTrace(trace);
        std::vector<int> pauses;
        std::vector<testing::GoldenLine> actual;
        for (size_t i = 0; i < calls.size(); ++i) {
            pauses.push_back(sleeper.PauseAfter(i));
            if (calls[i].words.rfind(only, 0) == 0) {
                actual.push_back({pauses.back(), calls[i].words});
            }
        }
        testing::ExpectPausesPassed(calls, pauses, name);
        const testing::Golden golden = testing::ReadGolden(name);
        const char* regenerate = std::getenv("MOUSECFG_REGENERATE_GOLDEN");
        if (regenerate && std::string(regenerate) == "1") {
            std::ofstream(testing::GoldenPath(name), std::ios::binary)
                << golden.comments << testing::GoldenText(actual);
            return;
        }
        EXPECT_EQ(testing::GoldenText(actual), testing::GoldenText(golden.lines))
            << "transcript " << testing::GoldenPath(name);
    }
};

// Built by hand from the protocol: see the comments in each file.
TEST_F(GoldenTest, DefaultRecordSensor3335) {
    ExpectGolden("default_3335", {Description(3335, 1), false, {MakeDefaultRecord(3335)}, ""});
}

TEST_F(GoldenTest, DefaultRecordSensor3212WithoutLiftOff) {
    ExpectGolden("default_3212_distance0",
                 {Description(3212, 0), false, {MakeDefaultRecord(3212)}, ""});
}

TEST_F(GoldenTest, DefaultRecordScrambled) {
    ExpectGolden("default_3335_scrambled",
                 {Description(3335, 1), true, {MakeDefaultRecord(3335)}, ""});
}

// One download per light_mode 0..12; only the 0x0D frames are compared.
TEST_F(GoldenTest, EveryLightingMode) {
    std::vector<ProfileRecord> profiles;
    for (int32_t mode = 0; mode <= 12; ++mode) {
        ProfileRecord p = MakeDefaultRecord(3335);
        p.light_mode = mode;
        p.light_brightness = 200;
        p.light_speed = 2;
        p.light_length = 1;
        p.color_mode = 1;
        profiles.push_back(p);
    }
    ExpectGolden("lighting_modes", {Description(3335, 1), false, profiles, "SET 0d"});
}

TEST_F(GoldenTest, ShortcutFireClickAndFixedSlots) {
    ProfileRecord p = MakeDefaultRecord(3335);
    p.buttons[7].action_id = 21; // Ctrl+Shift+A
    p.buttons[7].shortcut_modifiers = 0x03;
    p.buttons[7].shortcut_key = 0x04;
    p.buttons[8].action_id = 10; // fire click: 3 shots, delay 50
    p.buttons[8].fire_click_times = 3;
    p.buttons[8].fire_click_delay = 50;
    DeviceDescription d = Description(3335, 1);
    d.fixed_buttons[0] = {0x01, 0x00, 0xF0, 0x00, 0x00}; // the left button stays a click
    d.fixed_buttons[1] = {0x05, 0x00, 0x01, 0x00, 0x00}; // fixed to report rate up
    ExpectGolden("shortcut_fireclick_fixed", {d, false, {p}, ""});
}

// Generated, then checked by reading: see the file's comments.
TEST_F(GoldenTest, MacrosShortAndLongDelaysAndMoves) {
    ProfileRecord p = MakeDefaultRecord(3335);
    AssignMacro(p.buttons[3], 22,
                {Action(1, 0x04, 50), Action(2, 0x04, 2006), Action(0, 246, 30, -1, 2),
                 Action(0, 246, 1500, 300, -300), Action(1, 0x2C, 1270), Action(2, 0x2C, 65535)},
                3);
    p.buttons[3].macro_mode = 1;
    AssignMacro(p.buttons[4], 22, {Action(1, 0x05, 10), Action(2, 0x05, 10)}, 1); // fixed slot
    AssignMacro(p.buttons[9], 57, {Action(1, 0xF0, 100), Action(2, 0xF0, 100)}, 2);
    p.buttons[9].assign_color = 0x00336699;
    p.dpi_value[7] = 200; // above 160: bit 7 of the high-resolution mask
    DeviceDescription d = Description(3335, 1);
    d.fixed_buttons[4] = {0x03, 0x00, 0xCD, 0x00, 0x00}; // play / pause
    ExpectGolden("macros", {d, false, {p}, ""});
}

TEST_F(GoldenTest, PatternsOfZeroFifteenSixteenAndThirtySteps) {
    ProfileRecord p = MakeDefaultRecord(3335);
    const auto moving = [](int i) { return Step(i % 5 - 2, i % 3, static_cast<uint16_t>(20 + i)); };
    const int counts[] = {0, 15, 16, 30};
    const uint32_t colors[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF};
    for (int k = 0; k < 4; ++k) {
        ButtonEntry& e = p.buttons[17 + k];
        AssignGun(e, counts[k], moving, k + 1);
        e.assign_color = colors[k];
    }
    ExpectGolden("patterns", {Description(3335, 1), false, {p}, ""});
}

} // namespace
} // namespace mousecfg

// Downloads against the simulated mouse while it refuses calls, is unplugged
// half-way and answers slowly, a few hundred times: no crash or hang, every
// refused call counted in the tally exactly as the mouse saw it, and each
// clean download after a faulty one puts the same bytes on the wire.

#include "core/config/temp_folder.h"
#include "device/download.h"
#include "profile_fixture.h"

#include <dlfcn.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <random>
#include <stdlib.h>
#include <string>
#include <thread>
#include <vector>

namespace mousecfg {
namespace {

constexpr int kFaultyDownloads = 200;
constexpr FrameKey kKey = {'Q', 'v', '4', '#', 't', 'Z'};

// What the mouse's trace says about one download: the calls the program
// made, and how many of them it refused.
struct Seen {
    std::vector<std::string> sent; // SET and WRITE lines, result included
    int refused_frames = 0;
    int refused_packets = 0;
    bool status_unread = false; // the status read was refused
};

class FaultSoak : public ::testing::Test {
  protected:
    void SetUp() override {
        handle_ = dlopen(MOUSECFG_VIRTUAL_MOUSE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        reset_ = reinterpret_cast<void (*)()>(dlsym(handle_, "VMouse_Reset"));
        control_ = reinterpret_cast<int (*)(const char*)>(dlsym(handle_, "VMouse_Control"));
        ASSERT_TRUE(reset_ && control_ && library_.present()) << library_.absence_reason();
        setenv("VMOUSE_TRACE", Trace().c_str(), 1);
        setenv("VMOUSE_KEY", "Qv4#tZ", 1);
        reset_();
        link_.SelectDevice(description_.vendor_id, description_.product_id);
        Reopen();
        // Every kind of block on the wire: a macro, a coloured macro, a gun.
        testing::AssignMacro(profile_.buttons[3], 22,
                             {testing::Action(1, 4, 30), testing::Action(2, 4, 30)});
        testing::AssignMacro(profile_.buttons[4], 57, {testing::Action(1, 240, 10)});
        testing::AssignGun(profile_.buttons[16], 12,
                           [](int i) { return testing::Step(i - 6, 2 * i, 40); });
    }

    void TearDown() override {
        unsetenv("VMOUSE_TRACE");
        unsetenv("VMOUSE_KEY");
        if (reset_ != nullptr) {
            reset_();
        }
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }

    static DeviceDescription Description() {
        DeviceDescription d;
        d.vendor_id = 0x3A7C;
        d.product_id = 0x51E2;
        d.sensor_id = 3335;
        d.lift_off_codes = {1, 2, 3, 0, 0, 0, 0, 0};
        d.scramble_on = true;
        d.scramble_key = kKey;
        for (auto& entry : d.fixed_buttons) {
            entry[kFixedButtonUseProfile] = 1;
        }
        return d;
    }

    std::string Trace() const { return (folder_.path() / "trace").string(); }

    void Control(const std::string& line) { ASSERT_NE(control_(line.c_str()), 0) << line; }

    void Reopen() {
        link_.OpenFeatureDevice();
        ASSERT_TRUE(link_.OpenReportDevice());
    }

    // Runs one download and reads what the mouse saw of it.
    std::pair<WireTally, Seen> Download() {
        const std::size_t before = TraceLines().size();
        const WireTally tally = DownloadSettings({link_, description_, pointer_}, profile_, last_);
        Seen seen;
        const auto lines = TraceLines();
        for (std::size_t i = before; i < lines.size(); ++i) {
            const std::string& call = lines[i];
            const bool refused = call.ends_with(" 0");
            if (call.starts_with("SET ") || call.starts_with("WRITE ")) {
                seen.sent.push_back(call);
            }
            seen.status_unread |= refused && call.starts_with("GET ");
            if (refused && (call.starts_with("SET ") || call.starts_with("GET "))) {
                ++seen.refused_frames;
            } else if (refused && call.starts_with("WRITE ")) {
                ++seen.refused_packets;
            }
        }
        return {tally, seen};
    }

    std::vector<std::string> TraceLines() const {
        std::ifstream file(Trace());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line.substr(line.find(' ') + 1));
        }
        return lines;
    }

    testing::TempFolder folder_;
    void* handle_ = nullptr;
    void (*reset_)() = nullptr;
    int (*control_)(const char*) = nullptr;
    const DeviceLibrary library_ = DeviceLibrary::Load(MOUSECFG_VIRTUAL_MOUSE);
    const DeviceDescription description_ = Description();
    RecordingSleeper sleeper_; // the pauses are not what is tried here
    DeviceLink link_{library_, description_, sleeper_};
    NullPointerSettings pointer_;
    std::optional<ProfileRecord> last_;
    ProfileRecord profile_ = MakeDefaultRecord(3335);
};

TEST_F(FaultSoak, RefusalsAreCountedAndTheNextCleanDownloadIsExact) {
    Download(); // the mouse's status as every later download finds it
    const auto [reference_tally, reference] = Download();
    ASSERT_TRUE(reference_tally.AllAccepted());
    ASSERT_GT(reference.sent.size(), 30u);

    std::mt19937 random(20240611); // fixed: a failure can be run again
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int unplugged_runs = 0;
    int refused_runs = 0;
    for (int run = 0; run < kFaultyDownloads; ++run) {
        SCOPED_TRACE("faulty download " + std::to_string(run));
        const int faults = pick(0, 15); // a set of the four kinds below
        if (faults & 1) {
            Control("fail set " + std::to_string(pick(1, 30)));
        }
        if (faults & 2) {
            Control("fail write " + std::to_string(pick(1, 10)));
        }
        if (faults & 4) {
            Control("fail get 1");
        }
        const bool unplug = faults & 8;
        std::future<void> unplugging;
        if (unplug) {
            // Every call slowed down, and the mouse pulled somewhere inside.
            Control("delay 1");
            const auto at = std::chrono::microseconds(pick(0, 40000));
            unplugging = std::async(std::launch::async, [this, at] {
                std::this_thread::sleep_for(at);
                control_("unplug");
            });
        }
        const auto [tally, seen] = Download();
        if (unplugging.valid()) {
            unplugging.get();
        }
        EXPECT_EQ(tally.refused_frames, seen.refused_frames);
        EXPECT_EQ(tally.refused_packets, seen.refused_packets);
        // Nothing retried, nothing left out but the status write that a
        // failed status read must not make.
        EXPECT_EQ(tally.packets, reference_tally.packets);
        EXPECT_EQ(tally.frames, reference_tally.frames - (seen.status_unread ? 1 : 0));
        unplugged_runs += unplug ? 1 : 0;
        refused_runs += tally.AllAccepted() ? 0 : 1;

        for (const char* clear : {"fail set 0", "fail write 0", "fail get 0", "delay 0", "plug"}) {
            Control(clear);
        }
        Reopen();
        const auto [clean_tally, clean] = Download();
        EXPECT_TRUE(clean_tally.AllAccepted());
        ASSERT_EQ(clean.sent, reference.sent);
    }
    EXPECT_GT(unplugged_runs, 50);
    EXPECT_GT(refused_runs, 150);
}

} // namespace
} // namespace mousecfg

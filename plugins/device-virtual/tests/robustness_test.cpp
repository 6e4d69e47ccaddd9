// Whatever a caller hands the library, it answers with a result and never
// reads or writes past the buffer it was given. Run under ASan and TSan.

#include "vmouse_harness.h"

#include <atomic>
#include <fstream>
#include <random>
#include <thread>

namespace vmouse_test {
namespace {

using RobustnessTest = VMouseTest;

using BufferCall = int (*)(unsigned char*, int);

struct NamedCall {
    const char* name;
    BufferCall call;
};

// The four buffer exports from the plugin table, each with the name used in failure messages.
std::vector<NamedCall> BufferCalls() {
    return {{"SetFeature", Plugin().set_feature},
            {"GetFeature", Plugin().get_feature},
            {"WriteUSB", Plugin().write_usb},
            {"ReadUSB", Plugin().read_usb}};
}

TEST_F(RobustnessTest, NullBuffersAndWrongLengthsAreRefused) {
    Attach();
    // Frames are 8 bytes and packets 32, so every length listed here is wrong for all four calls.
    const int lengths[] = {-1, 0, 1, 7, 9, 31, 33, 64};
    for (const NamedCall& c : BufferCalls()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(nullptr, 8), 0);
        EXPECT_EQ(c.call(nullptr, 32), 0);
        for (int length : lengths) {
            // Exactly as long as claimed, so an over-read shows under ASan.
            std::vector<unsigned char> buffer(static_cast<size_t>(std::max(length, 1)), 0x5A);
            EXPECT_EQ(c.call(buffer.data(), length), 0) << length;
            EXPECT_EQ(buffer, std::vector<unsigned char>(buffer.size(), 0x5A)) << "left untouched";
        }
    }
    EXPECT_EQ(StateValue("frames"), "0");
    EXPECT_EQ(StateValue("packets"), "0");
    // Attach makes three traced calls; refused buffers return before anything is traced.
    EXPECT_EQ(TraceLines().size(), 3u) << "only the three opens are traced";
}

// Before Attach no handle is open, so every call fails. After both handles are closed, the calls
// fail the same way again.
TEST_F(RobustnessTest, CallsBeforeOpenAndAfterCloseFail) {
    Frame frame = Sealed(Frame{0x80});
    Packet packet{};
    // Closing what was never opened is harmless.
    Plugin().close_monitor();
    Plugin().close_feature();
    Plugin().close_report();
    EXPECT_EQ(Plugin().set_feature(frame.data(), 8), 0);
    EXPECT_EQ(Plugin().get_feature(frame.data(), 8), 0);
    EXPECT_EQ(frame, Sealed(Frame{0x80})) << "a failed read leaves the request";
    EXPECT_EQ(Plugin().write_usb(packet.data(), 32), 0);

    Attach();
    EXPECT_EQ(Plugin().set_feature(frame.data(), 8), 1);
    Plugin().close_feature();
    Plugin().close_report();
    EXPECT_EQ(Plugin().set_feature(frame.data(), 8), 0);
    EXPECT_EQ(Plugin().get_feature(frame.data(), 8), 0);
    EXPECT_EQ(Plugin().write_usb(packet.data(), 32), 0);
    EXPECT_EQ(Plugin().read_usb(packet.data(), 32), 0) << "the mouse never has input to read";
}

TEST_F(RobustnessTest, ControlPathThatIsNotAFifoLeavesTheMonitorWorking) {
    // A regular file at the control path stops the channel from starting, yet open_monitor returns
    // 1 and direct control still works.
    std::ofstream(control_path_) << "plug\n";
    Configure({{"VMOUSE_CONTROL", control_path_.string()}});
    EXPECT_EQ(Plugin().open_monitor(nullptr, nullptr, 1325, 1326), 1);
    EXPECT_EQ(Plugin().control("stage 2"), 1);
    Plugin().close_monitor();
}

TEST_F(RobustnessTest, MalformedEnvironmentFallsBackToDefaults) {
    // A one-digit firmware, a status with non-hex digits and a key that is not valid UTF-8 each
    // fall back to the defaults checked below.
    Configure(
        {{"VMOUSE_FIRMWARE", "1"}, {"VMOUSE_STATUS", "zz0000000000"}, {"VMOUSE_KEY", "\xff\xfe"}});
    EXPECT_EQ(StateValue("firmware"), "\"0102\"");
    EXPECT_EQ(StateValue("status"), "\"000000000000\"");
    EXPECT_EQ(StateValue("scrambling"), "false");
}

// Random bytes on every path, then the mouse still works as before.
TEST_F(RobustnessTest, RandomTrafficNeverBreaksTheMouse) {
    // No state file: rewriting it after every call is what would make this slow.
    Configure({{"VMOUSE_KEY", "Qx7#pz"}, {"VMOUSE_STATE", ""}});
    keyed_ = true;
    key_ = KeyOf(u"Qx7#pz");
    Attach();
    // A fixed seed makes every run send the same traffic.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto fill = [&](auto& bytes) {
        for (auto& b : bytes) {
            b = static_cast<uint8_t>(byte(random));
        }
    };
    for (int i = 0; i < 2000; ++i) {
        Frame frame{};
        Packet packet{};
        fill(frame);
        fill(packet);
        // Random bytes always have the right length, so the link accepts them. Only the firmware
        // rejects bad frames, which is why bad_frames must grow.
        EXPECT_EQ(Plugin().set_feature(frame.data(), 8), 1);
        Plugin().get_feature(frame.data(), 8);
        EXPECT_EQ(Plugin().write_usb(packet.data(), 32), 1);
        // Each random line has 0 to 11 characters with codes from 32 to 127.
        std::string line(static_cast<size_t>(byte(random) % 12), ' ');
        for (char& c : line) {
            c = static_cast<char>(byte(random) % 96 + 32);
        }
        Plugin().control(line.c_str());
    }
    EXPECT_GT(Plugin().bad_frames(), 0u);
    // Random lines may have unplugged the mouse or set open faults or a delay, so these are undone
    // before reattaching and checking the default version 01 02.
    ASSERT_EQ(Plugin().control("plug"), 1);
    ASSERT_EQ(Plugin().control("fail open 0"), 1);
    ASSERT_EQ(Plugin().control("delay 0"), 1);
    Attach();
    Frame version{};
    ASSERT_TRUE(Query(Frame{0x80}, version));
    EXPECT_EQ(version, Sealed(Frame{0x80, 0x01, 0x02}));
}

// Threads of the program (UI and worker) and the control thread at once.
TEST_F(RobustnessTest, ConcurrentCallersAndControlStaySound) {
    Configure({{"VMOUSE_CONTROL", control_path_.string()}});
    Attach();
    std::atomic<int> posted{0};
    struct Counter {
        static void Callback(void* ctx, unsigned, uintptr_t, intptr_t) {
            static_cast<std::atomic<int>*>(ctx)->fetch_add(1);
        }
    };
    Plugin().open_monitor(&Counter::Callback, &posted, 1325, 1326);
    std::thread sender([] {
        for (int i = 0; i < 300; ++i) {
            Frame frame = Sealed(Frame{0x0B, static_cast<uint8_t>(i % 8 + 1)});
            Plugin().set_feature(frame.data(), 8);
            Plugin().get_feature(frame.data(), 8);
        }
    });
    std::thread writer([] {
        for (int i = 0; i < 300; ++i) {
            Packet packet{};
            Plugin().write_usb(packet.data(), 32);
            Plugin().open_feature();
            Plugin().open_report();
        }
    });
    for (int i = 0; i < 100; ++i) {
        // Alternating unplug and plug gives 100 presence messages, which is why posted must reach
        // at least 100; stage events are posted only while the mouse is present.
        Plugin().control(i % 2 ? "plug" : "unplug");
        Plugin().control("stage 2");
    }
    sender.join();
    writer.join();
    Plugin().close_monitor();
    EXPECT_GE(posted.load(), 100);
    // Attach's three opens plus open_monitor give 4 lines. Each sender loop traces 2 calls and
    // each writer loop 3, while control lines are not traced.
    EXPECT_EQ(TraceLines().size(), 4u + 300 * 2 + 300 * 3) << "attach, monitor, every call";
}

} // namespace
} // namespace vmouse_test

/*
 * Drives DeviceMonitor against the fake system. Nodes added before Start count as present at
 * start, while nodes plugged or unplugged afterwards queue hotplug events, and input reports are
 * pushed into the socket of the event node the monitor opened. Recorder collects the callback's
 * messages under a mutex and wakes WaitFor, which returns a copy. SetUp and TearDown reset the
 * process-wide FakeSystem, and TearDown stops the monitor before that reset.
 */
#include "descriptors.h"
#include "device_monitor.h"
#include "fake_system.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

using fake::FakeSystem;
using fake::Node;

// Numbers other than the program's, to show the monitor posts the ones it
// was given.
constexpr unsigned kEventMsg = 2325;
constexpr unsigned kPresenceMsg = 2326;

// One callback invocation. The defaulted == lets whole message sequences be compared with
// EXPECT_EQ.
struct Message {
    unsigned msg;
    uintptr_t wParam;
    intptr_t lParam;
    bool operator==(const Message&) const = default;
};

// Collects what the monitor thread reports. WaitFor's bound only keeps a
// broken build from hanging; the tests never depend on timing.
class Recorder {
  public:
    // Runs on the monitor thread. It notifies after releasing the lock and runs on_message_
    // outside the lock, so a hook that calls back into the monitor does not hold the recorder's
    // mutex.
    static void Callback(void* ctx, unsigned msg, uintptr_t wParam, intptr_t lParam) {
        auto* self = static_cast<Recorder*>(ctx);
        {
            std::lock_guard lock(self->mutex_);
            self->messages_.push_back({msg, wParam, lParam});
        }
        self->changed_.notify_all();
        if (self->on_message_) {
            self->on_message_();
        }
    }

    // Returns after at most 10 s even if fewer than count messages arrived, so a failure shows the
    // messages seen instead of hanging. WaitFor(0) returns at once.
    std::vector<Message> WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10),
                          [&] { return messages_.size() >= count; });
        return messages_;
    }

    // The order is callback, context, event message number, presence message number.
    torvane::MonitorTarget Target() { return {&Recorder::Callback, this, kEventMsg, kPresenceMsg}; }

    // Optional hook, run after each recorded message on the monitor thread.
    std::function<void()> on_message_;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Message> messages_;
};

constexpr torvane::DeviceId kOurMouse{fake::kVid, fake::kPid, true};

// As these expectations show, presence messages carry wParam 1 for an arrival and 0 for a removal.
const Message kArrival{kPresenceMsg, 1, 0};
const Message kRemoval{kPresenceMsg, 0, 0};

class DeviceMonitorTest : public ::testing::Test {
  protected:
    void SetUp() override { FakeSystem::Get().Reset(); }
    void TearDown() override {
        monitor_.Stop();
        FakeSystem::Get().Reset();
    }

    Recorder recorder_;
    torvane::DeviceMonitor monitor_;
};

// hidraw5 carries a different vendor id and posts nothing. hidraw6 and hidraw7 are two interfaces
// of usb1/1-1 and together yield exactly one arrival and one removal.
TEST_F(DeviceMonitorTest, OneArrivalAndOneRemovalPerMouseWhateverItsInterfaces) {
    ASSERT_TRUE(monitor_.Start(kOurMouse, recorder_.Target()));
    auto& system = FakeSystem::Get();
    system.PlugNode(Node("/dev/hidraw5", fake::FrameInterface(), "usb1/1-9", 0x1234, fake::kPid));
    system.PlugNode(Node("/dev/hidraw6", fake::PointerInterface()));
    system.PlugNode(Node("/dev/hidraw7", fake::FrameInterface()));
    system.UnplugNode("/dev/hidraw5"); // the other maker's device
    system.UnplugNode("/dev/hidraw6");
    system.UnplugNode("/dev/hidraw7");
    EXPECT_EQ(recorder_.WaitFor(2), (std::vector<Message>{kArrival, kRemoval}));

    // Once the mouse is gone, plugging it in again posts a fresh arrival.
    system.PlugNode(Node("/dev/hidraw8", fake::FrameInterface()));
    EXPECT_EQ(recorder_.WaitFor(3).back(), kArrival) << "a second plug-in arrives again";
}

// The node exists before Start, so no arrival is posted; only the unplug produces a message.
TEST_F(DeviceMonitorTest, AMousePresentAtStartPostsNoArrivalButItsRemoval) {
    auto& system = FakeSystem::Get();
    system.AddNode(Node("/dev/hidraw2", fake::FrameInterface()));
    ASSERT_TRUE(monitor_.Start(kOurMouse, recorder_.Target()));
    system.UnplugNode("/dev/hidraw2");
    EXPECT_EQ(recorder_.WaitFor(1), (std::vector<Message>{kRemoval}));
}

// Only the vendor-page frame interface is read for events, and the 4-byte and all-zero reports
// post nothing. The expected messages show wParam as byte0<<8|byte1 and lParam as byte3<<8|byte2.
// For example, {08,01,02,01,...} gives 0x0801 and 0x0102.
TEST_F(DeviceMonitorTest, EventReportsBecomeDeviceEventMessages) {
    auto& system = FakeSystem::Get();
    system.AddNode(Node("/dev/hidraw0", fake::PointerInterface()));
    system.AddNode(Node("/dev/hidraw2", fake::FrameInterface()));
    ASSERT_TRUE(monitor_.Start(kOurMouse, recorder_.Target()));
    EXPECT_FALSE(system.InputOpen("/dev/hidraw0")) << "pointer reports are no events";
    ASSERT_TRUE(system.SendInput("/dev/hidraw2", {0x07, 0, 3, 0}));          // short: dropped
    ASSERT_TRUE(system.SendInput("/dev/hidraw2", {0, 0, 0, 0, 0, 0, 0, 0})); // idle: dropped
    ASSERT_TRUE(system.SendInput("/dev/hidraw2", {0x07, 0, 3, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(system.SendInput("/dev/hidraw2", {0x05, 0, 8, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(system.SendInput("/dev/hidraw2", {0x08, 0x01, 0x02, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(recorder_.WaitFor(3),
              (std::vector<Message>{
                  {kEventMsg, 0x0700, 3}, {kEventMsg, 0x0500, 8}, {kEventMsg, 0x0801, 0x0102}}));
}

// After the replug, the event sent on hidraw4 arrives, which shows the monitor opened the new
// node's input.
TEST_F(DeviceMonitorTest, TheEventInterfaceIsFollowedAcrossReplugs) {
    auto& system = FakeSystem::Get();
    ASSERT_TRUE(monitor_.Start(kOurMouse, recorder_.Target()));
    system.PlugNode(Node("/dev/hidraw3", fake::FrameInterface()));
    ASSERT_EQ(recorder_.WaitFor(1).size(), 1u);
    ASSERT_TRUE(system.SendInput("/dev/hidraw3", {0x07, 0, 2, 0, 0, 0, 0, 0}));
    ASSERT_EQ(recorder_.WaitFor(2).back(), (Message{kEventMsg, 0x0700, 2}));

    system.UnplugNode("/dev/hidraw3");
    ASSERT_EQ(recorder_.WaitFor(3).back(), kRemoval);
    system.PlugNode(Node("/dev/hidraw4", fake::FrameInterface()));
    ASSERT_EQ(recorder_.WaitFor(4).back(), kArrival);
    ASSERT_TRUE(system.SendInput("/dev/hidraw4", {0x08, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(recorder_.WaitFor(5).back(), (Message{kEventMsg, 0x0800, 1}));
}

// InputOpen turns false once the monitor has closed its end of the input socket.
TEST_F(DeviceMonitorTest, StopJoinsAndReleasesEverything) {
    auto& system = FakeSystem::Get();
    system.AddNode(Node("/dev/hidraw2", fake::FrameInterface()));
    ASSERT_TRUE(monitor_.Start(kOurMouse, recorder_.Target()));
    ASSERT_TRUE(system.InputOpen("/dev/hidraw2"));
    monitor_.Stop();
    EXPECT_FALSE(system.InputOpen("/dev/hidraw2"));
    monitor_.Stop(); // twice is harmless

    // Started again, it reports as before.
    ASSERT_TRUE(monitor_.Start(kOurMouse, recorder_.Target()));
    system.UnplugNode("/dev/hidraw2");
    EXPECT_EQ(recorder_.WaitFor(1), (std::vector<Message>{kRemoval}));
}

// After the second Start only the new recorder gets messages; WaitFor(0) returns the first
// recorder's list at once, and it is empty.
TEST_F(DeviceMonitorTest, StartingAgainReplacesTheRunningMonitor) {
    auto& system = FakeSystem::Get();
    system.AddNode(Node("/dev/hidraw2", fake::FrameInterface()));
    ASSERT_TRUE(monitor_.Start(kOurMouse, recorder_.Target()));
    Recorder second;
    ASSERT_TRUE(monitor_.Start(kOurMouse, second.Target()));
    system.UnplugNode("/dev/hidraw2");
    EXPECT_EQ(second.WaitFor(1), (std::vector<Message>{kRemoval}));
    monitor_.Stop();
    EXPECT_TRUE(recorder_.WaitFor(0).empty());
}

// The hook calls Stop on the monitor thread. Both messages still arrive, so that Stop returned
// without joining and the monitor kept running.
TEST_F(DeviceMonitorTest, StopFromTheCallbackIsRefusedWithoutDeadlock) {
    recorder_.on_message_ = [this] { monitor_.Stop(); };
    ASSERT_TRUE(monitor_.Start(kOurMouse, recorder_.Target()));
    auto& system = FakeSystem::Get();
    system.PlugNode(Node("/dev/hidraw3", fake::FrameInterface()));
    system.UnplugNode("/dev/hidraw3");
    EXPECT_EQ(recorder_.WaitFor(2), (std::vector<Message>{kArrival, kRemoval}));
}

// An empty MonitorTarget and a failing watch each make Start return false; Stop afterwards has
// nothing to join.
TEST_F(DeviceMonitorTest, NoThreadWithoutCallbackOrUdev) {
    EXPECT_FALSE(monitor_.Start(kOurMouse, {}));
    FakeSystem::Get().SetWatchFails();
    EXPECT_FALSE(monitor_.Start(kOurMouse, recorder_.Target()));
    monitor_.Stop();
}

} // namespace

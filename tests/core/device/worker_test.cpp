/*
 * Runs DownloadWorker against the fake device library. It checks that a queued download sends the
 * profile as it was when requested, and that only real download requests run, each reported back
 * with its request number and tally. GateSleeper stops the worker at its first pause so the test
 * can edit the live profile mid-download. Inbox gathers the worker's posted messages for the test
 * thread.
 */
#include "device/worker.h"
#include "fake_device.h"
#include "model/profile_defaults.h"

#include <condition_variable>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace mousecfg {
namespace {

using testing::Fake;
using testing::FakeFunctions;
using testing::ResetFake;

// Holds the first pause of a download until the test opens the gate, so the
// test can act while the worker is in the middle of a download.
class GateSleeper final : public Sleeper {
  public:
    // Only the first call blocks, until Open. Later calls return at once, so the rest of the
    // download runs without pauses.
    void SleepMs(int) override {
        std::unique_lock lock(mutex_);
        if (held_) {
            return;
        }
        held_ = true;
        changed_.notify_all();
        // Waking the test first lets it edit while the worker waits here.
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        // Returns once the worker is parked in its first pause.
        changed_.wait(lock, [this] { return held_; });
    }
    void Open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool open_ = false;
};

// What the worker reported back, as the window's message handler sees it.
struct Inbox {
    struct Message {
        unsigned msg;
        uintptr_t wparam;
        intptr_t lparam;
        bool operator==(const Message&) const = default;
    };

    static void Post(void* ctx, unsigned msg, uintptr_t wparam, intptr_t lparam) {
        auto* inbox = static_cast<Inbox*>(ctx);
        {
            const std::lock_guard lock(inbox->mutex);
            inbox->messages.push_back({msg, wparam, lparam});
        }
        inbox->arrived.notify_all();
    }
    std::vector<Message> WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        // Once at least COUNT messages have arrived, returns a copy of every message so far. The
        // wait has no time bound.
        arrived.wait(lock, [&] { return messages.size() >= count; });
        return messages;
    }

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Message> messages;
};

DeviceDescription Description() {
    DeviceDescription d;
    // Sensor 3335 matches the default profiles the tests build.
    d.sensor_id = 3335;
    d.lift_off_supported = true;
    return d;
}

class WorkerThreads : public ::testing::Test {
  protected:
    // The fake's call record is cleared before each test.
    void SetUp() override { ResetFake(); }

    const DeviceDescription description_ = Description();
    const DeviceLibrary library_ = DeviceLibrary::Bind(FakeFunctions(), "fake");
    RecordingPointerSettings pointer_;
    Inbox inbox_;
};

TEST_F(WorkerThreads, EditsDuringADownloadDoNotReachItsFrames) {
    ProfileRecord live = MakeDefaultRecord(3335);
    std::vector<std::string> expected;
    {
        RecordingSleeper sleeper;
        DeviceLink link(library_, description_, sleeper);
        // This reference download runs directly, with last equal to the profile so no pointer
        // setting is sent. Its calls are what the worker must repeat.
        std::optional<ProfileRecord> last = live;
        DownloadSettings({link, description_, pointer_}, live, last);
        expected = Fake().Calls();
        ResetFake();
    }

    GateSleeper gate;
    DeviceLink link(library_, description_, gate);
    {
        DownloadWorker worker({link, description_, pointer_}, &live, Inbox::Post, &inbox_);
        // Request numbers start at 1.
        EXPECT_EQ(worker.RequestDownload(live), 1u);
        gate.WaitUntilHeld();
        // The UI thread goes on editing the current profile meanwhile.
        live.light_color = 0x00123456;
        // These edits to the colour, a DPI stage and a button come after the snapshot was taken.
        live.dpi_value[7] = 300;
        live.buttons[2].action_id = 10;
        gate.Open();
        // The first message is the finished report; the worker ends with the block.
        inbox_.WaitFor(1);
    }
    EXPECT_EQ(Fake().Calls(), expected);
    EXPECT_TRUE(pointer_.calls().empty()); // same pointer settings as LastApplied
}

TEST_F(WorkerThreads, OnlyDownloadRequestsRunAndEachReportsBack) {
    RecordingSleeper sleeper;
    DeviceLink link(library_, description_, sleeper);
    const ProfileRecord profile = MakeDefaultRecord(3335);
    DownloadWorker worker({link, description_, pointer_}, nullptr, Inbox::Post, &inbox_);
    // None of these three starts a download: a nonzero wParam, a zero one with no pending
    // snapshot, and another message number. No report is posted for them.
    worker.PostThreadMessage(kMsgStartDownload, 1, 0); // wParam not 0
    worker.PostThreadMessage(kMsgStartDownload, 0, 0); // no snapshot to send
    worker.PostThreadMessage(kMsgStartDownload + 1, 0, 0);
    EXPECT_EQ(worker.RequestDownload(profile), 1u);
    EXPECT_EQ(worker.RequestDownload(profile), 2u);
    const auto messages = inbox_.WaitFor(2);
    // Each report carries wParam 0 and the request number in lParam.
    EXPECT_EQ(messages, (std::vector<Inbox::Message>{{kMsgDownloadFinished, 0, 1},
                                                     {kMsgDownloadFinished, 0, 2}}));
    // The default profile takes 17 frames and 8 packets.
    EXPECT_EQ(worker.LastTally().frames, 17);
    EXPECT_EQ(worker.LastTally().packets, 8);
    // Each request's own tally, taken once.
    ASSERT_TRUE(worker.TakeTally(1).has_value());
    // A tally is removed when taken; request 3 was never made.
    EXPECT_EQ(worker.TakeTally(1), std::nullopt);
    EXPECT_EQ(worker.TakeTally(2)->frames, 17);
    EXPECT_EQ(worker.TakeTally(3), std::nullopt);
    // Unknown host state: the first download applies all four, the second none.
    EXPECT_EQ(pointer_.calls().size(), 4u);
}

} // namespace
} // namespace mousecfg

// The device link against the simulated mouse: the real plug-in loaded with
// dlopen, its firmware unscrambling and checking every frame, and its trace
// showing the bytes as they crossed the interface.

#include "core/config/temp_folder.h"
#include "device/device_connection.h"
#include "device/device_session.h"
#include "device/device_status.h"
#include "device/status_exchange.h"
#include "fake_device.h"
#include "model/profile_defaults.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdlib.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mousecfg {
namespace {

using ::testing::ElementsAre;
using testing::Hex;
using ::testing::IsEmpty;

// These are the mouse's key as environment text and the program's FrameKey. Both hold the same six
// characters, and frames pass the firmware's check only when the two agree.
constexpr char kKeyText[] = "Qv4#tZ";
constexpr FrameKey kKey = {'Q', 'v', '4', '#', 't', 'Z'};

// One posted message; lparam is not kept.
struct Message {
    unsigned msg;
    uintptr_t wparam;
};

// Collects the plug-in's messages (from any thread) for the test thread to
// handle, as the window's message queue does.
class MessageQueue {
  public:
    // CTX is the MessageQueue handed to the plug-in, and the lock covers calls that come from
    // another thread.
    static void Post(void* ctx, unsigned msg, uintptr_t wparam, intptr_t) {
        auto* queue = static_cast<MessageQueue*>(ctx);
        std::lock_guard lock(queue->mutex_);
        queue->messages_.push_back({msg, wparam});
        queue->posted_.notify_all();
    }

    std::vector<Message> Take() {
        std::lock_guard lock(mutex_);
        // Swaps the whole batch out under the lock, so a message posted while the test handles
        // this batch waits for the next Take.
        return std::exchange(messages_, {});
    }

    // Waits until a message is there; the bound only keeps a broken plug-in
    // from hanging the test run.
    bool WaitForOne() {
        std::unique_lock lock(mutex_);
        // Returns false only if ten seconds pass with the queue still empty. The message stays
        // queued for Take.
        return posted_.wait_for(lock, std::chrono::seconds(10),
                                [this] { return !messages_.empty(); });
    }

  private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<Message> messages_;
};

class VirtualMouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol at load time. This handle serves only the VMouse_ control
        // functions; the program side goes through library_.
        handle_ = dlopen(MOUSECFG_VIRTUAL_MOUSE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        reset_ = reinterpret_cast<void (*)()>(dlsym(handle_, "VMouse_Reset"));
        control_ = reinterpret_cast<int (*)(const char*)>(dlsym(handle_, "VMouse_Control"));
        bad_frames_ = reinterpret_cast<unsigned (*)()>(dlsym(handle_, "VMouse_BadFrameCount"));
        ASSERT_TRUE(reset_ && control_ && bad_frames_);
        // library_ was loaded when the fixture was built, before SetUp ran.
        ASSERT_TRUE(library_.present()) << library_.absence_reason();
        // Variables left by the shell or by an earlier test would otherwise change how the mouse
        // powers on.
        for (const char* name : kVariables) {
            unsetenv(name);
        }
        // Each test traces into its own temporary folder.
        setenv("VMOUSE_TRACE", (folder_.path() / "trace").c_str(), 1);
        description_.vendor_id = 0x3A7C;
        description_.product_id = 0x51E2;
        description_.expected_firmware_high = 1;
        description_.expected_firmware_low = 2;
        // Firmware checking stays off unless a test turns it on.
        description_.firmware_check_on = false;
    }

    void TearDown() override {
        // reset_ is null when SetUp stopped before the lookups succeeded.
        if (reset_ != nullptr) {
            for (const char* name : kVariables) {
                unsetenv(name);
            }
            reset_(); // stops the monitor and closes the trace
        }
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }

    // Powers the mouse on with the environment set so far; the program side
    // scrambles with KEY when given.
    void PowerOn(const char* key = nullptr) {
        setenv("VMOUSE_KEY", key != nullptr ? key : "", 1); // empty: plain, whatever Data.ini says
        if (key != nullptr) {
            description_.scramble_on = true;
            description_.scramble_key = kKey;
        }
        reset_();
        // The link is built before the connection, which is given a reference to it.
        link_.emplace(library_, description_, sleeper_);
        connection_.emplace(*link_, description_);
    }

    StartOutcome Start() {
        const StartOutcome outcome = connection_->OpenDeviceAtStart(&MessageQueue::Post, &queue_);
        // Pauses taken while starting are dropped, so later checks see only their own.
        sleeper_.clear();
        return outcome;
    }

    // Handles every queued presence message as the window would.
    std::vector<PresenceChange> Dispatch() {
        std::vector<PresenceChange> changes;
        for (const Message& m : queue_.Take()) {
            // Other messages are dropped, not handled.
            if (m.msg == kMsgDevicePresence) {
                changes.push_back(connection_->OnDevicePresence(m.wparam));
            }
        }
        return changes;
    }

    // The trace lines without their time stamps.
    std::vector<std::string> Trace() const {
        std::ifstream file(folder_.path() / "trace");
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            // A line with no space is kept whole, since npos + 1 wraps to 0.
            lines.push_back(line.substr(line.find(' ') + 1));
        }
        return lines;
    }

    // Gives the bytes the trace shows for FRAME: scrambled with kKey when SCRAMBLED, unchanged
    // otherwise.
    static Frame Wire(Frame frame, bool scrambled) {
        if (scrambled) {
            ScrambleFrame(frame, kKey);
        }
        return frame;
    }

    static constexpr const char* kVariables[] = {
        "VMOUSE_TRACE",   "VMOUSE_KEY",     "VMOUSE_FIRMWARE", "VMOUSE_STATUS",
        "VMOUSE_PRESENT", "VMOUSE_CONTROL", "VMOUSE_STATE"};

    testing::TempFolder folder_;
    void* handle_ = nullptr;
    void (*reset_)() = nullptr;
    int (*control_)(const char*) = nullptr;
    unsigned (*bad_frames_)() = nullptr;
    const DeviceLibrary library_ = DeviceLibrary::Load(MOUSECFG_VIRTUAL_MOUSE);
    DeviceDescription description_;
    RecordingSleeper sleeper_;
    MessageQueue queue_;
    std::optional<DeviceLink> link_;
    std::optional<DeviceConnection> connection_;
};

TEST_F(VirtualMouseTest, StartExchangesFramesTheFirmwareAcceptsWithAndWithoutKey) {
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        // reset_ at the end of each pass closes the trace, so the file can be removed to start a
        // fresh one.
        std::filesystem::remove(folder_.path() / "trace");
        // Firmware 0102 matches expected_firmware_high 1 and low 2. The six status bytes come back
        // as the payload of a 0x8B frame.
        setenv("VMOUSE_FIRMWARE", "0102", 1);
        setenv("VMOUSE_STATUS", "0a0b0c0d0e0f", 1);
        description_.firmware_check_on = true;
        PowerOn(scrambled ? kKeyText : nullptr);
        FrameReply status;
        connection_->SetStatusExchange(
            [&status](DeviceLink& link) { status = ReadDeviceStatus(link); });
        sleeper_.clear();
        // This is called directly rather than through Start, so the start's pauses are still there
        // to check.
        const StartOutcome outcome = connection_->OpenDeviceAtStart(&MessageQueue::Post, &queue_);

        EXPECT_TRUE(outcome.present);
        ASSERT_TRUE(outcome.firmware.has_value());
        EXPECT_EQ(outcome.firmware->match, FirmwareMatch::kMatch);
        EXPECT_TRUE(status.ok);
        EXPECT_EQ(status.frame, BuildFrame(0x8B, {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
        EXPECT_EQ(bad_frames_(), 0u);
        EXPECT_THAT(sleeper_.pauses(), ElementsAre(kFirmwareQueryPauseMs, kFirmwareQueryPauseMs));

        // A GET line holds the request frame, the reply and the result 1, each as it crossed the
        // interface.
        const std::string get_status = "GET " + Hex(Wire(BuildFrame(0x8B), scrambled)) + " " +
                                       Hex(Wire(status.frame, scrambled)) + " 1";
        const std::string get_version = "GET " + Hex(Wire(Frame{0x80}, scrambled)) + " " +
                                        Hex(Wire(BuildFrame(0x80, {1, 2}), scrambled)) + " 1";
        // The open order is identity, monitor, feature, then report. After that the status
        // exchange (0x83 request, 0x8B read) comes before the version query (0x80).
        EXPECT_THAT(
            Trace(),
            ElementsAre("SET_VIDPID 3a7c 51e2", "OPEN_MONITOR", "OPEN_FEATURE", "OPEN_REPORT 1",
                        "SET " + Hex(Wire(BuildFrame(0x83), scrambled)) + " 1", get_status,
                        "SET " + Hex(Wire(BuildFrame(0x80), scrambled)) + " 1", get_version));
        reset_();
    }
}

TEST_F(VirtualMouseTest, FramesUnderAnotherKeyAreRejectedByTheFirmware) {
    // The mouse unscrambles with another key, so the frame fails its check and counts as bad.
    PowerOn("Zt#4vQ"); // the program holds Qv4#tZ
    Start();
    link_->SendFrame(0x02, {1});
    EXPECT_EQ(bad_frames_(), 1u);
}

TEST_F(VirtualMouseTest, RefusedFrameSkipsThePauseAndPacketsTravelRaw) {
    PowerOn(kKeyText);
    Start();
    // Makes the next SET fail; 1 means the command was accepted.
    ASSERT_EQ(control_("fail set 1"), 1);
    EXPECT_FALSE(link_->SendFrame(0x02, {1}));
    // A refused frame gets no pause; the accepted one gets exactly one.
    EXPECT_THAT(sleeper_.pauses(), IsEmpty());
    EXPECT_TRUE(link_->SendFrame(0x02, {2}));
    EXPECT_THAT(sleeper_.pauses(), ElementsAre(kAcceptedFramePauseMs));

    DataPacket packet{};
    packet[0] = 0x5A;
    EXPECT_TRUE(link_->WritePacket(packet));
    // The packet is traced byte for byte even with a key set, because only frames are scrambled.
    EXPECT_EQ(Trace().back(), "WRITE " + Hex(packet) + " 1");
}

TEST_F(VirtualMouseTest, PresenceStateTableThroughTheControlChannel) {
    // The mouse is absent at power-on, so the test starts in kNoDeviceAtStart.
    setenv("VMOUSE_PRESENT", "0", 1);
    PowerOn();
    EXPECT_FALSE(Start().present);
    EXPECT_EQ(connection_->connection_state(), ConnectionState::kNoDeviceAtStart);
    int exchanges = 0;
    connection_->SetStatusExchange([&exchanges](DeviceLink&) { ++exchanges; });
    const auto after_start = Trace().size();

    struct Step {
        const char* commands;
        std::vector<PresenceChange> changes;
        ConnectionState state;
    };
    using PC = PresenceChange;
    using CS = ConnectionState;
    // Each step sends its control commands, dispatches the queued presence messages and checks
    // what changed. The steps run in order, each from the state the previous one left.
    const Step steps[] = {
        {"plug", {PC::kArrived}, CS::kConnected},
        {"plug", {PC::kNone}, CS::kConnected}, // a second arrival in a row does nothing
        {"unplug", {PC::kRemoved}, CS::kRemoved},
        {"unplug", {PC::kNone}, CS::kRemoved},
        {"fail open 1\nplug", {PC::kArrivalFailed}, CS::kRemoved},
        {"plug", {PC::kArrived}, CS::kConnected},
    };
    for (const Step& step : steps) {
        std::istringstream lines(step.commands);
        for (std::string line; std::getline(lines, line);) {
            ASSERT_EQ(control_(line.c_str()), 1) << line;
        }
        EXPECT_THAT(Dispatch(), ::testing::ElementsAreArray(step.changes)) << step.commands;
        EXPECT_EQ(connection_->connection_state(), step.state) << step.commands;
    }
    // Only the two successful arrivals ran the status exchange.
    EXPECT_EQ(exchanges, 2);
    // There are three arrival pauses: both successful arrivals and the failed one. The repeated
    // plug and the removals add none.
    EXPECT_EQ(sleeper_.pauses(), std::vector<int>(3, kArrivalPauseMs));
    const auto trace = Trace();
    // The failed open shows as OPEN_REPORT 0 with no close after it; a removal closes the feature
    // device, then the report device.
    EXPECT_THAT(
        std::vector<std::string>(trace.begin() + static_cast<long>(after_start), trace.end()),
        ElementsAre("OPEN_FEATURE", "OPEN_REPORT 1", "CLOSE_FEATURE", "CLOSE_REPORT",
                    "OPEN_FEATURE", "OPEN_REPORT 0", "OPEN_FEATURE", "OPEN_REPORT 1"));
}

TEST_F(VirtualMouseTest, RemovalWrittenToTheControlFifoReachesTheConnection) {
    const auto fifo = folder_.path() / "control";
    setenv("VMOUSE_CONTROL", fifo.c_str(), 1);
    PowerOn();
    ASSERT_TRUE(Start().present);
    // With O_NONBLOCK, POSIX open of a FIFO for writing fails when no reader has it open, so
    // success shows the plug-in is listening.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "unplug\n", 7), 7);
    ::close(writer);
    // The removal is posted from another thread, so the test waits for it.
    ASSERT_TRUE(queue_.WaitForOne());
    EXPECT_THAT(Dispatch(), ElementsAre(PresenceChange::kRemoved));
    EXPECT_FALSE(connection_->usable());
    EXPECT_FALSE(link_->SendFrame(0x02, {1}));
}

// The window's start: the status exchange and firmware query run on a thread
// of their own while a download is asked for at once, which must not come
// first on the wire.
TEST_F(VirtualMouseTest, ABackgroundStartExchangeComesBeforeADownloadAskedAtOnce) {
    setenv("VMOUSE_FIRMWARE", "0102", 1);
    description_.firmware_check_on = true;
    PowerOn();
    // Exposes the simulated mouse as Torvane.so in the folder that MOUSECFG_HOME points to, for
    // BindLibrary.
    std::filesystem::create_symlink(MOUSECFG_VIRTUAL_MOUSE, folder_.path() / "Torvane.so");
    setenv("MOUSECFG_HOME", folder_.path().c_str(), 1);
    std::optional<StartOutcome> outcome; // the exchange thread's, read after it ended
    {
        DeviceSession session(description_, &MessageQueue::Post, &queue_);
        session.SetStatusExchange(MakeStatusExchange([] { return 1; }));
        session.StartWorker(nullptr);
        session.BindLibrary();
        // The start exchange runs on its own thread and reports its outcome through this callback.
        ASSERT_TRUE(session.OpenDeviceAtStartInBackground(
            [&outcome](const StartOutcome& result) { outcome = result; }));
        // The download is asked for at once, while the start exchange may still be running.
        session.RequestDownload(MakeDefaultRecord(3335));
        bool finished = false;
        // The loop ends on the finished message, or when a wait times out, which the assert below
        // turns into a failure.
        while (!finished && queue_.WaitForOne()) {
            for (const Message& m : queue_.Take()) {
                finished = finished || m.msg == kMsgDownloadFinished;
            }
        }
        ASSERT_TRUE(finished);
        // The session is destroyed at the end of the block, before MOUSECFG_HOME is unset.
        session.WaitForExchange();
    }
    unsetenv("MOUSECFG_HOME");
    ASSERT_TRUE(outcome && outcome->firmware);
    EXPECT_EQ(outcome->firmware->match, FirmwareMatch::kMatch);
    const std::vector<std::string> trace = Trace();
    const auto starts = [](const char* prefix) {
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
    };
    const auto version_read = std::find_if(trace.begin(), trace.end(), starts("GET 80"));
    const auto last_status_read = std::find_if(trace.rbegin(), trace.rend(), starts("SET 83"));
    ASSERT_NE(version_read, trace.end());
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), starts("SET 83")), 2);
    // The reverse distance minus one is the forward index. For example, in 10 lines with the last
    // SET 83 at index 7, rend − it is 8, and less 1 gives 7. The first version read must come
    // before that line.
    EXPECT_LT(version_read - trace.begin(), trace.rend() - last_status_read - 1);
}

} // namespace
} // namespace mousecfg

// The control channel: FIFO commands become the callbacks a real mouse
// causes, and injected faults make the link fail as a flaky one would.

#include "vmouse_harness.h"

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace vmouse_test {
namespace {

class Recorder {
  public:
    static void Callback(void* ctx, unsigned msg, uintptr_t wparam, intptr_t lparam) {
        auto* self = static_cast<Recorder*>(ctx);
        std::lock_guard lock(self->mutex_);
        self->posted_.push_back({msg, wparam, lparam});
        self->changed_.notify_all();
    }

    // Waits for `count` messages; the timeout only keeps a broken build from hanging.
    std::vector<Posted> WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return posted_.size() >= count; });
        return posted_;
    }

    std::vector<Posted> Snapshot() {
        std::lock_guard lock(mutex_);
        return posted_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Posted> posted_;
};

void WriteAll(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

class ControlTest : public VMouseTest {
  protected:
    void OpenMonitorWithFifo() {
        Configure({{"VMOUSE_CONTROL", control_path_.string()}});
        Attach();
        Plugin().open_monitor(&Recorder::Callback, &recorder_, 1325, 1326);
    }

    Recorder recorder_;
};

TEST_F(ControlTest, FifoCommandsPostPresenceAndDeviceEvents) {
    OpenMonitorWithFifo();
    struct stat info {};
    ASSERT_EQ(::stat(control_path_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "made when missing";

    int fd = ::open(control_path_.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    WriteAll(fd, "stage 3\nra"); // a line may arrive in pieces
    WriteAll(fd, "te 4\nbogus\n  mode 2\r\nrate 5\nunplug\nstage 2\nplug\nplug\n");
    ::close(fd);
    // Writers come and go; the reader must neither stop nor spin on end-of-file.
    fd = ::open(control_path_.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    WriteAll(fd, "stage 1\n");
    ::close(fd);

    const std::vector<Posted> expected = {
        {1325, 0x0700, 3}, {1325, 0x0500, 4}, {1325, 0x0800, 2}, {1325, 0x0500, 5},
        {1326, 0, 0},      {1326, 1, 0},      {1326, 1, 0},      {1325, 0x0700, 1},
    };
    EXPECT_EQ(recorder_.WaitFor(expected.size()), expected);
    Plugin().close_monitor();

    // Rate 5 is posted (the program must ignore it) but the firmware keeps 4;
    // stage 2 came while unplugged and did nothing.
    EXPECT_EQ(StateValue("dpi_stage"), "1");
    EXPECT_EQ(StateValue("report_rate"), "4");
    EXPECT_EQ(StateValue("button_mode"), "2");
    EXPECT_EQ(StateValue("bad_control_lines"), "1");
    EXPECT_EQ(StateValue("present"), "true");
    EXPECT_EQ(StateValue("report_open"), "false") << "unplugging closed the handles";
}

TEST_F(ControlTest, ClosingTheMonitorStopsReaderAndCallbacks) {
    OpenMonitorWithFifo();
    Plugin().close_monitor();
    // No reader any more: a non-blocking writer cannot open the FIFO.
    const int fd = ::open(control_path_.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_LT(fd, 0);
    if (fd >= 0) {
        ::close(fd);
    }
    EXPECT_EQ(Plugin().control("stage 2"), 1);
    EXPECT_TRUE(recorder_.Snapshot().empty());
    Plugin().close_monitor(); // twice is harmless
}

TEST_F(ControlTest, CallbackMayCallBackIntoTheLibrary) {
    struct Reopener {
        static void Callback(void*, unsigned msg, uintptr_t wparam, intptr_t) {
            if (msg == 1326 && wparam == 1) {
                Plugin().open_feature();
                Plugin().open_report();
            }
        }
    };
    Configure({{"VMOUSE_PRESENT", "0"}});
    Plugin().open_monitor(&Reopener::Callback, nullptr, 1325, 1326);
    EXPECT_EQ(Plugin().open_report(), 0) << "absent at start";
    EXPECT_EQ(Plugin().control("plug"), 1);
    EXPECT_EQ(StateValue("report_open"), "true");
    EXPECT_EQ(Send(Frame{0x0B, 0x04}), 1);
}

// Each injected fault fails the next COUNT calls of its kind, then the link works again.
TEST_F(ControlTest, InjectedFaultsFailTheNextCalls) {
    const auto set = [this] { return Send(Frame{0x0B, 0x02}); };
    const auto get = [this] {
        Frame reply{};
        return Query(Frame{0x80}, reply) ? 1 : 0;
    };
    const auto write = [this] { return Write(Packet{}); };
    const auto open = [] { return Plugin().open_feature() + Plugin().open_report(); };
    const auto any = [&] { return set() + get() + write() + open(); };
    struct Case {
        const char* command;
        std::function<int()> call;
        std::vector<int> results;
    };
    const Case cases[] = {
        {"fail set 2", set, {0, 0, 1}},
        {"fail get 1", get, {0, 1}},
        {"fail write 3", write, {0, 0, 0, 1}},
        {"fail open 1", open, {0, 2}}, // both opens fail once, then both succeed
        {"delay 1", set, {1, 1}},
        {"unplug", any, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Configure({});
        Attach();
        ASSERT_EQ(Plugin().control(c.command), 1);
        for (size_t i = 0; i < c.results.size(); ++i) {
            EXPECT_EQ(c.call(), c.results[i]) << "call " << i;
        }
    }
}

TEST_F(ControlTest, OnlyWellFormedLinesAreCommands) {
    const std::pair<const char*, int> lines[] = {
        {"plug", 1},         {"unplug", 1},      {"stage 3", 1},
        {" \tmode 2 \r", 1}, {"rate 65535", 1},  {"fail write 0", 1},
        {"fail open 7", 1},  {"delay 0", 1},     {"", 0},
        {"stage", 0},        {"stage x", 0},     {"stage 3 4", 0},
        {"stage -1", 0},     {"stage 65536", 0}, {"fail jump 1", 0},
        {"fail set", 0},     {"delay 60001", 0}, {"PLUG", 0},
        {"plug 1", 0},       {"stage 3x", 0},
    };
    for (const auto& [line, understood] : lines) {
        EXPECT_EQ(Plugin().control(line), understood) << '"' << line << '"';
    }
    EXPECT_EQ(Plugin().control(nullptr), 0);
}

} // namespace
} // namespace vmouse_test

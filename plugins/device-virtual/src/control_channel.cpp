/*
 * Feeds control lines from a named FIFO to a handler on a background thread. Start creates the
 * FIFO if needed, opens it for reading together with a keepalive writer and a wake pipe, and
 * starts ReadLoop; the loop polls both, splits what the FIFO delivers into lines and calls the
 * handler for each complete one. Stop sets the stopped flag, writes one byte to the wake pipe and
 * joins the thread. The Pipes object is shared between channel and thread, so its descriptors stay
 * open until both have let go.
 */
#include "control_channel.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vmouse {
namespace {

// A line longer than this is not a command; it is dropped whole.
constexpr size_t kMaxLineLength = 256;

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// An existing path counts only if it is a FIFO; a missing one is created with mode 0600, and
// EEXIST covers another process creating it in between.
bool EnsureFifo(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISFIFO(info.st_mode);
    }
    return errno == ENOENT && (::mkfifo(path.c_str(), 0600) == 0 || errno == EEXIST);
}

// Splits the byte stream into lines and hands each complete one on.
class LineSplitter {
  public:
    LineSplitter(const ControlChannel::LineHandler& on_line, const std::atomic<bool>& stopped)
        : on_line_(on_line), stopped_(stopped) {}

    // A partial line is kept across calls until its newline arrives. A 300-byte line keeps its
    // first 256 bytes, sets overlong_ and is dropped whole at the newline; a CR stays in the line
    // for the parser to skip.
    void Feed(const char* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (bytes[i] == '\n') {
                // Checking stopped_ per line keeps the rest of a buffer from reaching the handler
                // once Stop has begun.
                if (!overlong_ && !stopped_) {
                    on_line_(line_);
                }
                line_.clear();
                overlong_ = false;
            } else if (line_.size() < kMaxLineLength) {
                line_.push_back(bytes[i]);
            } else {
                overlong_ = true;
            }
        }
    }

  private:
    // References only: the handler and flag must outlive the splitter, which ReadLoop ensures
    // through its captured handler and shared Pipes.
    const ControlChannel::LineHandler& on_line_;
    const std::atomic<bool>& stopped_;
    std::string line_;
    bool overlong_ = false;
};

} // namespace

struct ControlChannel::Pipes {
    int fifo_read = -1;
    int fifo_keepalive = -1; // our own writer: no end-of-file when writers come and go
    int wake_read = -1;
    int wake_write = -1;
    std::atomic<bool> stopped = false; // no line is handled once set

    ~Pipes() {
        CloseIfOpen(fifo_read);
        CloseIfOpen(fifo_keepalive);
        CloseIfOpen(wake_read);
        CloseIfOpen(wake_write);
    }

    // The FIFO is opened for reading first because a non-blocking write-only open fails when no
    // reader exists. On any failure the destructor closes what was opened.
    bool Open(const std::string& path) {
        int wake[2];
        if (!EnsureFifo(path) || ::pipe2(wake, O_CLOEXEC) != 0) {
            return false;
        }
        wake_read = wake[0];
        wake_write = wake[1];
        fifo_read = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifo_read < 0) {
            return false;
        }
        fifo_keepalive = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fifo_keepalive >= 0;
    }
};

ControlChannel::~ControlChannel() {
    Stop();
}

// Any earlier reader is stopped first, so a second Start replaces it. pipes_ is set only after
// every open succeeded, and the thread takes its own shared copy.
bool ControlChannel::Start(const std::string& fifo_path, LineHandler on_line) {
    Stop();
    auto pipes = std::make_shared<Pipes>();
    if (!pipes->Open(fifo_path)) {
        return false;
    }
    pipes_ = pipes;
    thread_ = std::thread([pipes, handler = std::move(on_line)] { ReadLoop(pipes, handler); });
    return true;
}

void ControlChannel::Stop() {
    if (pipes_) {
        // Set before the wake byte so no line is handled after this point even if the loop is
        // mid-buffer.
        pipes_->stopped = true;
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(pipes_->wake_write, &wake, 1);
    }
    if (thread_.joinable()) {
        // When Stop runs on the reader thread itself, as from inside the handler, joining would
        // wait on itself; the thread is detached and ends on its own, still holding its Pipes.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }
    pipes_.reset();
}

// Blocks in poll without timeout; returns when the wake pipe becomes readable, when poll or read
// fail other than by EINTR or EAGAIN, or on POLLERR/POLLNVAL on the FIFO.
void ControlChannel::ReadLoop(const std::shared_ptr<Pipes>& pipes, const LineHandler& on_line) {
    LineSplitter splitter(on_line, pipes->stopped);
    pollfd watched[2] = {{pipes->fifo_read, POLLIN, 0}, {pipes->wake_read, POLLIN, 0}};
    char buffer[512];
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The wake pipe is checked before the FIFO, so data still waiting after Stop is never
        // read.
        if (watched[1].revents != 0) {
            return;
        }
        if (watched[0].revents & (POLLERR | POLLNVAL)) {
            return;
        }
        const ssize_t count = ::read(pipes->fifo_read, buffer, sizeof buffer);
        // A zero count is not treated as end of file; thanks to the keepalive writer a departing
        // writer does not end the loop.
        if (count > 0) {
            splitter.Feed(buffer, static_cast<size_t>(count));
        } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
    }
}

} // namespace vmouse

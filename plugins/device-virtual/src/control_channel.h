#pragma once
// Reads control lines from a FIFO on a thread of its own. The FIFO is made
// when it does not exist; the reader also holds a write end open so the FIFO
// never reports end-of-file between two writers. Stop() wakes the thread
// through a self-pipe, so it never hangs on an idle FIFO.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace vmouse {

class ControlChannel {
  public:
    using LineHandler = std::function<void(std::string_view line)>;

    ControlChannel() = default;
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    // False (and no thread) when the path cannot be made or opened as a FIFO.
    bool Start(const std::string& fifo_path, LineHandler on_line);
    // Idempotent. From the channel's own thread (a handler stopping the
    // monitor) the thread is let go instead of joined.
    void Stop();

  private:
    struct Pipes; // the FIFO and self-pipe descriptors, shared with the thread

    static void ReadLoop(const std::shared_ptr<Pipes>& pipes, const LineHandler& on_line);

    std::shared_ptr<Pipes> pipes_;
    std::thread thread_;
};

} // namespace vmouse

#pragma once
// The hook's thread: its own X connection, XInput2 raw key and button events
// of every master device (the whole desktop, whichever window has the focus),
// each turned into a report for the Reporter. A held key's repeats are
// dropped here: only its first press is reported.

#include "reports.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace hookx11 {

class XInputThread {
  public:
    explicit XInputThread(Reporter& reporter) : reporter_(reporter) {}
    ~XInputThread() { Stop(); }
    XInputThread(const XInputThread&) = delete;
    XInputThread& operator=(const XInputThread&) = delete;

    // Starts the thread unless it runs, and returns once it listens (or has
    // given up: no X display, no XInput 2).
    void Start();
    // Ends the thread and waits for it.
    void Stop();

  private:
    void Run(int wake_fd);
    void Ready(bool listening);

    Reporter& reporter_;
    std::mutex control_; // Start and Stop
    std::thread thread_;
    int wake_[2] = {-1, -1};

    std::mutex ready_mutex_;
    std::condition_variable ready_changed_;
    bool ready_ = false;
};

// Debug output of the plug-in (stderr with MOUSECFG_DEBUG=1).
void Trace(const std::string& text);

} // namespace hookx11

#include "x_input.h"

#include "x_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <bitset>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace hookx11 {
namespace {

// The XInput version whose raw events reach every client, grabs or not.
constexpr int kXiMajor = 2;
constexpr int kXiMinor = 2;

bool Listen(Display* display, int& opcode) {
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        Trace("hook: the X server has no XInput extension");
        return false;
    }
    int major = kXiMajor;
    int minor = kXiMinor;
    if (XIQueryVersion(display, &major, &minor) != Success || major < kXiMajor) {
        Trace("hook: the X server has no XInput 2");
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False);
    return true;
}

// Turns raw events into reports; remembers which keys are down.
class RawEvents {
  public:
    RawEvents(Display* display, Reporter& reporter) : display_(display), reporter_(reporter) {}

    void Handle(int type, const XIRawEvent& raw) {
        switch (type) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            Key(static_cast<unsigned>(raw.detail), type == XI_RawKeyPress);
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease:
            if (auto report = ButtonReport(raw.detail, type == XI_RawButtonPress)) {
                reporter_.Send(Channel::kMouse, *report);
            }
            break;
        default:
            break;
        }
    }

  private:
    void Key(unsigned keycode, bool press) {
        if (keycode >= down_.size()) {
            return;
        }
        if (press && down_.test(keycode)) {
            return; // a repeat of a held key
        }
        down_.set(keycode, press);
        const ServerKeymap keymap(display_); // the layout in force now
        if (auto report = KeyReport(keymap.VirtualKey(keycode), press)) {
            reporter_.Send(Channel::kKeyboard, *report);
        }
    }

    Display* display_;
    Reporter& reporter_;
    std::bitset<256> down_;
};

} // namespace

void Trace(const std::string& text) {
    const char* debug = std::getenv("MOUSECFG_DEBUG");
    if (debug != nullptr && std::strcmp(debug, "1") == 0) {
        std::fprintf(stderr, "%s\r\n", text.c_str());
    }
}

void XInputThread::Start() {
    std::lock_guard lock(control_);
    if (thread_.joinable()) {
        return;
    }
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        Trace("hook: no wake-up pipe");
        return;
    }
    {
        std::lock_guard ready(ready_mutex_);
        ready_ = false;
    }
    thread_ = std::thread([this, fd = wake_[0]] { Run(fd); });
    std::unique_lock ready(ready_mutex_);
    ready_changed_.wait(ready, [this] { return ready_; });
}

void XInputThread::Stop() {
    std::lock_guard lock(control_);
    if (!thread_.joinable()) {
        return;
    }
    const char wake = 1;
    (void)!write(wake_[1], &wake, 1);
    thread_.join();
    close(wake_[0]);
    close(wake_[1]);
    wake_[0] = wake_[1] = -1;
}

void XInputThread::Ready(bool listening) {
    if (!listening) {
        Trace("hook: no input is reported");
    }
    std::lock_guard lock(ready_mutex_);
    ready_ = true;
    ready_changed_.notify_all();
}

void XInputThread::Run(int wake_fd) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        Trace("hook: cannot open the X display");
        Ready(false);
        return;
    }
    int opcode = 0;
    if (!Listen(display, opcode)) {
        XCloseDisplay(display);
        Ready(false);
        return;
    }
    Ready(true);
    RawEvents events(display, reporter_);
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake_fd, POLLIN, 0}};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type == GenericEvent && cookie.extension == opcode &&
                XGetEventData(display, &cookie)) {
                events.Handle(cookie.evtype, *static_cast<const XIRawEvent*>(cookie.data));
                XFreeEventData(display, &cookie);
            }
        }
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP)) != 0) {
            break;
        }
    }
    XCloseDisplay(display);
}

} // namespace hookx11

// The exports of hook_abi.h. Reports flow on the plug-in's thread while a
// hook is installed and switched on; the thread runs while any hook is
// installed.

#include "macros/hook_abi.h"
#include "reports.h"
#include "x_input.h"
#include "x_keyboard.h"

#include <X11/Xlib.h>
#include <mutex>

namespace hookx11 {
namespace {

class Hook {
  public:
    void Install(Channel channel, HookMessageCallback callback, void* ctx) {
        reporter_.Install(channel, callback, ctx);
        thread_.Start();
    }
    void Enable(Channel channel, bool on) { reporter_.Enable(channel, on); }
    void Remove(Channel channel) {
        reporter_.Remove(channel);
        if (!reporter_.AnyInstalled()) {
            thread_.Stop();
        }
    }

  private:
    Reporter reporter_;
    XInputThread thread_{reporter_}; // declared last: stops first
};

Hook& TheHook() {
    static Hook hook;
    return hook;
}

// Scan-code questions come from the program's thread: a connection of their
// own, opened on the first question and kept until the plug-in unloads.
class ScanCodeQueries {
  public:
    ~ScanCodeQueries() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    unsigned ScanCode(unsigned vk) {
        std::lock_guard lock(mutex_);
        if (display_ == nullptr) {
            display_ = XOpenDisplay(nullptr);
        }
        return display_ == nullptr ? 0 : ServerKeymap(display_).ScanCode(vk);
    }

  private:
    std::mutex mutex_;
    Display* display_ = nullptr;
};

ScanCodeQueries& Queries() {
    static ScanCodeQueries queries;
    return queries;
}

} // namespace
} // namespace hookx11

using hookx11::Channel;
using hookx11::TheHook;

extern "C" {

HOOK_EXPORT int HookAbiVersion(void) {
    return HOOK_ABI_VERSION;
}

HOOK_EXPORT void installhook(HookMessageCallback cb, void* ctx) {
    TheHook().Install(Channel::kKeyboard, cb, ctx);
}

HOOK_EXPORT void enablehook(int on) {
    TheHook().Enable(Channel::kKeyboard, on != 0);
}

HOOK_EXPORT void removehook(void) {
    TheHook().Remove(Channel::kKeyboard);
}

HOOK_EXPORT void installmousehook(HookMessageCallback cb, void* ctx) {
    TheHook().Install(Channel::kMouse, cb, ctx);
}

HOOK_EXPORT void enablemousehook(int on) {
    TheHook().Enable(Channel::kMouse, on != 0);
}

HOOK_EXPORT void removemousehook(void) {
    TheHook().Remove(Channel::kMouse);
}

HOOK_EXPORT void MouseMoveHook(void) {}

HOOK_EXPORT unsigned HookScanCode(unsigned vk) {
    return hookx11::Queries().ScanCode(vk);
}

} // extern "C"

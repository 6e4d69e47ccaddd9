#pragma once
// Application message numbers. They are fixed: plug-ins, the worker and the
// windows all speak them, so they never change value.

#include <cstdint>

namespace mousecfg {

enum AppMessage : unsigned {
    kMsgTray = 1025,           // tray icon: lParam = mouse message (514 left up, 517 right up)
    kMsgMenuCommand = 1027,    // a menu item was chosen: its name travels with it
    kMsgSecondInstance = 1037, // another start of the program wants this one forward
    kMsgButtonRefresh = 1127,  // the button page redraws its captions
    kMsgDpiOverlay = 1129,     // show the DPI overlay for a stage
    kMsgHookKey = 1280,        // hook library: keyboard report (0x500)
    kMsgHookMouse = 1281,      // hook library: mouse button report (0x501)
    kMsgDeviceEvent = 1325,    // the mouse changed stage / rate / mode itself
    kMsgDevicePresence = 1326, // wParam 1 = arrived, 0 = removed
    kMsgStartDownload = 1648,  // worker thread: run a settings download (wParam 0)
};

constexpr unsigned kTimerDpiOverlay = 52; // closes the DPI overlay 2000 ms after the last change

// The callback handed to plug-ins and the worker in place of a window handle.
// May be called from any thread.
using MessageCallback = void (*)(void* ctx, unsigned msg, uintptr_t wParam, intptr_t lParam);

} // namespace mousecfg

#pragma once
// What macro recording needs of the session: an X server with the input
// extension (version 2), which the input hook listens to.

#include <string>

namespace mousecfg {

enum class RecordingSession {
    kX11,      // an X server with XInput 2: recording works
    kXWayland, // a Wayland session's X server: only input to X programs is seen
    kWayland,  // no X server at all: recording is unavailable
    kNoServer, // DISPLAY names no answering server, or no XInput 2
};

// From DISPLAY and WAYLAND_DISPLAY as given.
RecordingSession CheckRecordingSession(const std::string& display,
                                       const std::string& wayland_display);

} // namespace mousecfg

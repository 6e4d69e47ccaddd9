// The X pointer control on a real X server (run-under-xvfb): what a profile
// asks for is what the server then reports.

#include "desktop/desktop_pointer.h"
#include "desktop/x11_pointer.h"
#include "model/profile_defaults.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Last: Xlib's macros (None, Status) would otherwise reach the headers above.
// clang-format off
#include <X11/Xlib.h>
#undef Status
// clang-format on

namespace mousecfg {
namespace {

struct ServerControl {
    int numerator = 0;
    int denominator = 0;
    int threshold = 0;
};

ServerControl ReadControl() {
    ServerControl control;
    Display* x = XOpenDisplay(nullptr);
    if (!x)
        return control;
    XGetPointerControl(x, &control.numerator, &control.denominator, &control.threshold);
    XCloseDisplay(x);
    return control;
}

TEST(X11Pointer, SpeedAndEnhanceReachTheServersPointerControl) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(ChoosePointerBackend({"", display, "", {}}, RealDesktopReach()),
              PointerBackend::kX11);

    X11PointerSettings x11(display);
    struct Case {
        int32_t pointer_speed;
        int32_t enhance;
        int numerator, denominator, threshold; // as the server reduces them
    };
    const Case cases[] = {{6, 0, 1, 1, 1}, {11, 1, 4, 1, 6}, {1, 0, 1, 10, 1}, {9, 1, 16, 5, 6}};
    for (const Case& c : cases) {
        ProfileRecord profile = MakeDefaultRecord(3335);
        profile.pointer_speed = c.pointer_speed;
        profile.enhance_pointer = c.enhance;
        const auto changes = ApplyPointerSettings(profile, nullptr, x11);
        ASSERT_EQ(changes.size(), 3u);
        EXPECT_TRUE(changes[1].status) << changes[1].status.error();
        EXPECT_FALSE(changes[0].supported); // no double-click time on X
        EXPECT_FALSE(changes[2].supported); // nor wheel lines
        const ServerControl control = ReadControl();
        // Compared as fractions: the server may keep them reduced or not.
        EXPECT_EQ(control.numerator * c.denominator, c.numerator * control.denominator)
            << c.pointer_speed;
        EXPECT_EQ(control.threshold, c.threshold) << c.pointer_speed;
    }
}

} // namespace
} // namespace mousecfg

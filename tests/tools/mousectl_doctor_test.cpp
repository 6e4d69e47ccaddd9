// mousectl doctor on a scratch system (--root): a machine where everything
// is in place passes every check and exits 0; a broken one gets one line per
// fault with its fix, and exit 1. The recording check needs an X server, so
// ctest also runs these on one of their own (e2e_mousectl_doctor).

#include "mousectl_fixture.h"

#include <cstdlib>
#include <fstream>

namespace mousecfg::testing {
namespace {

class MousectlDoctor : public MousectlTest {
  protected:
    void SetUp() override {
        MousectlTest::SetUp();
        const fs::path build(MOUSECFG_BUILD_HOME);
        // doctor checks that the plug-in loads, so it is copied in; Hook.so only when built, which
        // the full pass test needs.
        fs::copy_file(fs::path(MOUSECFG_SOURCE_DIR) / "Data.ini", home_.path() / "Data.ini");
        fs::copy_file(build / "Torvane.so", home_.path() / "Torvane.so");
        if (fs::exists(build / "Hook.so"))
            fs::copy_file(build / "Hook.so", home_.path() / "Hook.so");
        // The shipped Data.ini's mouse, 3a7c:51e2, as the kernel shows it.
        root_.Write("sys/bus/usb/devices/1-2/idVendor", "3a7c\n");
        root_.Write("sys/bus/usb/devices/1-2/idProduct", "51e2\n");
        root_.Write("sys/class/hidraw/hidraw3/device/uevent",
                    "DRIVER=hid-generic\nHID_ID=0003:00003A7C:000051E2\nHID_NAME=Mouse\n");
        // A second hidraw device with another HID_ID that the checks must pass over; only hidraw3
        // matches the mouse.
        root_.Write("sys/class/hidraw/hidraw0/device/uevent", "HID_ID=0003:0000046D:0000C52B\n");
        // An empty file stands for the device node the access check looks at.
        root_.Write("dev/hidraw3", "");
        // The rule names the mouse's vendor and product, as the udev check expects.
        root_.Write("etc/udev/rules.d/70-mousecfg.rules",
                    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"3a7c\", "
                    "ATTRS{idProduct}==\"51e2\", TAG+=\"uaccess\"\n");
        // An empty proc folder: no process has the mouse open.
        fs::create_directories(root_.path() / "proc");
    }
    // The fault test sets WAYLAND_DISPLAY; it is cleared here so it reaches no later test.
    void TearDown() override { ::unsetenv("WAYLAND_DISPLAY"); }

    // The root is quoted for the shell Invoke starts.
    CommandRun Doctor() const { return Invoke("doctor --root '" + root_.path().string() + "'"); }

    TempFolder root_;
};

TEST_F(MousectlDoctor, EverythingInPlacePassesEveryCheck) {
    // The recording check needs an X server and the input hook; without them no full pass is
    // possible.
    if (!std::getenv("DISPLAY") || !fs::exists(home_.path() / "Hook.so"))
        GTEST_SKIP() << "needs an X server and the input hook (ctest runs it under Xvfb)";
    ::unsetenv("WAYLAND_DISPLAY");
    const CommandRun run = Doctor();
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // The whole output is compared, so the checks, their order and their wording are all fixed;
    // the last line names the program folder's Data.
    EXPECT_EQ(run.out, "ok    mouse 3a7c:51e2 on the USB bus (1-2)\n"
                       "ok    read and write access to /dev/hidraw3\n"
                       "ok    udev rule /etc/udev/rules.d/70-mousecfg.rules\n"
                       "ok    no other program has the mouse open\n"
                       "ok    device plug-in Torvane.so loads with the expected interface\n"
                       "ok    input hook Hook.so loads with the expected interface\n"
                       "ok    X server with XInput 2 for macro recording\n"
                       "ok    stores readable, " +
                           (home_.path() / "Data").string() + " writable\n");
}

TEST_F(MousectlDoctor, EachFaultGetsItsLineAndItsFix) {
    // Each change breaks one check: USB device gone, node gone, rule for another vendor, process
    // 4242 holding the node as fd 7, profile.bin made a folder.
    fs::remove_all(root_.path() / "sys/bus/usb/devices/1-2");
    fs::remove(root_.path() / "dev/hidraw3");
    root_.Write("etc/udev/rules.d/70-mousecfg.rules", "ATTRS{idVendor}==\"1234\"\n");
    root_.Write("proc/4242/comm", "othertool\n");
    fs::create_directories(root_.path() / "proc/4242/fd");
    fs::create_symlink("/dev/hidraw3", root_.path() / "proc/4242/fd/7");
    fs::create_directories(home_.path() / "Data/profile.bin"); // a folder: unreadable
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    const CommandRun run = Invoke("doctor --root '" + root_.path().string() + "'");
    // Any FAIL makes the exit code 1.
    EXPECT_EQ(run.exit_code, 1);
    // Only fragments are sought, so a FAIL line may carry its fix on the next line, as the access
    // line does.
    const std::string lines[] = {
        "FAIL  no mouse 3a7c:51e2 on the USB bus\n",
        "FAIL  no read and write access to /dev/hidraw3\n      fix: install the udev rule",
        "FAIL  udev rule /etc/udev/rules.d/70-mousecfg.rules names another mouse than 3a7c:51e2\n",
        "warn  another program has the mouse open: othertool (process 4242) has /dev/hidraw3 "
        "open\n",
        "stores in " + (home_.path() / "Data").string() + ": cannot read profile.bin\n",
    };
    for (const std::string& line : lines)
        EXPECT_TRUE(Has(run.out, line)) << line << "\n---\n" << run.out;
    // With DISPLAY set an X server is present, so the Wayland failure is expected only without it.
    if (!std::getenv("DISPLAY")) {
        EXPECT_TRUE(Has(run.out, "FAIL  Wayland session without an X server: macro recording "
                                 "is unavailable"))
            << run.out;
    }

    // No rule at all: the fix is the command that installs the shipped one.
    fs::remove(root_.path() / "etc/udev/rules.d/70-mousecfg.rules");
    // With no rule file, the fix copies the rule from the program folder's udev folder and reloads
    // udev.
    EXPECT_TRUE(Has(Doctor().out, "fix: sudo cp '" +
                                      (home_.path() / "udev/70-mousecfg.rules").string() +
                                      "' /etc/udev/rules.d/ && sudo udevadm control --reload"));
}

// A process names itself: its name reaches the terminal only as text.
TEST_F(MousectlDoctor, AProcessNameCannotSendControlCharacters) {
    // Both control characters in the name must come out as U+FFFD, so the name reaches the
    // terminal only as text.
    root_.Write("proc/4243/comm", "\x1B]0;title\x07tool\n");
    fs::create_directories(root_.path() / "proc/4243/fd");
    fs::create_symlink("/dev/hidraw3", root_.path() / "proc/4243/fd/3");
    EXPECT_TRUE(Has(Doctor().out, "warn  another program has the mouse open: \uFFFD]0;title"
                                  "\uFFFDtool (process 4243) has /dev/hidraw3 open\n"));
}

} // namespace
} // namespace mousecfg::testing

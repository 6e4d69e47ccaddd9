// mousectl apply and the desktop's pointer settings: all four handed over
// (nothing is known of what was applied before), each named in the output;
// --no-pointer leaves the desktop alone. KDE's files in a scratch folder.

#include "mousectl_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace mousecfg::testing {
namespace {

class MousectlApplyPointer : public MousectlTest {
  protected:
    void SetUp() override {
        MousectlTest::SetUp();
        // The command needs the data file and the device plug-in in its program folder to apply a
        // profile.
        fs::copy_file(fs::path(MOUSECFG_SOURCE_DIR) / "Data.ini", home_.path() / "Data.ini");
        fs::copy_file(fs::path(MOUSECFG_BUILD_HOME) / "Torvane.so", home_.path() / "Torvane.so");
        // Stores the four pointer settings apply hands over. The environment set after this
        // reaches the command because Invoke keeps a set MOUSECFG_POINTER; XDG_CONFIG_HOME sends
        // KDE's files to config_, and no session bus address is left.
        Expect0("set pointer --speed 9 --enhance on --wheel 7 --double-click 5");
        ::setenv("MOUSECFG_POINTER", "kde", 1);
        ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        ::unsetenv("MOUSECFG_POINTER");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // Reads a whole file of config_ as text; a missing file gives an empty string.
    std::string Config(const char* name) const {
        std::ifstream in(config_.path() / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder config_;
};

TEST_F(MousectlApplyPointer, WritesAllFourAndSaysWhich) {
    // Output and files must agree: double-click 5 as 550 ms, speed 9 as 16 with acceleration on,
    // wheel 7 as 7 lines, split between kdeglobals and kcminputrc.
    const CommandRun run = Expect0("apply");
    EXPECT_TRUE(Has(run.out, "pointer settings written on KDE Plasma: double-click time 550 ms; "
                             "pointer speed and acceleration speed 16, acceleration on; wheel "
                             "lines 7 lines\n"))
        << run.out;
    EXPECT_TRUE(Has(Config("kdeglobals"), "DoubleClickInterval=550\n"));
    EXPECT_TRUE(Has(Config("kdeglobals"), "WheelScrollLines=7\n"));
    EXPECT_TRUE(Has(Config("kcminputrc"), "XLbInptPointerAcceleration=0.6\n"));
    EXPECT_TRUE(Has(Config("kcminputrc"), "X11LibInputXAccelProfileFlat=false\n"));
}

TEST_F(MousectlApplyPointer, NoPointerLeavesTheDesktopAloneAMissingSettingIsNamed) {
    const CommandRun left = Expect0("apply --no-pointer");
    EXPECT_FALSE(Has(left.out, "pointer settings")) << left.out;
    // With --no-pointer not even kdeglobals is created.
    EXPECT_FALSE(fs::exists(config_.path() / "kdeglobals"));

    // A page per wheel notch has no KDE setting, so apply names it instead of writing it.
    Expect0("set pointer --wheel page");
    const CommandRun page = Expect0("apply");
    EXPECT_TRUE(Has(page.out, "pointer settings KDE Plasma does not have: one page per wheel "
                              "notch\n"))
        << page.out;
}

TEST_F(MousectlApplyPointer, ARefusedSettingFailsTheCommandAfterTheMouseHasItsSettings) {
    // XDG_CONFIG_HOME now points at an ordinary file, so no config file can be created beneath it
    // and the first pointer write fails.
    std::ofstream(config_.path() / "kdeglobals.blocker") << "x";
    ::setenv("XDG_CONFIG_HOME", (config_.path() / "kdeglobals.blocker").c_str(), 1);
    const CommandRun run = Invoke("apply");
    EXPECT_EQ(run.exit_code, 1);
    // The profile line shows the mouse got its settings before the pointer write failed, yet the
    // command still exits 1.
    EXPECT_TRUE(Has(run.out, "applied profile 1 of 1")) << run.out;
    EXPECT_TRUE(Has(run.err, "mousectl: pointer settings not written on KDE Plasma: "
                             "double-click time: "))
        << run.err;
}

} // namespace
} // namespace mousecfg::testing

// The binding of the input-hook plug-in: which tables make recording
// available, what an unavailable one says, and that the binding removes its
// hooks before it goes.

#include "common/trace.h"
#include "core/config/temp_folder.h"
#include "macros/hook_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mousecfg {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The table's lambdas capture nothing, so they reach this state through the global g_hook; a fresh
// value reports the expected interface version and scan code 30.
struct FakeHook {
    std::vector<std::string> calls;
    int version = HOOK_ABI_VERSION;
    unsigned scan_code = 30;
};
FakeHook g_hook;

// Calls are kept in order so tests can check the exact sequence that reached the plug-in.
void Log(std::string call) {
    g_hook.calls.push_back(std::move(call));
}

// HookScanCode answers only virtual key 65, so setting g_hook.scan_code to 0 makes the table reach
// no key at all.
HookFunctions FakeTable() {
    HookFunctions f;
    f.HookAbiVersion = [] { return g_hook.version; };
    f.installhook = [](HookMessageCallback, void*) { Log("installhook"); };
    f.enablehook = [](int on) { Log("enablehook " + std::to_string(on)); };
    f.removehook = [] { Log("removehook"); };
    f.installmousehook = [](HookMessageCallback, void*) { Log("installmousehook"); };
    f.enablemousehook = [](int on) { Log("enablemousehook " + std::to_string(on)); };
    f.removemousehook = [] { Log("removemousehook"); };
    f.MouseMoveHook = [] { Log("MouseMoveHook"); };
    f.HookScanCode = [](unsigned vk) { return vk == 65 ? g_hook.scan_code : 0u; };
    return f;
}

class HookLibraryTest : public ::testing::Test {
  protected:
    // The sink captures this, so TearDown removes it before the fixture is destroyed.
    void SetUp() override {
        g_hook = {};
        SetTraceSink([this](const std::string& text) { trace_ += text; });
    }
    void TearDown() override { SetTraceSink(nullptr); }

    std::string trace_;
};

TEST_F(HookLibraryTest, TablesThatLeaveRecordingUnavailableSayWhy) {
    struct Case {
        const char* what;
        std::function<void(HookFunctions&)> spoil;
        const char* reason;
        bool interface_matches; // only the session lacks something
    };
    const Case cases[] = {
        {"missing export", [](HookFunctions& f) { f.HookScanCode = nullptr; },
         "fake lacks the export HookScanCode", false},
        {"other version", [](HookFunctions&) { g_hook.version = 2; },
         "fake has interface version 2, this program needs 1", false},
        {"no keyboard", [](HookFunctions&) { g_hook.scan_code = 0; }, "fake reaches no keyboard",
         true},
    };
    // g_hook is reset for each case because two of the spoilers change it rather than the table.
    for (const Case& c : cases) {
        g_hook = {};
        trace_.clear();
        HookFunctions table = FakeTable();
        c.spoil(table);
        HookLibrary library = HookLibrary::Bind(table, "fake");
        EXPECT_FALSE(library.available()) << c.what;
        EXPECT_EQ(library.interface_matches(), c.interface_matches) << c.what;
        EXPECT_THAT(library.unavailable_reason(), HasSubstr(c.reason)) << c.what;
        EXPECT_THAT(trace_, HasSubstr(c.reason)) << c.what;
        // An unavailable binding must swallow every call: ScanCode gives 0, ScanCodes gives null,
        // and the plug-in's call log stays empty.
        library.InstallKeyboard(nullptr, nullptr);
        library.InstallMouse(nullptr, nullptr);
        library.EnableMouse(true);
        EXPECT_EQ(library.ScanCode(65), 0);
        EXPECT_EQ(library.ScanCodes(), nullptr);
        EXPECT_THAT(g_hook.calls, ElementsAre()) << c.what << ": nothing reaches the plug-in";
    }
}

// Loads from an empty temporary folder, so the named file does not exist.
TEST_F(HookLibraryTest, AMissingFileIsNamedInTheReason) {
    testing::TempFolder folder;
    const HookLibrary library = HookLibrary::Load(folder.path() / "Hook.so");
    EXPECT_FALSE(library.available());
    EXPECT_THAT(library.unavailable_reason(), HasSubstr("cannot load"));
    EXPECT_THAT(library.unavailable_reason(), HasSubstr("Hook.so"));
}

// A library cut short never reaches the system loader (this test program,
// itself a position-independent ELF file, serves as the library).
TEST_F(HookLibraryTest, ALibraryCutShortIsRefusedWithItsReason) {
    testing::TempFolder folder;
    // The running test binary is copied and cut to 4096 bytes, so the loader check sees an
    // incomplete file.
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::copy_file(self, folder.path() / "Hook.so");
    std::filesystem::resize_file(folder.path() / "Hook.so", 4096);
    const HookLibrary library = HookLibrary::Load(folder.path() / "Hook.so");
    EXPECT_FALSE(library.available());
    EXPECT_THAT(library.unavailable_reason(), HasSubstr("Hook.so: not a complete shared library"));
}

TEST_F(HookLibraryTest, ACompleteTableForwardsAndRemovesItsHooksBeforeItGoes) {
    {
        HookLibrary library = HookLibrary::Bind(FakeTable(), "fake");
        ASSERT_TRUE(library.available());
        EXPECT_EQ(library.unavailable_reason(), "");
        EXPECT_EQ(library.ScanCode(65), 30);
        EXPECT_EQ(library.ScanCodes()(65), 30);
        library.InstallKeyboard(nullptr, nullptr);
        library.InstallMouse(nullptr, nullptr);
        library.EnableMouse(true);
        // After the move only `moved` owns the hooks, so the moved-from binding must not remove
        // them again when its scope ends.
        HookLibrary moved = std::move(library);
        EXPECT_FALSE(library.keyboard_installed());
        EXPECT_TRUE(moved.keyboard_installed());
        EXPECT_TRUE(moved.mouse_installed());
    }
    // InstallKeyboard logs installhook then enablehook 1. InstallMouse installs with the mouse
    // hook off, and EnableMouse then turns it on. At scope end the keyboard hook is removed and
    // disabled before the mouse hook, each exactly once.
    EXPECT_THAT(g_hook.calls, ElementsAre("installhook", "enablehook 1", "installmousehook",
                                          "enablemousehook 0", "enablemousehook 1", "removehook",
                                          "enablehook 0", "removemousehook", "enablemousehook 0"));
}

} // namespace
} // namespace mousecfg
